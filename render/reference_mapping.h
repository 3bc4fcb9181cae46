// Window pixels <-> UI reference units (1080 x 1920, origin bottom left, y up): the
// reference height fits the window height and the reference width is centred.
// Used by the window (pointer input) and the renderer (screen UI).
#pragma once

#include "engine/math.h"
#include "engine/ui.h"

namespace render {

struct ReferenceMapping {
  int width = 0, height = 0;  // window size in pixels
  float scale = 1;            // pixels per reference unit
  float offsetX = 0;          // window x (pixels from the left) of reference x = 0

  static ReferenceMapping ForWindow(int width, int height) {
    ReferenceMapping m;
    m.width = width;
    m.height = height;
    m.scale = height > 0 ? static_cast<float>(height) / engine::kReferenceHeight : 1.0f;
    m.offsetX = (static_cast<float>(width) - engine::kReferenceWidth * m.scale) * 0.5f;
    return m;
  }
  // A window point (pixels, origin top left, y down) in reference units.
  engine::Vec2 ToReference(float windowX, float windowY) const {
    return {(windowX - offsetX) / scale, (static_cast<float>(height) - windowY) / scale};
  }
  // A reference point as window pixels (origin top left, y down).
  engine::Vec2 ToWindow(engine::Vec2 ref) const {
    return {offsetX + ref.x * scale, static_cast<float>(height) - ref.y * scale};
  }
  // The reference x range the window shows (wider or narrower than 0..1080).
  float visibleLeft() const { return -offsetX / scale; }
  float visibleRight() const { return (static_cast<float>(width) - offsetX) / scale; }
};

}  // namespace render
