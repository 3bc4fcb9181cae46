// Loading: the loading scene's component. Keeps the screen awake, loads "Scene1" in
// the background behind a 2-second bar and logo, and lets it activate at the end.
#pragma once

#include <memory>

#include "engine/scene.h"

class Loading : public engine::Component {
 public:
  engine::Transform* logo = nullptr;
  std::shared_ptr<engine::AsyncLoad> op;
  engine::Slider* loadingSlider = nullptr;

  void Awake() override;
  void Start() override;
};
