// FocusRingView: shows the keyboard / gamepad focus ring (four bright bars on four dark
// edges around the focused button of the UI tree's focus) on a canvas above
// everything, while the ring shows.
#pragma once

#include <array>

#include "engine/object.h"

class FocusRingView : public engine::Component {
 public:
  std::array<engine::GameObject*, 4> edges{};  // top, bottom, left, right: dark
  std::array<engine::GameObject*, 4> bars{};   // the same sides, bright, inside the edges
  static constexpr float kThickness = 20.0f;   // of an edge, in reference units
  static constexpr float kEdge = 5.0f;         // the dark rim around a bright bar
  static constexpr float kGap = 6.0f;          // between the button's edge and the ring

  void LateUpdate() override;
};
