// StaffManager: the staff panel (hire page and upgrade page), its two pads in the
// world (hire circle, upgrade circle) and the hire-circle camera shot. Opened by the
// player stepping on a pad; employees and cashiers call ShowStaffCVC() when unlocked.
#pragma once

#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/object.h"
#include "engine/visuals.h"

class HireGrid;
class StaffUpgradeGrid;

class StaffManager : public Singleton<StaffManager> {
 public:
  engine::GameObject* panelBG = nullptr;
  engine::GameObject* hirePanel = nullptr;
  engine::GameObject* upgradePanel = nullptr;
  std::vector<HireGrid*> hireGrids;
  std::vector<StaffUpgradeGrid*> upgradeGrids;
  engine::GameObject* hireCircle = nullptr;     // trigger tagged "HireCircle"; quest camera target for staff
  engine::GameObject* upgradeCircle = nullptr;  // trigger tagged "UpgradeCircle"
  engine::GameObject* staffCVC = nullptr;       // virtual camera aimed at the hire circle
  engine::ParticleEffect* unlockEffect = nullptr;
  std::vector<std::string> btnSprites{"btn_locked", "btn_green"};  // 0 unavailable (with a lock), 1 available

  static constexpr float kStaffShot = 1.0f;

  void Awake() override;
  void Start() override;

  void UpdateHireCircle();
  void ShowHirePanel();
  void ShowUpgradePanel();
  void HideStaffPanel();
  void CloseBtnOnclick();
  void ShowStaffCVC();
  void Hire();
  void Upgrade();
  void UpdateHireGrid();
  void UpdateUpgradeGrid();

  // The look of a button: btnSprites[1] when available, [0] when not.
  const std::string& ButtonSprite(bool available) const;
  // Calls ShowStaffCVC() on the scene's staff panel, if there is one.
  static void ShowStaffCVCIfExists();

 private:
  void ShowPage(engine::GameObject* shown, engine::GameObject* hidden);
};
