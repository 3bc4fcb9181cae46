/*
 * Runs the registered reset functions, each held once, whenever a scene loads.
 */
#include "core/statics.h"

#include <vector>

#include "engine/scene.h"

namespace {
// Built on first call, so a registration during static initialisation finds it ready.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
bool gHooked = false;
}  // namespace

void RegisterStaticReset(void (*reset)()) {
  if (!gHooked) {
    gHooked = true;
    engine::Scene::OnSceneLoading([] { ResetGameStatics(); });
  }
  for (auto* r : Resets())
    if (r == reset) return;
  Resets().push_back(reset);
}

void ResetGameStatics() {
  for (auto* r : Resets()) r();
}
