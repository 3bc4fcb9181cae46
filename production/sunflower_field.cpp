/*
 * Extends the crop field's unlocking: when field 0 leaves Hide, the event camera is shown its
 * position.
 */
#include "production/sunflower_field.h"

#include "areas/build_area.h"
#include "core/main_manager.h"

void SunflowerField::Unlock() {
  if (areaData.areaState != AreaState::Hide) return;
  Area::Unlock();
  if (areaNum != 0) return;
  if (MainManager* main = MainManager::InstanceIfExists())
    main->ShowEventCVC(buildArea ? buildArea->transform()->Position() : transform()->Position());
}
