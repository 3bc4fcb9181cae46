#include "app/player_controls.h"

#include "app/panel_control.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "engine/scene.h"
#include "ui/controls_section.h"

void PlayerControls::Apply(const PlayerInput& input, engine::Scene* scene) {
  // A key being chosen on the settings' Controls page takes the first key pressed (a
  // gamepad button, the first button), and nothing else of this frame's input acts; a
  // press on the other device gives up choosing.
  ControlsSection* page = ControlsSection::InstanceIfExists();
  const bool choosingKey = page && page->isWaitingForKey();
  const bool choosingButton = page && page->isWaitingForPadButton();
  if (choosingKey || choosingButton) {
    const std::vector<std::string>& mine = choosingKey ? input.keysPressed : input.padButtonsPressed;
    const std::vector<std::string>& other = choosingKey ? input.padButtonsPressed : input.keysPressed;
    if (!mine.empty() && choosingKey)
      page->KeyPressed(mine.front());
    else if (!mine.empty())
      page->PadButtonPressed(mine.front());
    else if (!other.empty() || input.closePresses > 0)
      page->CancelWaiting();
    PlayerController::keyboardDirection = {};
    gamepad_.Update(input.gamepadTilt, input.pointerHeld);
    return;
  }
  for (int i = 0; i < input.closePresses; ++i) CloseOpenPanel();
  // As the side bar's settings button: it opens only from the game itself.
  if (input.settingsPresses > 0) OpenPanelByName("settings");
  if (scene) {
    engine::UIFocus& focus = scene->ui.focus;
    for (int i = 0; i < input.focusNext; ++i) focus.Next();
    for (int i = 0; i < input.focusPrevious; ++i) focus.Previous();
    // With no panel open the arrows and the D-pad walk.
    if (MainManager::curUIPanel != UIPanel::Main)
      for (engine::FocusDirection d : input.focusMoves) focus.Move(d);
    for (int i = 0; i < input.focusPress; ++i) focus.Press();
  }
  PlayerController::keyboardDirection = input.keyDirection;
  gamepad_.Update(input.gamepadTilt, input.pointerHeld);
}
