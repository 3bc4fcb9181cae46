// The full-screen rewarded-ad overlay of the simulated ad mode, as UI objects on a
// top canvas: a dark screen, the countdown and a close button. It follows the ads
// stand-in every frame; the close button closes the ad (early closing forfeits it).
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"

class AdOverlayView : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;
  // Adds the overlay to a scene (once per loaded game scene).
  static void AddTo(engine::Scene& scene);

 private:
  engine::GameObject* root_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::Text* closeLabel_ = nullptr;
};
