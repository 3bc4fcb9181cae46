/*
 * Gives the shared producer cycle its corn-to-wool values; the conversion, saving and restoring
 * all run in Producer.
 */
#include "production/sheep_field.h"

SheepField::SheepField()
    : Producer({.inputs = {{ItemType::Corn, {0, 0, 90}, false, {0, 0, 90}}},
                .output = ItemType::Wool,
                .cycleDur = 1.0f,
                .labelOnContact = true,
                .refill = Refill::AtCycleStart,
                .raiseGetItemHook = true}) {
  areaType = AreaType::SheepField;
}
