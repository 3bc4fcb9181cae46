// StaffUpgradeGrid: one row of the staff panel's upgrade page — shows a character's
// level, speed and carry with the next raise marked, and upgrades it for
// upgradePrices[level]. Owned by StaffManager.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui.h"

class Character;

class StaffUpgradeGrid : public engine::Component {
 public:
  Character* character = nullptr;  // the player or an employee
  engine::Button* upgradeBtn = nullptr;
  engine::Text* speedText = nullptr;
  engine::Text* carryText = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* upgradePriceText = nullptr;
  engine::Slider* levelSlider = nullptr;
  std::vector<std::int32_t> upgradePrices;  // [L]: the price from level L to L + 1

  // Rich text that shows "+1" in green after the value the next upgrade raises.
  static constexpr const char* kMarker = " <color=#87EB48>+1</color>";

  void UpgradeBtnOnclick();
  void UpdateUpgradeGrid();

  // A speed as a short decimal: 4 -> "4", 4.5 -> "4.5".
  static std::string FormatSpeed(float speed);

 private:
  void Upgrade();
  std::optional<std::int32_t> PriceAt(std::int32_t level) const;
};
