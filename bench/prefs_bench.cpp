// The save's cost inside a frame: the commit of each frame's transaction, timed in the
// real game (Scene1 played by the autoplay from a fresh save, on a data folder on disk)
// and in a steady stream of frames that each write a count and a record. Prints the
// median, p99, p99.9 and the longest commit, and the checkpoints the worker ran (the
// game's own connection runs none: its automatic checkpoints are off).
// Flags: --game-seconds N (default 1200) --frames N (default 20000).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_session.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "core/save_store.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace {

std::vector<double> gCommits;  // seconds
void Record(double seconds) { gCommits.push_back(seconds); }

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void Report(const std::string& what, const std::vector<double>& commits, int checkpoints) {
  const double us = 1e6;
  std::printf(
      "%s: %zu commits, median %.1f us, p99 %.1f us, p99.9 %.1f us, max %.1f us; %d checkpoints on the worker\n",
      what.c_str(), commits.size(), Quantile(commits, 0.5) * us, Quantile(commits, 0.99) * us,
      Quantile(commits, 0.999) * us, commits.empty() ? 0.0 : *std::max_element(commits.begin(), commits.end()) * us,
      checkpoints);
}

std::string TempFolder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  double gameSeconds = 1200;
  int frames = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--game-seconds") gameSeconds = std::atof(argv[i + 1]);
    if (flag == "--frames") frames = std::atoi(argv[i + 1]);
  }
  engine::Log::SetQuiet(true);

  // The real game.
  const std::string gameDir = TempFolder("fts-prefs-bench-game");
  ParseResult parsed = ParseCommandLine({"--headless", "--autoplay", "--ads", "none", "--data-dir", gameDir});
  SetupResult setup = parsed.options ? SetUpGame(*parsed.options) : SetupResult{false, parsed.error, ""};
  if (!setup.ok) {
    std::cerr << "prefs bench: " << setup.error << "\n";
    return 1;
  }
  engine::Prefs::ObserveCommits(&Record);
  {
    engine::Scene scene(1);
    autoplay::SessionOptions session;
    session.seconds = gameSeconds;
    session.stopWhenDone = false;
    autoplay::RunSession(scene, session);
  }
  Report("game, autoplay for " + std::to_string(static_cast<int>(gameSeconds)) + " game s", gCommits,
         engine::Prefs::Global().checkpointsDone());
  SaveStore::Close();
  gCommits.clear();

  // A steady stream: every frame writes the wallet and one record.
  const std::string streamDir = TempFolder("fts-prefs-bench-stream");
  {
    auto prefs = engine::Prefs::Open(streamDir + "/prefs.sqlite");
    const std::string record = R"({"areaState":2,"getCount":17,"needMoney":0,"pushCount":3,"pushCount1":0})";
    for (int f = 0; f < frames; ++f) {
      engine::Prefs::BeginFrame();
      prefs->SetInt("Scene1/moneyCount", f);
      prefs->SetString("Scene1/SunflowerRack" + std::to_string(f % 7), record);
      engine::Prefs::EndFrame();
    }
    Report("stream of " + std::to_string(frames) + " frames, 2 writes each", gCommits, prefs->checkpointsDone());
  }
  engine::Prefs::ObserveCommits(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(gameDir, ec);
  std::filesystem::remove_all(streamDir, ec);
  return 0;
}
