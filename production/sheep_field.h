// SheepField: turns corn into wool, one per second; every built sheep field unlocks
// wool for customers.
#pragma once

#include "production/producer.h"

class SheepField : public Producer {
 public:
  SheepField();

  std::vector<engine::Transform*>& cornPointArray = inputPiles[0].pointArray;
  std::vector<Item*>& cornStack = inputPiles[0].stack;
  std::vector<engine::Transform*>& woolPointArray = outputPile.pointArray;
  std::vector<Item*>& woolStack = outputPile.stack;
  AreaUI*& areaUI = inputLabels[0];
};
