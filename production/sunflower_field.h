// SunflowerField: the raw source of sunflowers. Its slots come with the scene; the
// field with areaNum 0 unlocks sunflowers for customers and points the camera when offered.
#pragma once

#include "production/crop_field.h"

class SunflowerField : public CropField {
 public:
  SunflowerField() : CropField({ItemType::Sunflower, true, false}) {}

  // Growth points and plant slots (the slot count must not exceed the points).
  std::vector<engine::Transform*>& sunflowerPosArray = growthPointArray;
  std::vector<Item*>& sunflowerArray = plantArray;

  void Unlock() override;
  void SunflowerGlow(int num) { Glow(num); }
};
