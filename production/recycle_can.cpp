/*
 * Empties a character's whole hand into the bin. Each good is parented to the bin, flies to its
 * origin and returns to the pool on landing, while the hand is cleared at once without waiting for
 * the flights.
 */
#include "production/recycle_can.h"

#include "characters/character.h"
#include "core/common_unit.h"
#include "core/pool_manager.h"
#include "staff/employee.h"

void RecycleCan::Enter(int, Character* character) { PushItem(character); }

void RecycleCan::EmployeePushItem(Employee* employee) {
  if (!employee) return;
  PushItem(employee);
  if (employee->employeeUI) employee->employeeUI->SetActive(false);
}

void RecycleCan::PushItem(Character* character) {
  if (!character || character->handItemList.empty()) return;
  auto& hand = character->handItemList;
  for (auto it = hand.rbegin(); it != hand.rend(); ++it) {
    Item* item = *it;
    // Null entries are skipped here and dropped by the clear below.
    if (!item) continue;
    engine::Transform* t = item->transform();
    t->SetParent(transform(), true);
    CommonUnit::FlyPath(t, engine::Vec3{}, 3.0f).OnComplete([t] {
      if (PoolManager* pool = PoolManager::Get()) pool->PushObj(t->gameObject());
    });
  }
  hand.clear();
  character->Sort();
}
