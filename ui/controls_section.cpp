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
  waiting_ = action;
  if (messageText) messageText->text.clear();
  Refresh();
}

void ControlsSection::KeyPressed(const std::string& key) {
  if (!waiting_) return;
  const engine::InputAction action = *waiting_;
  waiting_.reset();
  engine::InputAction holder = action;
  std::string message;
  switch (engine::InputBindings::Bind(action, key, &holder)) {
    case engine::InputBindings::BindResult::Bound:
    case engine::InputBindings::BindResult::Unchanged:
      AudioManager::PlayClickSound();
      break;
    case engine::InputBindings::BindResult::TakenByAction:
      AudioManager::PlayWarmingSound();
      message = engine::Localization::Get("StrKeyTaken") + " " + engine::Localization::Get(TermOf(holder));
      break;
    case engine::InputBindings::BindResult::FixedKey:
      AudioManager::PlayWarmingSound();
      message = engine::Localization::Get("StrKeyFixed");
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
    engine::Text* t = keyTexts[static_cast<std::size_t>(i)];
    if (!t) continue;
    const auto action = static_cast<engine::InputAction>(i);
    if (waiting_ == action) {
      t->text.clear();
      t->termKey = "StrPressAKey";
    } else {
      t->termKey.clear();
      t->text = engine::InputBindings::Key(action);
    }
  }
}
