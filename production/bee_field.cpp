/*
 * Gives the shared producer cycle its sunflower-to-honey values and moves the event camera when
 * the field is offered.
 */
#include "production/bee_field.h"

#include "areas/build_area.h"
#include "core/main_manager.h"

BeeField::BeeField()
    : Producer({.inputs = {{ItemType::Sunflower, {100, 180, 0}, true, {100, 180, 0}}},
                .output = ItemType::Honey,
                .cycleDur = 1.0f,
                .labelOnContact = true,
                .refill = Refill::AtCycleStart,
                .raiseGetItemHook = true}) {
  areaType = AreaType::BeeField;
}

void BeeField::Unlock() {
  // Tested before Area::Unlock, so a field already past Hide does not move the camera again.
  if (areaData.areaState != AreaState::Hide) return;
  Area::Unlock();
  if (MainManager* main = MainManager::InstanceIfExists())
    main->ShowEventCVC(buildArea ? buildArea->transform()->Position() : transform()->Position());
}
