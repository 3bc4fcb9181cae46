// Where a world label that keeps clear of the screen's sides and top is drawn in the
// picture: its anchor's screen position held inside the margins while the anchor is on
// screen (over a side bar the label stands just inside it, at the top just below the
// money counter), and carried out with the anchor once that leaves the picture, so a
// label never floats far from its place.
#pragma once

#include <algorithm>

namespace render {

// All in pixels: `x` the anchor, `left`/`right` the picture's edges, `margin` how far
// the label's centre stays inside them.
inline float SlideIntoMargins(float x, float left, float right, float margin) {
  const float lo = left + margin, hi = std::max(lo, right - margin);
  if (x < left) return lo - (left - x);
  if (x > right) return hi + (x - right);
  return std::clamp(x, lo, hi);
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
