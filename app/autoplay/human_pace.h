// HumanPace: how quickly the built-in player acts. At the quick pace it answers the
// screen at once, as a tuned bot would; at the human pace it plays as a person does:
// a moment to react before each new job, now and then a pause between errands, a
// share of walks to nowhere in particular, slower taps and a side bar glanced at
// every few seconds. Seeded, so a run repeats line for line.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace autoplay {

enum class PlayerPace { Quick, Human };

// "quick" or "human"; false for any other name.
bool ParsePlayerPace(const std::string& name, PlayerPace& pace);
const char* PlayerPaceName(PlayerPace pace);

class HumanPace {
 public:
  HumanPace(PlayerPace pace, std::uint64_t seed);

  PlayerPace pace() const { return pace_; }
  // Seconds to stand before starting the job that comes next (0 at the quick pace).
  double PauseBeforeJob();
  // Whether the next job is preceded by a walk to somewhere else.
  bool WastesWalk();
  // A number in [0, 1) from the pace's own generator (never the game's).
  double Uniform();
  // Unscaled seconds between two taps.
  double tapPause() const;
  // How often the side bar's marks (quests, tasks, sign-in, events) are looked at.
  double errandInterval() const;

 private:
  PlayerPace pace_;
  std::mt19937_64 random_;
};

}  // namespace autoplay
