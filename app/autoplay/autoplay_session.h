// An autoplay session: the loading scene, then Scene1 played by the AutoPlayer at
// a fixed frame length as fast as the machine allows, with a progress line every
// game minute, the pacing record and a closing summary. Used by the headless
// runner (--autoplay) and by the autoplay test.
#pragma once

#include <ostream>

#include "app/autoplay/pacing.h"

namespace engine {
class Scene;
}

namespace autoplay {

struct SessionOptions {
  double seconds = 7200;             // game seconds of play at most
  bool stopWhenDone = true;          // stop once the 23rd quest is claimed
  float frame = 1.0f / 60.0f;        // the fixed frame length
  std::ostream* progress = nullptr;  // progress lines and the summary, when set
  std::ostream* trace = nullptr;     // every decision of the player, when set
};

// Plays `scene` (fresh, or on the save in the data folder) from the loading scene on.
Pacing RunSession(engine::Scene& scene, const SessionOptions& options);

// The closing lines of a run.
void WriteSummary(const Pacing& pacing, std::ostream& out);

}  // namespace autoplay
