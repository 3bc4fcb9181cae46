#include "app/player_controls.h"

#include "app/panel_control.h"
#include "characters/player_controller.h"

void PlayerControls::Apply(const PlayerInput& input) {
  for (int i = 0; i < input.closePresses; ++i) CloseOpenPanel();
  // As the side bar's settings button: it opens only from the game itself.
  if (input.settingsPresses > 0) OpenPanelByName("settings");
  PlayerController::keyboardDirection = input.keyDirection;
  gamepad_.Update(input.gamepadTilt, input.pointerHeld);
}
