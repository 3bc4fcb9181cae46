/*
 * Shrinks an RGBA picture by bilinear sampling until one pixel is left. MipChain calls HalfSize
 * repeatedly, each time on the level made before, and HalfSize takes its sampling positions from
 * Taps, worked out once per column and row rather than per pixel.
 */
#include "render/mipmaps.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Where a smaller picture's pixel centre falls in the larger one: the two source
// columns (or rows) it lies between and the weight of the second.
struct Tap {
  int a = 0, b = 0;
  float t = 0;
};

std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int i = 0; i < to; ++i) {
    // Pixel centres lie at half steps. From 5 to 2 the scale is 2.5, so pixel 0 lands at 0.75
    // (columns 0 and 1, weight 0.75) and pixel 1 at 3.25.
    const float c = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
    const float f = std::floor(c);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.a = std::clamp(static_cast<int>(f), 0, from - 1);
    // A side of 1 has no second pixel, so the clamp makes both taps 0.
    tap.b = std::clamp(static_cast<int>(f) + 1, 0, from - 1);
    tap.t = c - f;
  }
  return taps;
}

}  // namespace

MipLevel HalfSize(const std::uint8_t* rgba, int width, int height) {
  MipLevel out;
  out.width = std::max(1, width / 2);
  out.height = std::max(1, height / 2);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  const std::vector<Tap> xs = Taps(width, out.width), ys = Taps(height, out.height);
  const auto at = [rgba, width](int x, int y, int c) {
    return static_cast<float>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]);
  };
  std::uint8_t* d = out.rgba.data();
  for (const Tap& y : ys)
    for (const Tap& x : xs)
      for (int c = 0; c < 4; ++c) {
        const float top = at(x.a, y.a, c) + (at(x.b, y.a, c) - at(x.a, y.a, c)) * x.t;
        const float bottom = at(x.a, y.b, c) + (at(x.b, y.b, c) - at(x.a, y.b, c)) * x.t;
        *d++ = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * y.t));
      }
  return out;
}

std::vector<MipLevel> MipChain(const std::uint8_t* rgba, int width, int height) {
  std::vector<MipLevel> levels;
  if (!rgba || width <= 0 || height <= 0) return levels;
  while (width > 1 || height > 1) {
    // Points into the last level's buffer; HalfSize has finished reading it before push_back can
    // move the levels.
    const std::uint8_t* from = levels.empty() ? rgba : levels.back().rgba.data();
    levels.push_back(HalfSize(from, width, height));
    width = levels.back().width;
    height = levels.back().height;
  }
  return levels;
}

}  // namespace render
