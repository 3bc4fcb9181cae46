// SunflowerOilMachine: turns sunflowers into sunflower oil in 3 s cycles; its
// animator runs while it works and each consumed sunflower slides into it.
#pragma once

#include "engine/animator.h"
#include "production/producer.h"

class SunflowerOilMachine : public Producer {
 public:
  static constexpr float kSlideInDur = 0.3f;  // to the produce point's z
  static constexpr float kSlideDur = 2.0f;    // then along its local z
  static constexpr float kSlideEndZ = 2.75f;

  SunflowerOilMachine();

  std::vector<engine::Transform*>& sunflowerPointArray = inputPiles[0].pointArray;
  std::vector<Item*>& sunflowerStack = inputPiles[0].stack;
  std::vector<engine::Transform*>& sunflowerOilPointArray = outputPile.pointArray;
  std::vector<Item*>& sunflowerOilStack = outputPile.stack;
  engine::Transform* producePoint = nullptr;  // where a consumed sunflower enters
  engine::Animator* animator = nullptr;       // enabled while the machine works
  AreaUI*& areaUI = inputLabels[0];

 protected:
  void SwitchWorking(bool on) override;
  void ConsumeGood(Item* item) override;
};
