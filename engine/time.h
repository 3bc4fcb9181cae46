// Game time of one scene: time scale (0 pauses), scaled and unscaled deltas,
// elapsed game time and the fixed physics step. Written only by the Scene.
#pragma once

namespace engine {

struct Time {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;          // scaled length of the current frame
  float unscaledDeltaTime = 0.0f;  // real length of the current frame
  double time = 0.0;               // scaled seconds since the scene started
  double unscaledTime = 0.0;       // real seconds since the scene started
  float fixedDeltaTime = 0.02f;    // length of one fixed step
  bool inFixedStep = false;        // true while fixed steps run (deltaTime is then the step)
  long long frameCount = 0;
};

}  // namespace engine
