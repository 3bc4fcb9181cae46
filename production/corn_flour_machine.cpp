/*
 * Gives the shared producer cycle its values, switches an animator with it and flies each consumed
 * corn to the produce point.
 */
#include "production/corn_flour_machine.h"

#include "core/common_unit.h"
#include "core/pool_manager.h"

CornFlourMachine::CornFlourMachine()
    : Producer({.inputs = {{ItemType::Corn, {0, 0, 90}, false, {0, 0, 90}}},
                .output = ItemType::CornFlour,
                .cycleDur = 3.0f,
                .labelOnContact = false,
                .refill = Refill::AtCycleStart,
                .raiseGetItemHook = true}) {
  areaType = AreaType::CornFlourMachine;
}

void CornFlourMachine::SwitchWorking(bool on) {
  if (animator) animator->SetEnabled(on);
}

void CornFlourMachine::ConsumeGood(Item* item) {
  if (!producePoint) {
    Producer::ConsumeGood(item);
    return;
  }
  // The corn flies into the machine and leaves play when it lands.
  engine::Transform* t = item->transform();
  // The corn has already left its pile, so this callback is what returns it to the pool; the
  // transform is captured by value because the method has ended by then.
  CommonUnit::FlyTo(t, producePoint, engine::Vec3{}, false).OnComplete([t] {
    if (PoolManager* pool = PoolManager::Get()) pool->PushObj(t->gameObject());
  });
}
