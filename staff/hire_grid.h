// HireGrid: one row of the staff panel's hire page — hires its employee or cashier
// for `hirePrice`, or refuses with a tip. Owned by StaffManager.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/ui.h"

class Character;

class HireGrid : public engine::Component {
 public:
  Character* character = nullptr;  // the employee or cashier this row hires
  std::int32_t hirePrice = 0;
  engine::Button* hireBtn = nullptr;
  engine::GameObject* hireImg = nullptr;  // shown once the character is hired

  void HireBtnOnclick();
  void UpdateHireGrid();

 private:
  void Hire();
  bool CanPay() const;
};
