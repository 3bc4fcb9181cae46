/*
 * Runs the page as a small state machine: `waiting_` holds the action that wants a press and
 * `waitingForPad_` tells from which device. KeyBtnOnclick or PadBtnOnclick starts a wait,
 * KeyPressed or PadButtonPressed ends it by trying the bind, and ShowBindResult turns the outcome
 * into a sound and a message. Changes to the bindings end in Refresh, which rewrites the texts of
 * all the buttons.
 */
#include "ui/controls_section.h"

#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/statics.h"
#include "engine/localization.h"
#include "engine/scene.h"

namespace {

void ResetInstance() { ControlsSection::Instance = nullptr; }

}  // namespace

void ControlsSection::Awake() {
  RegisterStaticReset(&ResetInstance);
  Instance = this;
}

void ControlsSection::OnDestroy() {
  // If another section has woken since, Instance points to that one and must stay.
  if (Instance == this) Instance = nullptr;
}

std::string ControlsSection::TermOf(engine::InputAction action) {
  return "StrKey" + std::string(engine::InputBindings::Name(action));
}

void ControlsSection::ControlsBtnOnclick() {
  if (isOpen_) return;
  AudioManager::PlayClickSound();
  isOpen_ = true;
  waiting_.reset();
  if (messageText) messageText->text.clear();
  Refresh();
  // The settings panel is only scaled to nothing, not deactivated, so CloseBtnOnclick just has to
  // grow it back.
  if (settingPanel) settingPanel->transform.SetLocalScale({0, 0, 0});
  if (panel) {
    panel->SetActive(true);
    panel->transform.SetLocalScale({0, 0, 0});
    scene()->tweens.Scale(&panel->transform, Common::UIScale_S, CommonUnit::UIAniDur).SetUpdate(true);
  }
}

void ControlsSection::CloseBtnOnclick() {
  if (!isOpen_) return;
  AudioManager::PlayClickSound();
  isOpen_ = false;
  // A wait left over here would let a key pressed after closing change a binding.
  waiting_.reset();
  if (panel) {
    panel->transform.SetLocalScale({0, 0, 0});
    panel->SetActive(false);
  }
  if (settingPanel)
    scene()->tweens.Scale(&settingPanel->transform, Common::UIScale_S, CommonUnit::UIAniDur).SetUpdate(true);
}

void ControlsSection::KeyBtnOnclick(engine::InputAction action) {
  AudioManager::PlayClickSound();
  // Replaces any wait already running, also one for the other device, so at most one button shows
  // a prompt.
  waiting_ = action;
  waitingForPad_ = false;
  if (messageText) messageText->text.clear();
  Refresh();
}

void ControlsSection::PadBtnOnclick(engine::InputAction action) {
  if (!engine::InputBindings::HasPadButton(action)) return;
  AudioManager::PlayClickSound();
  waiting_ = action;
  waitingForPad_ = true;
  if (messageText) messageText->text.clear();
  Refresh();
}

void ControlsSection::KeyPressed(const std::string& key) {
  if (!isWaitingForKey()) return;
  const engine::InputAction action = *waiting_;
  // Cleared before the bind, so a refused key ends the wait too and the player has to choose the
  // button again. The Refresh in ShowBindResult then shows the key's name and not the prompt.
  waiting_.reset();
  // Starts as the action itself, so it holds a valid value even if Bind does not set it.
  engine::InputAction holder = action;
  const auto result = engine::InputBindings::Bind(action, key, &holder);
  ShowBindResult(result, holder, false);
}

void ControlsSection::PadButtonPressed(const std::string& button) {
  if (!isWaitingForPadButton()) return;
  const engine::InputAction action = *waiting_;
  waiting_.reset();
  engine::InputAction holder = action;
  const auto result = engine::InputBindings::BindPadButton(action, button, &holder);
  ShowBindResult(result, holder, true);
}

void ControlsSection::ShowBindResult(engine::InputBindings::BindResult result, engine::InputAction holder,
                                     bool padButton) {
  // Stays empty after a successful bind, which wipes the refusal of an earlier try.
  std::string message;
  switch (result) {
    case engine::InputBindings::BindResult::Bound:
    case engine::InputBindings::BindResult::Unchanged:
      AudioManager::PlayClickSound();
      break;
    case engine::InputBindings::BindResult::TakenByAction:
      AudioManager::PlayWarmingSound();
      message = engine::Localization::Get(padButton ? "StrButtonTaken" : "StrKeyTaken") + " " +
                engine::Localization::Get(TermOf(holder));
      break;
    case engine::InputBindings::BindResult::FixedKey:
      AudioManager::PlayWarmingSound();
      message = engine::Localization::Get(padButton ? "StrButtonFixed" : "StrKeyFixed");
      break;
  }
  if (messageText) messageText->text = message;
  Refresh();
}

void ControlsSection::CancelWaiting() {
  waiting_.reset();
  Refresh();
}

void ControlsSection::ResetBtnOnclick() {
  AudioManager::PlayClickSound();
  waiting_.reset();
  engine::InputBindings::Reset();
  if (messageText) messageText->text.clear();
  Refresh();
}

void ControlsSection::Refresh() {
  for (int i = 0; i < engine::kInputActionCount; ++i) {
    const auto action = static_cast<engine::InputAction>(i);
    // Fills either the term key or the plain text and empties the other, so a prompt and a key
    // name never stand on one button together. Missing texts are skipped.
    const auto show = [](engine::Text* t, bool waiting, const char* prompt, const std::string& name) {
      if (!t) return;
      t->termKey = waiting ? prompt : "";
      t->text = waiting ? "" : name;
    };
    show(keyTexts[static_cast<std::size_t>(i)], isWaitingForKey() && waiting_ == action, "StrPressAKey",
         engine::InputBindings::Key(action));
    show(padTexts[static_cast<std::size_t>(i)], isWaitingForPadButton() && waiting_ == action, "StrPressAButton",
         engine::InputBindings::PadButton(action));
  }
}
