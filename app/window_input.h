// One frame of the window's events and held keys as the player's input: the one place
// where the front end's input becomes PlayerControls' input (the desktop loop and the
// tests that drive a real window use it).
#pragma once

#include "app/player_controls.h"
#include "render/window.h"

inline PlayerInput ReadInput(const render::WindowEvents& ev, const render::Window& window) {
  PlayerInput in;
  in.closePresses = ev.escapePresses;
  in.settingsPresses = ev.settingsPresses;
  in.keyDirection = window.MoveDirection();
  in.gamepadTilt = window.GamepadTilt();
  in.pointerHeld = window.pointerHeld();
  in.focusNext = ev.focusNext;
  in.focusPrevious = ev.focusPrevious;
  in.focusPress = ev.focusPress;
  in.focusMoves = ev.focusMoves;
  in.keysPressed = ev.keysPressed;
  in.padButtonsPressed = ev.padButtonsPressed;
  return in;
}
