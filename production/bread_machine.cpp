/*
 * Sets up the shared producer cycle with two inputs, so each bread needs a good from both piles,
 * and narrows an employee's choice of supplier to one area.
 */
#include "production/bread_machine.h"

#include "staff/employee.h"

BreadMachine::BreadMachine()
    : Producer({.inputs = {{ItemType::Honey, {0, 0, 0}, false, {0, 0, 0}},
                           {ItemType::CornFlour, {0, 0, 0}, false, {0, 0, 0}}},
                .output = ItemType::Bread,
                .cycleDur = 3.0f,
                .labelOnContact = true,
                .refill = Refill::AtCycleEnd,
                .raiseGetItemHook = false}) {
  areaType = AreaType::BreadMachine;
}

void BreadMachine::GetRawArrayList(Employee* employee) {
  if (!employee) return;
  // Each employee serving the bread machine has its own supplier; a number with no
  // supplier gets none.
  const int num = employee->employeeNum;
  // With three suppliers, numbers 0 to 2 pass and 3 returns, leaving the employee's list as it
  // was.
  if (num < 0 || num >= static_cast<int>(rawAreaArray.size())) return;
  Area* supplier = rawAreaArray[static_cast<std::size_t>(num)];
  if (supplier && supplier->areaData.areaState == AreaState::Build) employee->tarRawAreaList.push_back(supplier);
}

void BreadMachine::SwitchWorking(bool on) {
  if (produceEffect) produceEffect->SetActive(on);
}
