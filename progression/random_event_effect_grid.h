// RandomEventEffectGrid: the countdown bar of one timed event kind. Counts 300 s of
// game time in 1-second steps (paused time does not count), then ends the effect.
#pragma once

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "progression/random_event.h"

class RandomEventEffectGrid : public engine::Component {
 public:
  RandomEventType eventType = RandomEventType::Spinach;  // set in the scene
  engine::Slider* effectSlider = nullptr;
  int remainingTime = 0;  // seconds left

  void EventStart();
  void Countdown();
  void EventEnd();
  bool isRunning() const { return step_.IsActive(); }

 private:
  engine::TweenHandle step_;  // the pending countdown step
};
