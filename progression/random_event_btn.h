// RandomEventBtn: one popped-up event button in the heads-up strip; rocks to and fro
// and opens the event panel for its kind when tapped. Created by RandomEvent.
#pragma once

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "progression/random_event.h"

class RandomEventBtn : public engine::Component {
 public:
  RandomEventType randomEventType = RandomEventType::Spinach;
  engine::Image* eventImg = nullptr;

  void Ini(RandomEventType eventType);
  void EventBtnOnclick();

 private:
  engine::TweenHandle swingTween_;
};
