// Where a world label that keeps clear of the screen's sides and top is drawn in the
// picture: its anchor's screen position held inside the margins while the anchor is on
// screen (over a side bar the label stands just inside it, at the top just below the
// money counter), and carried out with the anchor once that leaves the picture, so a
// label never floats far from its place.
#pragma once

#include <algorithm>

namespace render {

// All in pixels: `x` the anchor, `left`/`right` the picture's edges, `leftMargin` and
// `rightMargin` how far the label's centre stays inside each.
inline float SlideIntoMargins(float x, float left, float right, float leftMargin, float rightMargin) {
  const float lo = left + leftMargin, hi = std::max(lo, right - rightMargin);
  if (x < left) return lo - (left - x);
  if (x > right) return hi + (x - right);
  return std::clamp(x, lo, hi);
}
inline float SlideIntoMargins(float x, float left, float right, float margin) {
  return SlideIntoMargins(x, left, right, margin, margin);
}

// The same along the picture's height, at its top edge only: `y` the anchor in pixels
// from the bottom, `top` the picture's height, `margin` how far below the top the
// label's centre stays.
inline float SlideBelowTop(float y, float top, float margin) {
  const float hi = top - margin;
  if (y > top) return hi + (y - top);
  return std::min(y, hi);
}

}  // namespace render
