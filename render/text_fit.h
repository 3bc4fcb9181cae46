// The pixel size a UI text is drawn at under the player's text size (engine::Text::
// sizeScale): its own size times the scale, brought back down in eighths of its own
// size until it fits its rectangle (wrapped to the rectangle's width with no word
// wider, and no taller than its height); below its own size only for a text too long
// for its rectangle even there (at any text size, the smallest too), and never below
// five eighths of it. Used by the UI pass, every text of every frame (so no allocation
// here), and the test that checks every panel's texts.
#pragma once

#include <algorithm>
#include <cmath>

namespace render {

// `measure(pixelSize, width, height)` lays the text out at a pixel size (width and
// height in pixels) and returns false when there is nothing to show. A zero width or
// height limit does not limit.
template <class Measure>
int FittedPixelSize(int basePixelSize, float scale, int wrapWidth, int maxHeight, Measure&& measure) {
  if (basePixelSize <= 0) return basePixelSize;
  // From the player's size down in eighths; below the text's own size only as far as
  // needed for a text that would not fit even there.
  constexpr float kStep = 0.125f, kSmallest = 0.625f;
  for (float s = std::max(scale, 1.0f); s > kSmallest - 1e-4f; s -= kStep) {
    const int px = std::min(400, static_cast<int>(std::lround(static_cast<float>(basePixelSize) * s)));
    int w = 0, h = 0;
    if (!measure(px, w, h)) return basePixelSize;
    if ((wrapWidth <= 0 || w <= wrapWidth) && (maxHeight <= 0 || h <= maxHeight)) return px;
  }
  return basePixelSize;
}

}  // namespace render
