// CornField: the raw source of corn. Always two plants, on growth points 0 and 1,
// whatever the scene gives; the field with areaNum 0 unlocks corn for customers.
#pragma once

#include "production/crop_field.h"

class CornField : public CropField {
 public:
  CornField() : CropField({ItemType::Corn, false, true}) { plantArray.assign(2, nullptr); }

  std::vector<engine::Transform*>& cornPointArray = growthPointArray;  // at least two
  std::vector<Item*>& cornArray = plantArray;                          // exactly two slots

  void CornGlow(int num) { Glow(num); }
};
