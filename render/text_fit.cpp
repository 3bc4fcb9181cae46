#include "render/text_fit.h"

#include <algorithm>
#include <cmath>

namespace render {

int FittedPixelSize(int basePixelSize, float scale, int wrapWidth, int maxHeight,
                    const std::function<bool(int pixelSize, int& width, int& height)>& measure) {
  if (scale <= 1.0f || basePixelSize <= 0) return basePixelSize;
  // From the player's size down in eighths; below the text's own size only as far as
  // needed for a text that would not fit even there.
  constexpr float kStep = 0.125f, kSmallest = 0.625f;
  for (float s = scale; s > kSmallest - 1e-4f; s -= kStep) {
    const int px = std::min(400, static_cast<int>(std::lround(static_cast<float>(basePixelSize) * s)));
    int w = 0, h = 0;
    if (!measure(px, w, h)) return basePixelSize;
    if ((wrapWidth <= 0 || w <= wrapWidth) && (maxHeight <= 0 || h <= maxHeight)) return px;
  }
  return basePixelSize;
}

}  // namespace render
