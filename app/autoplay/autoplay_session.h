// An autoplay session: the loading scene, then Scene1 played by the AutoPlayer at
// a fixed frame length as fast as the machine allows, with a progress line every
// game minute, the pacing record and a closing summary. Used by the headless
// runner (--autoplay) and the autoplay test; the window uses PacingRecorder alone.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/human_pace.h"
#include "app/autoplay/pacing.h"

namespace engine {
class Scene;
}

namespace autoplay {

class SceneView;

struct SessionOptions {
  double seconds = 7200;             // game seconds of play at most
  bool stopWhenDone = true;          // stop once the 23rd quest is claimed
  float frame = 1.0f / 60.0f;        // the fixed frame length
  std::ostream* progress = nullptr;  // progress lines and the summary, when set
  std::ostream* trace = nullptr;     // every decision of the player, when set
  bool declineAds = false;           // the player takes no rewarded ad (events, redraws)
  // When set, the player moves on once a shop's quest line is done, and the record
  // of every later shop it plays to its last quest is added here.
  std::vector<std::pair<std::string, Pacing>>* laterShops = nullptr;
  PlayerPace pace = PlayerPace::Quick;  // how quickly the player acts
  std::uint64_t seed = 1;               // the seed of a human pace's hesitations
  std::function<void()> afterFrame;     // called after every frame of play, when set
};

// Follows a run frame by frame: the purchases, the minute records with a progress
// line each, and the moment the quest line is done.
class PacingRecorder {
 public:
  explicit PacingRecorder(std::ostream* progress = nullptr) : progress_(progress) {}
  // After each frame of play, with the seconds played so far.
  void Observe(SceneView& view, double playTime);
  // The closing state; returns the record of the whole run.
  const Pacing& Finish(SceneView& view, double playTime);
  const Pacing& pacing() const { return pacing_; }
  bool questLineDone() const { return pacing_.allQuestsAt >= 0; }

 private:
  std::ostream* progress_;
  Pacing pacing_;
  int purchases_ = -1;
  int nextMinute_ = 0;
};

// Plays `scene` (fresh, or on the save in the data folder) from the loading scene on.
Pacing RunSession(engine::Scene& scene, const SessionOptions& options);

// The closing lines of a run.
void WriteSummary(const Pacing& pacing, std::ostream& out);

}  // namespace autoplay
