// BeeField: turns sunflowers into honey, one per second. Offering it points the
// camera at its purchase pad; every built bee field unlocks honey for customers.
#pragma once

#include "production/producer.h"

class BeeField : public Producer {
 public:
  BeeField();

  std::vector<engine::Transform*>& sunflowerPointArray = inputPiles[0].pointArray;
  std::vector<Item*>& sunflowerStack = inputPiles[0].stack;
  std::vector<engine::Transform*>& honeyPointArray = outputPile.pointArray;
  std::vector<Item*>& honeyStack = outputPile.stack;
  AreaUI*& areaUI = inputLabels[0];

  void Unlock() override;
};
