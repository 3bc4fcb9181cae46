#include "app/headless_runner.h"

#include <chrono>
#include <iomanip>
#include <iostream>

#include "app/autoplay/autoplay_session.h"
#include "app/autoplay/balance_report.h"
#include "app/panel_control.h"
#include "core/asset_manager.h"
#include "core/main_manager.h"
#include "engine/scene.h"
#include "progression/offline.h"
#include "scene/game_scenes.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Without --seconds the autoplay plays until the quest line is done, at most this long.
constexpr double kAutoplayLimit = 4 * 3600.0;

int RunAutoplay(const Options& options, std::ostream& out) {
  auto wallStart = std::chrono::steady_clock::now();
  engine::Scene scene(options.seed);
  // Nothing is drawn, but the built-in player reads and taps the interface as laid
  // out on screen, so the interface stays seen.
  scene.SetDrawn(false);
  autoplay::SessionOptions session;
  session.seconds = options.secondsGiven ? options.seconds : kAutoplayLimit;
  session.stopWhenDone = !options.secondsGiven;
  session.frame = kFrame;
  session.progress = &out;
  session.declineAds = options.declineAds;
  std::vector<std::pair<std::string, autoplay::Pacing>> later;
  if (session.stopWhenDone) session.laterShops = &later;
  session.pace = options.playerPace;
  session.seed = options.seed;
  if (options.trace) session.trace = &std::cerr;
  const autoplay::Pacing pacing = autoplay::RunSession(scene, session);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  out << "autoplay: wall time " << std::fixed << std::setprecision(2) << wall << " s\n";
  if (!options.balanceReport.empty()) {
    std::string error;
    if (!autoplay::WriteBalanceReport(pacing, options.balanceReport, options.seed,
                                      autoplay::RunModeName(options.declineAds, options.ads == "none",
                                                            options.isDisableAds.value_or(false), options.playerPace),
                                      &error)) {
      std::cerr << "farmtoshelf: --balance-report: " << error << "\n";
      return 1;
    }
    out << "balance report written to " << options.balanceReport << " (balance.csv, balance.png)\n";
    // Each later shop's report goes to a folder of its own, named by its scene id.
    for (const auto& [shop, shopPacing] : later) {
      const std::string dir = options.balanceReport + "/" + shop;
      if (!autoplay::WriteBalanceReport(shopPacing, dir, options.seed,
                                        autoplay::RunModeName(options.declineAds, options.ads == "none",
                                                              options.isDisableAds.value_or(false), options.playerPace),
                                        &error)) {
        std::cerr << "farmtoshelf: --balance-report: " << error << "\n";
        return 1;
      }
      out << "balance report of " << shop << " written to " << dir << '\n';
    }
  }
  return 0;
}

// Nobody sits at a plain headless run to close the panels that open by themselves
// (the offline reward, the sign-in calendar, a random event), and an open panel
// pauses the game: each is closed as soon as it owns the screen.
void CloseSelfOpenedPanel() {
  const UIPanel open = MainManager::curUIPanel;
  if (open == UIPanel::Main || open == UIPanel::CVC) return;
  if (open == UIPanel::Offline) {
    if (Offline* offline = Offline::InstanceIfExists()) offline->SingleBtnOnclick();
    return;
  }
  CloseOpenPanel();
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out) {
  if (options.autoplay) return RunAutoplay(options, out);
  double seconds = options.secondsGiven ? options.seconds : 600.0;
  auto wallStart = std::chrono::steady_clock::now();
  engine::Scene scene(options.seed);
  scene.SetDrawn(false);
  scene.ui.seen = false;  // and nobody reads or taps the interface
  scene.LoadScene(kLoadingSceneName);
  // The loading scene hands over to Scene1 after its 2 s bar; count from there.
  while (!IsShopScene(scene.activeSceneName()) && scene.time.unscaledTime < 30) scene.Frame(kFrame);
  // Game time runs only while no panel pauses it; the real-time bound ends a run that
  // something keeps paused.
  const double start = scene.time.time, unscaledStart = scene.time.unscaledTime;
  while (scene.time.time - start < seconds - 1e-6 && scene.time.unscaledTime - unscaledStart < 2 * seconds + 60) {
    CloseSelfOpenedPanel();
    scene.Frame(kFrame);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  AssetManager* wallet = AssetManager::InstanceIfExists();
  out << std::fixed << std::setprecision(1) << "game seconds: " << (scene.time.time - start)
      << ", wall time: " << std::setprecision(2) << wall << " s, money: " << (wallet ? wallet->moneyCount : 0) << '\n';
  return 0;
}
