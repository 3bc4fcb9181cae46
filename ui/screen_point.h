// Where a world point shows on the screen: the main camera's picture in the UI's
// reference units (1080 x 1920, origin bottom left, y up). The picture is always
// 9:16 (a window of another shape shows it letterboxed) and the field of view is
// vertical, so this is the same for every window size.
#pragma once

#include "engine/math.h"

namespace engine {
class Scene;
}

struct ScreenPoint {
  engine::Vec2 at;     // reference units; the direction from the screen's centre when behind
  bool ahead = false;  // in front of the camera
  bool found = false;  // there is a main camera
  // On the screen with `margin` reference units to spare all round.
  bool Inside(float margin) const;
};

// The point as the main camera shows it.
ScreenPoint WorldToScreen(engine::Scene& scene, engine::Vec3 world);
// The point as a camera at `position`, turned by `rotation`, with the vertical field of
// view `fovY` (degrees), would show it.
ScreenPoint WorldToScreenFrom(engine::Vec3 position, engine::Quat rotation, float fovY, engine::Vec3 world);
