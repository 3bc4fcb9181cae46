/*
 * Opens and closes the two staff pages, which share one background, one pause and one value in
 * MainManager::curUIPanel. Awake() hands out static hooks, through which other code opens a page
 * or finds the hire circle. Opening goes through ShowPage() and then redraws that page's rows;
 * closing goes through HideStaffPanel(), which resumes the game only after the shrink. The rows
 * call back here after a hire or an upgrade.
 */
#include "staff/staff_manager.h"

#include "characters/character.h"
#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "engine/scene.h"
#include "staff/hire_grid.h"
#include "staff/staff_upgrade_grid.h"

namespace {

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

void StaffManager::Awake() {
  // Cache the instance now, while the object is surely active.
  (void)Singleton<StaffManager>::InstanceIfExists();
  // The player's pads and the quest camera reach the panel through these.
  PlayerController::onShowHirePanel = [] {
    // The hooks are static and capture nothing: each call looks the manager up again, so a hook
    // called after the manager is gone does nothing.
    if (StaffManager* staff = StaffManager::InstanceIfExists()) staff->ShowHirePanel();
  };
  PlayerController::onShowUpgradePanel = [] {
    if (StaffManager* staff = StaffManager::InstanceIfExists()) staff->ShowUpgradePanel();
  };
  Character::hireCirclePoint = []() -> engine::Transform* {
    StaffManager* staff = StaffManager::InstanceIfExists();
    return staff && staff->hireCircle ? &staff->hireCircle->transform : nullptr;
  };
}

void StaffManager::Start() { UpdateHireCircle(); }

void StaffManager::UpdateHireCircle() {
  bool anyUnlocked = false;
  bool anyUnhired = false;
  for (const HireGrid* grid : hireGrids) {
    // The two flags may come from different rows: with one character hired at level 1 and another
    // still locked at level 0, both circles show. Once no row is at level 0, only the upgrade
    // circle stays.
    if (!grid || !grid->character) continue;
    anyUnlocked = anyUnlocked || grid->character->isUnlock;
    anyUnhired = anyUnhired || grid->character->characterLevel == 0;
  }
  SetShown(hireCircle, anyUnlocked && anyUnhired);
  SetShown(upgradeCircle, anyUnlocked);
}

void StaffManager::ShowHirePanel() {
  ShowPage(hirePanel, upgradePanel);
  UpdateHireGrid();
}

void StaffManager::ShowUpgradePanel() {
  ShowPage(upgradePanel, hirePanel);
  UpdateUpgradeGrid();
}

void StaffManager::ShowPage(engine::GameObject* shown, engine::GameObject* hidden) {
  MainManager::curUIPanel = UIPanel::Staff;
  SetShown(panelBG, true);
  SetShown(shown, true);
  SetShown(hidden, false);
  CommonUnit::PauseGame();
  if (shown) {
    shown->transform.SetLocalScale({0, 0, 0});
    // The game is already paused here, so the growth has to run independently of game time, which
    // SetUpdate(true) asks for.
    scene()->tweens.Scale(&shown->transform, Common::UIScale_S, CommonUnit::UIAniDur).SetUpdate(true);
  }
  AudioManager::PlayClickSound();
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
}

void StaffManager::HideStaffPanel() {
  // Set before the shrink starts, so a second tap on the close button meanwhile fails the check in
  // CloseBtnOnclick() and does not start another closing.
  MainManager::curUIPanel = UIPanel::Main;
  auto closeAll = [this] {
    SetShown(hirePanel, false);
    SetShown(upgradePanel, false);
    CommonUnit::ContinueGame();
  };
  if (upgradePanel) scene()->tweens.Scale(&upgradePanel->transform, 0.0f, CommonUnit::UIAniDur).SetUpdate(true);
  // The hire page's tween carries the clean-up for both pages, even when the upgrade page is the
  // one on view. Without a hire page, a delay of the same length does it, so the game is resumed
  // either way.
  if (hirePanel)
    scene()->tweens.Scale(&hirePanel->transform, 0.0f, CommonUnit::UIAniDur).SetUpdate(true).OnComplete(closeAll);
  else
    CommonUnit::Delay(this, CommonUnit::UIAniDur, closeAll, true);
  SetShown(panelBG, false);
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
}

void StaffManager::CloseBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Staff) return;
  AudioManager::PlayClickSound();
  HideStaffPanel();
}

void StaffManager::ShowStaffCVC() {
  // The shot ends on game time. A panel holding the screen (it may have opened in this
  // very frame) has paused the game, so a shot started now would never end and the
  // panel could not be closed any more: the circle then appears without the shot.
  const bool shot = MainManager::curUIPanel == UIPanel::Main;
  MainManager* main = shot ? MainManager::Instance() : nullptr;
  if (main) main->StartCVC();
  if (shot) SetShown(staffCVC, true);
  // Hidden and shown again, so the circle plays its appearance anew.
  SetShown(hireCircle, false);
  SetShown(hireCircle, true);
  if (unlockEffect) unlockEffect->Play();
  // No shot was started, so there is no camera to switch off and no side bar to bring back.
  if (!shot) return;
  if (main) main->HideLeftRightBar();
  CommonUnit::Delay(this, kStaffShot, [this] {
    SetShown(staffCVC, false);
    if (MainManager* m = MainManager::Instance()) {
      m->StopCVC();
      m->ShowLeftRightBar();
    }
  });
}

void StaffManager::ShowStaffCVCIfExists() {
  if (StaffManager* staff = StaffManager::InstanceIfExists()) staff->ShowStaffCVC();
}

void StaffManager::Hire() {
  HideStaffPanel();
  UpdateHireCircle();
}

void StaffManager::Upgrade() { HideStaffPanel(); }

void StaffManager::UpdateHireGrid() {
  for (HireGrid* grid : hireGrids)
    if (grid) grid->UpdateHireGrid();
}

void StaffManager::UpdateUpgradeGrid() {
  for (StaffUpgradeGrid* grid : upgradeGrids)
    if (grid) grid->UpdateUpgradeGrid();
}

const std::string& StaffManager::ButtonSprite(bool available) const {
  static const std::string kNone;
  const std::size_t index = available ? 1 : 0;
  // A list too short for the index gives kNone, which is static because the caller receives a
  // reference that must outlive this call.
  return index < btnSprites.size() ? btnSprites[index] : kNone;
}
