// The command line of farmtoshelf: every flag, parsed into Options, with the usage text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/human_pace.h"

struct Options {
  bool headless = false;
  double seconds = 0;  // 0: run until the window closes (windowed) / 600 (headless)
  bool secondsGiven = false;
  std::string dataDir;
  std::uint64_t seed = 1;
  bool printSave = false;
  std::string now;  // ISO date-time the clock starts from
  std::string ads = "simulated";
  std::optional<bool> adIsRelease, isDisableAds, isNotAd;
  std::string screenshot;
  bool autoplay = false;
  bool declineAds = false;  // with autoplay: the built-in player takes no rewarded ad
  autoplay::PlayerPace playerPace = autoplay::PlayerPace::Quick;  // with autoplay: how quickly it acts
  bool playerPaceGiven = false;
  bool trace = false;  // with autoplay: every decision of the built-in player on stderr
  std::string balanceReport;
  std::string language;   // forces the interface language for this run
  std::string openPanel;  // opens a panel before a screenshot (for documentation shots)
  std::string shop;       // --shop: the scene id of the shop to start in ("Scene2")
  bool help = false;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // what was wrong, when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// Makes `dir` when missing and checks that a file can be written in it; false, with
// `error` naming the folder and the fault, when not.
bool CheckOutputFolder(const std::string& dir, std::string* error);
