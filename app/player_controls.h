// One frame of a person's input as the window read it, applied to the game: Esc (or
// a gamepad's B / Back) closes the open panel, Start opens the settings, the arrow
// keys walk, a gamepad's tilt drives the floating joystick, the focus keys move and
// press the focus ring, and a key being chosen in the settings is handed over. Used by the desktop loop
// and the tests that feed a real window's events through it.
#pragma once

#include <string>
#include <vector>

#include "app/gamepad_stick.h"
#include "engine/math.h"
#include "engine/ui_focus.h"

namespace engine {
class Scene;
}

struct PlayerInput {
  int closePresses = 0;       // the close key or button (Esc, B), the back key, Back
  int settingsPresses = 0;    // a gamepad's Start
  engine::Vec2 keyDirection;  // arrows / WASD
  engine::Vec2 gamepadTilt;   // left stick or D-pad
  bool pointerHeld = false;   // a mouse button or finger holds the joystick
  // The focus ring: Tab / Shift+Tab (or the shoulders), Enter / Space (or A), and the
  // arrows / D-pad, which move the focus only while a panel is open.
  int focusNext = 0, focusPrevious = 0, focusPress = 0;
  std::vector<engine::FocusDirection> focusMoves;
  std::vector<std::string> keysPressed;        // by name, for a key being chosen in the settings
  std::vector<std::string> padButtonsPressed;  // by name, for a gamepad button being chosen
};

class PlayerControls {
 public:
  // Before the scene's frame. Focus input needs the scene whose UI it moves over.
  void Apply(const PlayerInput& input, engine::Scene* scene = nullptr);
  const GamepadStick& gamepad() const { return gamepad_; }

 private:
  GamepadStick gamepad_;
};
