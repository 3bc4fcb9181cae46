// Window pixels <-> UI reference units (1080 x 1920, origin bottom left, y up): the
// reference height fits the window height and the reference width is centred.
// A window of another shape shows the 9:16 picture letterboxed (FitPortrait), never
// stretched. Used by the window (pointer input) and the renderer (screen UI).
#pragma once

#include "engine/math.h"
#include "engine/ui.h"

namespace render {

// Where the picture goes inside a window or framebuffer: the largest 9:16 rectangle,
// centred, in pixels from the top left. The rest are the letterbox bars.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};

inline PictureRect FitPortrait(int width, int height) {
  PictureRect r;
  if (width <= 0 || height <= 0) return r;
  const long long w = width, h = height, refW = 9, refH = 16;  // 1080 x 1920
  if (w * refH > h * refW) {                                   // wider than 9:16: bars left and right
    r.height = height;
    r.width = static_cast<int>((h * refW + refH / 2) / refH);
  } else {  // narrower: bars above and below
    r.width = width;
    r.height = static_cast<int>((w * refH + refW / 2) / refW);
  }
  r.x = (width - r.width) / 2;
  r.y = (height - r.height) / 2;
  return r;
}

struct ReferenceMapping {
  int width = 0, height = 0;       // window size in pixels
  float scale = 1;                 // pixels per reference unit
  float offsetX = 0;               // window x (pixels from the left) of reference x = 0
  float originX = 0, originY = 0;  // top left corner of the picture in the window (the bars' size)

  static ReferenceMapping ForWindow(int width, int height) {
    ReferenceMapping m;
    m.width = width;
    m.height = height;
    m.scale = height > 0 ? static_cast<float>(height) / engine::kReferenceHeight : 1.0f;
    m.offsetX = (static_cast<float>(width) - engine::kReferenceWidth * m.scale) * 0.5f;
    return m;
  }
  // The letterboxed 9:16 picture of a window of this size (FitPortrait).
  static ReferenceMapping ForPicture(int windowWidth, int windowHeight) {
    const PictureRect r = FitPortrait(windowWidth, windowHeight);
    ReferenceMapping m = ForWindow(r.width, r.height);
    m.originX = static_cast<float>(r.x);
    m.originY = static_cast<float>(r.y);
    return m;
  }
  // A window point (pixels, origin top left, y down) in reference units.
  engine::Vec2 ToReference(float windowX, float windowY) const {
    return {(windowX - originX - offsetX) / scale, (static_cast<float>(height) - (windowY - originY)) / scale};
  }
  // A reference point as window pixels (origin top left, y down).
  engine::Vec2 ToWindow(engine::Vec2 ref) const {
    return {originX + offsetX + ref.x * scale, originY + static_cast<float>(height) - ref.y * scale};
  }
  // The reference x range the picture shows (wider or narrower than 0..1080).
  float visibleLeft() const { return -offsetX / scale; }
  float visibleRight() const { return (static_cast<float>(width) - offsetX) / scale; }
};

}  // namespace render
