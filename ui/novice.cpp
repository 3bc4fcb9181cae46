/*
 * Restores the saved step on waking, then moves on one step at a time as callers report them.
 */
#include "ui/novice.h"

#include "core/scene_data.h"
#include "engine/scene.h"

namespace {
constexpr const char* kNoviceKey = "Novice";
constexpr std::int32_t kLastStep = 4;
}  // namespace

void Novice::Awake() {
  processNum = SceneData::HashKey(kNoviceKey) ? SceneData::GetInt(kNoviceKey) : 0;
  UpdateProcess();
}

void Novice::UpdateProcess() {
  if (processNum > kLastStep) {
    for (engine::GameObject* arrow : arrows)
      if (arrow) scene()->Destroy(arrow);
    // Gone for good: the single-instance access returns none from now on.
    scene()->Destroy(gameObject());
    return;
  }
  gameObject()->SetActive(true);
  // Step 3 matches no entry, so all three arrows go off there, as at step 0.
  const std::int32_t stepOfArrow[3] = {1, 2, 4};
  for (std::size_t i = 0; i < arrows.size() && i < 3; ++i)
    if (arrows[i]) arrows[i]->SetActive(processNum == stepOfArrow[i]);
}

void Novice::CompleteStep(std::int32_t num) {
  if (gameObject()->isDestroyed() || num != processNum) return;
  processNum = num + 1;
  UpdateProcess();
  // Reached after the last step too: 5 is stored, and the next Awake removes the guide again.
  SceneData::SetInt(kNoviceKey, processNum);
}
