/*
 * Runs one timed event as a chain of one-second delays: EventStart fills the slider and books the
 * first step, Countdown books each next one, and EventEnd reports the kind to RandomEvent, puts it
 * back in its list and hides the object.
 */
#include "progression/random_event_effect_grid.h"

#include "core/common_unit.h"

void RandomEventEffectGrid::EventStart() {
  // A restart drops the pending step, so two chains never count together.
  step_.Kill();
  gameObject()->SetActive(true);
  remainingTime = static_cast<int>(RandomEvent::kEffectSeconds);
  if (effectSlider) {
    effectSlider->maxValue = RandomEvent::kEffectSeconds;
    effectSlider->SetValue(RandomEvent::kEffectSeconds);
  }
  step_ = CommonUnit::Delay(this, 1.0f, [this] { Countdown(); });
}

void RandomEventEffectGrid::Countdown() {
  remainingTime -= 1;
  if (remainingTime <= 0) {
    EventEnd();
    return;
  }
  if (effectSlider) effectSlider->SetValue(static_cast<float>(remainingTime));
  step_ = CommonUnit::Delay(this, 1.0f, [this] { Countdown(); });
}

void RandomEventEffectGrid::EventEnd() {
  step_.Kill();
  if (RandomEvent* events = Singleton<RandomEvent>::InstanceIfExists()) {
    events->EventEndOf(eventType);
    events->randomEventTypeList.push_back(eventType);
  }
  gameObject()->SetActive(false);
}
