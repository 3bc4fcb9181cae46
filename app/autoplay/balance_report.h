// The balance report of an autoplay run: balance.csv (one row per game minute) and
// balance.png, a chart of money and quests claimed over game time with a tick for
// every purchase. Written by --balance-report DIR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay/human_pace.h"
#include "app/autoplay/pacing.h"

namespace autoplay {

// An RGB picture in memory, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// Draws the chart of a run; `mode` (for example "SIMULATED ADS") joins the seed in the title.
Picture DrawBalanceChart(const Pacing& pacing, std::uint64_t seed, const std::string& mode = "");

// Writes DIR/balance.csv and DIR/balance.png (DIR is made when missing).
bool WriteBalanceReport(const Pacing& pacing, const std::string& dir, std::uint64_t seed, const std::string& mode,
                        std::string* error);

// How the run met the rewarded ads, for the chart's title: "ADS DECLINED", "NO AD NETWORK",
// "ADS GRANTED AT ONCE" or "SIMULATED ADS".
std::string AdModeName(bool declineAds, bool noNetwork, bool disableAds);

// The run's name in the chart's title: the ad mode, with ", HUMAN PACE" after it when
// the built-in player plays at a person's pace.
std::string RunModeName(bool declineAds, bool noNetwork, bool disableAds, PlayerPace pace);

}  // namespace autoplay
