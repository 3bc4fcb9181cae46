// CowField: the second shop's dairy. Cows turn corn into milk, one bottle every
// 1.2 s; every built cow field unlocks milk for customers.
#pragma once

#include "production/producer.h"

class CowField : public Producer {
 public:
  CowField();

  std::vector<engine::Transform*>& cornPointArray = inputPiles[0].pointArray;
  std::vector<Item*>& cornStack = inputPiles[0].stack;
  std::vector<engine::Transform*>& milkPointArray = outputPile.pointArray;
  std::vector<Item*>& milkStack = outputPile.stack;
  AreaUI*& areaUI = inputLabels[0];
};
