// One frame of a person's input as the window read it, applied to the game: Esc (or
// a gamepad's B / Back) closes the open panel, Start opens the settings, the arrow
// keys walk, a gamepad's tilt drives the floating joystick. Used by the desktop loop
// and the tests that feed a real window's events through it.
#pragma once

#include "app/gamepad_stick.h"
#include "engine/math.h"

struct PlayerInput {
  int closePresses = 0;       // Esc, the back key, a gamepad's B or Back
  int settingsPresses = 0;    // a gamepad's Start
  engine::Vec2 keyDirection;  // arrows / WASD
  engine::Vec2 gamepadTilt;   // left stick or D-pad
  bool pointerHeld = false;   // a mouse button or finger holds the joystick
};

class PlayerControls {
 public:
  // Before the scene's frame.
  void Apply(const PlayerInput& input);
  const GamepadStick& gamepad() const { return gamepad_; }

 private:
  GamepadStick gamepad_;
};
