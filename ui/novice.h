// Novice: the first-time guide. Three arrows point through the first sale; the
// step count is saved under "Novice", and after step 4 the guide destroys itself
// for good. Callers report steps through Singleton<Novice>::InstanceIfExists().
#pragma once

#include <cstdint>
#include <vector>

#include "core/singleton.h"

class Novice : public Singleton<Novice> {
 public:
  std::vector<engine::GameObject*> arrows;  // 3 arrows (scene data)
  std::int32_t processNum = 0;              // steps completed, 0 to 5

  void Awake() override;
  // Shows the arrow of the current step, or removes the guide once past step 4.
  void UpdateProcess();
  // Advances only when `num` is the current step; saves the new count.
  void CompleteStep(std::int32_t num);
};
