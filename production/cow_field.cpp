/*
 * Gives the shared producer cycle its corn-to-milk values; at 1.2 s a cycle, five bottles take 6
 * s.
 */
#include "production/cow_field.h"

CowField::CowField()
    : Producer({.inputs = {{ItemType::Corn, {0, 0, 90}, false, {0, 0, 90}}},
                .output = ItemType::Milk,
                .cycleDur = 1.2f,
                .labelOnContact = true,
                .refill = Refill::AtCycleStart,
                .raiseGetItemHook = true}) {
  areaType = AreaType::CowField;
}
