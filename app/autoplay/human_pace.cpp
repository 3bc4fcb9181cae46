#include "app/autoplay/human_pace.h"

namespace autoplay {

namespace {

// A person's pace, from watching people play games of this kind: a second or so to
// take in the screen and decide, a longer look around every ten jobs or so, one walk
// in eight that was not needed, a tap about every second.
constexpr double kReactMin = 0.4, kReactMax = 1.6;
constexpr double kPauseChance = 0.1, kPauseMin = 3.0, kPauseMax = 10.0;
constexpr double kWasteChance = 0.125;
constexpr double kHumanTapPause = 0.9, kQuickTapPause = 0.35;
constexpr double kHumanErrandInterval = 4.0, kQuickErrandInterval = 0.5;

}  // namespace

bool ParsePlayerPace(const std::string& name, PlayerPace& pace) {
  if (name == "quick") {
    pace = PlayerPace::Quick;
    return true;
  }
  if (name == "human") {
    pace = PlayerPace::Human;
    return true;
  }
  return false;
}

const char* PlayerPaceName(PlayerPace pace) { return pace == PlayerPace::Human ? "human" : "quick"; }

HumanPace::HumanPace(PlayerPace pace, std::uint64_t seed) : pace_(pace), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

double HumanPace::Uniform() {
  // The top 53 bits as a double: the same numbers from every standard library.
  return static_cast<double>(random_() >> 11) * (1.0 / 9007199254740992.0);
}

double HumanPace::PauseBeforeJob() {
  if (pace_ == PlayerPace::Quick) return 0;
  double wait = kReactMin + (kReactMax - kReactMin) * Uniform();
  if (Uniform() < kPauseChance) wait += kPauseMin + (kPauseMax - kPauseMin) * Uniform();
  return wait;
}

bool HumanPace::WastesWalk() { return pace_ == PlayerPace::Human && Uniform() < kWasteChance; }

double HumanPace::tapPause() const { return pace_ == PlayerPace::Human ? kHumanTapPause : kQuickTapPause; }

double HumanPace::errandInterval() const {
  return pace_ == PlayerPace::Human ? kHumanErrandInterval : kQuickErrandInterval;
}

}  // namespace autoplay
