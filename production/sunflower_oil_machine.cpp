/*
 * Gives the shared producer cycle its values, switches an animator with it and replaces the plain
 * consumption with a slide in two steps.
 */
#include "production/sunflower_oil_machine.h"

#include "core/common_unit.h"
#include "core/pool_manager.h"
#include "engine/scene.h"

SunflowerOilMachine::SunflowerOilMachine()
    : Producer(
          {.inputs =
               {{ItemType::Sunflower, CommonUnit::handItemRotation().at(ItemType::Sunflower), true, {100, 180, 0}}},
           .output = ItemType::SunflowerOil,
           .cycleDur = 3.0f,
           .labelOnContact = true,
           .refill = Refill::AtCycleStart,
           .raiseGetItemHook = true}) {
  areaType = AreaType::SunflowerOilMachine;
}

void SunflowerOilMachine::SwitchWorking(bool on) {
  if (animator) animator->SetEnabled(on);
}

void SunflowerOilMachine::ConsumeGood(Item* item) {
  if (!producePoint) {
    Producer::ConsumeGood(item);
    return;
  }
  // The sunflower slides into the machine while the cycle runs, then leaves play.
  engine::Transform* t = item->transform();
  // Parenting comes first because the second tween moves along the produce point's local z.
  t->SetParent(producePoint, true);
  engine::TweenManager& tweens = scene()->tweens;
  // The two steps take 0.3 + 2.0 = 2.3 s, less than the 3 s cycle. The sunflower has left its
  // pile, so the last callback is what returns it to the pool.
  tweens.MoveZ(t, producePoint->Position().z, kSlideInDur).SetEase(engine::Ease::Linear).OnComplete([t, &tweens] {
    tweens.LocalMoveZ(t, kSlideEndZ, kSlideDur).SetEase(engine::Ease::Linear).OnComplete([t] {
      if (PoolManager* pool = PoolManager::Get()) pool->PushObj(t->gameObject());
    });
  });
}
