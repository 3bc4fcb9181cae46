// BuildArea: the purchase pad of an area (collider tagged "BuildArea"). Shows what is
// still owed and hands the player's touch to its Area, which runs the payment.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"

class Area;

class BuildArea : public engine::Component {
 public:
  engine::TweenHandle tween;                 // the running pop of the label
  engine::TweenHandle lift;                  // the running rise (or fall) of the label
  engine::Transform* canvasTrans = nullptr;  // the price label
  engine::Text* needMoneyText = nullptr;     // the amount still owed
  engine::Slider* paidSlider = nullptr;      // optional: the share of the price paid so far (0..1)
  Area* area = nullptr;                      // set by the area when it wakes

  // The player stepped on the pad: the label pops to 1.2 and rises over the figure's
  // head, so the figure and the draining price are both seen, and the payment begins.
  void Enter();
  // The player left: the label returns to 1 and to its place, and the payment is committed.
  void Exit();
  void UpdateNeedMoneyText(std::int32_t num);

  static constexpr float kLabelLift = 2.6f;  // world units the label rises while stood on

 private:
  std::optional<float> labelRestY_;  // the label's own height over the pad, kept at the first step on
};
