// Loading: the loading scene's component. Keeps the screen awake, loads the shop to
// play (the first shop, "Scene1", unless another was played last or is asked for) in
// the background behind a 2-second bar and logo, and lets it activate at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"

class Loading : public engine::Component {
 public:
  engine::Transform* logo = nullptr;
  std::shared_ptr<engine::AsyncLoad> op;
  engine::Slider* loadingSlider = nullptr;

  // The global key of the shop last played; written only when the player travels.
  static constexpr const char* kCurShopKey = "curShop";
  // The shop asked for (the command line's --shop, or a trip from the Shops panel);
  // empty: the shop last played, else "Scene1".
  static inline std::string requestedShop;
  // Every shop's scene id; a saved or asked name not among them reads as "Scene1".
  static inline std::vector<std::string> shopIds = {"Scene1"};
  static std::string ShopToLoad();

  void Awake() override;
  void Start() override;
};
