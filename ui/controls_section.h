// ControlsSection: the settings' Controls page, where the player gives each action a
// key of their own (walking four ways, close, focus next / previous / press), and
// close and the focus actions a gamepad button of their own, by pressing it: a key or
// button another action holds, or one that keeps its own job, is refused with a
// message; Reset brings back the defaults. Opened from the settings panel, which it
// stands in for until it is closed.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/input_bindings.h"
#include "engine/object.h"
#include "engine/ui.h"

class ControlsSection : public engine::Component {
 public:
  static inline ControlsSection* Instance = nullptr;  // set when it wakes
  static ControlsSection* InstanceIfExists() { return Instance; }

  engine::GameObject* panel = nullptr;                              // grows in place of the settings panel
  engine::GameObject* settingPanel = nullptr;                       // hidden while this is open
  std::array<engine::Text*, engine::kInputActionCount> keyTexts{};  // each action's key, on its button
  std::array<engine::Text*, engine::kInputActionCount> padTexts{};  // its gamepad button (none for walking)
  engine::Text* messageText = nullptr;                              // why a key was refused

  void Awake() override;
  void OnDestroy() override;

  bool isOpen() const { return isOpen_; }
  bool isWaitingForKey() const { return waiting_.has_value() && !waitingForPad_; }
  bool isWaitingForPadButton() const { return waiting_.has_value() && waitingForPad_; }
  // The settings' Controls button.
  void ControlsBtnOnclick();
  // The page's close button (and Esc): back to the settings panel.
  void CloseBtnOnclick();
  // An action's key button: the next key pressed becomes its key.
  void KeyBtnOnclick(engine::InputAction action);
  // The key the player pressed while a button waits for one, by name.
  void KeyPressed(const std::string& key);
  // An action's gamepad button: the next gamepad button pressed becomes its button.
  void PadBtnOnclick(engine::InputAction action);
  // The gamepad button the player pressed while a button waits for one, by name.
  void PadButtonPressed(const std::string& button);
  // Nothing chosen after all (a press on the other device while a button waits).
  void CancelWaiting();
  void ResetBtnOnclick();
  // Each button shows its action's key (or the waiting prompt).
  void Refresh();
  // The term naming an action ("StrKeyWalkUp", ...).
  static std::string TermOf(engine::InputAction action);

 private:
  // The refusal's message, or none, after a bind; its sound played.
  void ShowBindResult(engine::InputBindings::BindResult result, engine::InputAction holder, bool padButton);

  std::optional<engine::InputAction> waiting_;
  bool waitingForPad_ = false;  // waiting_ waits for a gamepad button, not a key
  bool isOpen_ = false;
};
