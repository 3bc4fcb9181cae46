/*
 * Switches the ad buttons and their wait images together from a single ready flag. AdsManager
 * pushes changes through OnADLoaded and OnADLoading, while UpdateState asks for the current state
 * once, shortly after Start. Both routes end in SetReady.
 */
#include "ads/main_ui_state.h"

#include "ads/ads_manager.h"
#include "core/common_unit.h"
#include "core/statics.h"
#include "progression/sign_in.h"
#include "progression/task.h"

namespace {
void ResetInstance() { MainUIState::Instance = nullptr; }

void SetInteractable(engine::Button* button, bool value) {
  if (button) button->interactable = value;
}
void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}
}  // namespace

void MainUIState::Awake() {
  RegisterStaticReset(&ResetInstance);
  Instance = this;
}

void MainUIState::Start() {
  CommonUnit::Delay(this, 0.1f, [this] { UpdateState(); });
}

void MainUIState::OnDestroy() {
  // A later instance may have taken the pointer in its Awake, so only the current holder clears
  // it.
  if (Instance == this) Instance = nullptr;
}

// With no AdsManager the buttons go to the waiting state.
void MainUIState::UpdateState() {
  if (AdsManager::Instance && AdsManager::Instance->IsRewardReady())
    OnADLoaded();
  else
    OnADLoading();
}

void MainUIState::OnADLoaded() { SetReady(true); }
void MainUIState::OnADLoading() { SetReady(false); }

void MainUIState::SetReady(bool ready) {
  for (engine::Button* b : {redrawBtn, offlineBonusBtn, triggerBtn, moneyManBtn}) SetInteractable(b, ready);
  // Inverse of the buttons: a wait image shows exactly while its button is unusable.
  for (engine::GameObject* w : {redrawWaitImg, offlineWaitImg, triggerWaitImg, moneyManWaitImg}) SetShown(w, !ready);
  if (SignIn* signIn = SignIn::InstanceIfExists()) ready ? signIn->OnADLoaded() : signIn->OnADLoading();
  if (Task::instance) ready ? Task::instance->OnADLoaded() : Task::instance->OnADLoading();
}
