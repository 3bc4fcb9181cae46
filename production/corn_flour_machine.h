// CornFlourMachine: turns corn into corn flour in 3 s cycles; its animator runs
// while it works and each consumed corn flies into its produce point.
#pragma once

#include "engine/animator.h"
#include "production/producer.h"

class CornFlourMachine : public Producer {
 public:
  CornFlourMachine();

  std::vector<engine::Transform*>& cornPointArray = inputPiles[0].pointArray;
  std::vector<Item*>& cornStack = inputPiles[0].stack;
  std::vector<engine::Transform*>& cornFlourPointArray = outputPile.pointArray;
  std::vector<Item*>& cornFlourStack = outputPile.stack;
  AreaUI*& areaUI = inputLabels[0];
  engine::Transform* producePoint = nullptr;  // where a consumed corn lands
  engine::Animator* animator = nullptr;       // enabled while the machine works

 protected:
  void SwitchWorking(bool on) override;
  void ConsumeGood(Item* item) override;
};
