// The gamepad's walking input on the floating joystick: a tilt (left stick or D-pad,
// length 0..1) presses the joystick at its resting place and drags the knob that far
// towards the tilt, as a finger would; a stick let go releases it. Used by the
// desktop loop with the tilt the window reads (render/window.h) and by its tests.
#pragma once

#include "engine/math.h"

class GestureBaseController;

class GamepadStick {
 public:
  // Once a frame, before the scene's frame. `pointerBusy`: a mouse button or finger
  // holds the joystick, which then stays theirs.
  void Update(engine::Vec2 tilt, bool pointerBusy);
  bool held() const { return held_; }

 private:
  bool held_ = false;
  engine::Vec2 anchor_;  // where the press went down (the joystick's resting place)
};
