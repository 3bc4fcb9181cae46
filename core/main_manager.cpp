#include "core/main_manager.h"

#include "characters/gesture_base_controller.h"
#include "characters/gesture_controller.h"
#include "core/common_unit.h"
#include "core/data_manager.h"
#include "core/statics.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace {

void ResetPanel() { MainManager::curUIPanel = UIPanel::Main; }

// Registered before any scene loads, so a panel left open never leaks into the next scene.
const bool kPanelResetRegistered = (RegisterStaticReset(&ResetPanel), true);

constexpr float kBarShift = 300.0f;

}  // namespace

void MainManager::Awake() {
  (void)kPanelResetRegistered;
  RegisterStaticReset(&ResetPanel);
  if (!pathGraph) pathGraph = &scene()->navigation;
}

void MainManager::Start() {
  if (mainBrain)
    if (auto blends = engine::Resources::LoadText("CVCBlenderSettings")) mainBrain->LoadBlends(*blends);
  ApplyReduceMotion();
  if (leftBar) leftPos = leftBar->localPosition().x;
  if (rightBar) rightPos = rightBar->localPosition().x;
  // The start-up trigger: the button's handlers run once, as if it had been tapped.
  CommonUnit::Delay(
      this, 0.01f,
      [this] {
        if (!button) return;
        auto handlers = button->onClick;
        for (auto& handler : handlers)
          if (handler) handler();
      },
      true);
  ScanPathGraph();
}

void MainManager::ScanPathGraph() {
  CommonUnit::Delay(this, 0.1f, [this] {
    if (pathGraph) pathGraph->Scan(scene()->physics);
  });
}

void MainManager::ShowLeftRightBar() {
  if (leftBar) scene()->tweens.LocalMoveX(leftBar, leftPos, 0.1f).SetUpdate(true);
  if (rightBar) scene()->tweens.LocalMoveX(rightBar, rightPos, 0.1f).SetUpdate(true);
}

void MainManager::HideLeftRightBar() {
  if (leftBar) scene()->tweens.LocalMoveX(leftBar, leftPos - kBarShift, 0.1f).SetUpdate(true);
  if (rightBar) scene()->tweens.LocalMoveX(rightBar, rightPos + kBarShift, 0.1f).SetUpdate(true);
}

void MainManager::ApplyReduceMotion() {
  if (MainManager* main = Instance(); main && main->mainBrain)
    main->mainBrain->cutEveryBlend = DataManager::isReduceMotion;
}

void MainManager::StartCVC() {
  // The knob is looked up first: it sits under the touch area, which is switched off here.
  GestureController* knob = Singleton<GestureController>::InstanceIfExists();
  if (auto* joystick = Singleton<GestureBaseController>::InstanceIfExists()) {
    joystick->Stop();
    joystick->gameObject()->SetActive(false);
    if (!knob) knob = joystick->drag;
  }
  if (knob) knob->downType = DownType::Up;
  curUIPanel = UIPanel::CVC;
}

void MainManager::StopCVC() {
  if (auto* joystick = Singleton<GestureBaseController>::InstanceIfExists()) joystick->gameObject()->SetActive(true);
  // A panel that took the screen during the shot (the staff panel hands it back to Main
  // at once after a hire or upgrade, so a panel can open while that shot runs) keeps it:
  // taken away, the panel could no longer be closed with the game paused.
  if (curUIPanel == UIPanel::CVC) curUIPanel = UIPanel::Main;
}

void MainManager::ShowEventCVC(const engine::Vec3& position) { (void)position; }
