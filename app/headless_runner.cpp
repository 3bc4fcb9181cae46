#include "app/headless_runner.h"

#include <chrono>
#include <iomanip>

#include "core/asset_manager.h"
#include "engine/scene.h"
#include "scene/game_scenes.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

int RunHeadless(const Options& options, std::ostream& out) {
  double seconds = options.secondsGiven ? options.seconds : 600.0;
  auto wallStart = std::chrono::steady_clock::now();
  engine::Scene scene(options.seed);
  scene.LoadScene(kLoadingSceneName);
  // The loading scene hands over to Scene1 after its 2 s bar; count from there.
  while (scene.activeSceneName() != kGameSceneName && scene.time.unscaledTime < 30) scene.Frame(kFrame);
  double start = scene.time.unscaledTime;
  while (scene.time.unscaledTime - start < seconds - 1e-6) scene.Frame(kFrame);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  AssetManager* wallet = AssetManager::InstanceIfExists();
  out << std::fixed << std::setprecision(1) << "game seconds: " << (scene.time.unscaledTime - start)
      << ", wall time: " << std::setprecision(2) << wall << " s, money: " << (wallet ? wallet->moneyCount : 0) << '\n';
  return 0;
}
