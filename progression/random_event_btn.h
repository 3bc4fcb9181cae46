// RandomEventBtn: one popped-up event button in the heads-up strip; its plate rocks to
// and fro over a short name of what the event does, and a tap opens the event panel
// for its kind. Created by RandomEvent.
#pragma once

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "progression/random_event.h"

class RandomEventBtn : public engine::Component {
 public:
  RandomEventType randomEventType = RandomEventType::Spinach;
  engine::Image* eventImg = nullptr;
  engine::Text* nameText = nullptr;         // the short name under the plate
  engine::Transform* swingTrans = nullptr;  // what rocks: the plate (the whole button when unset)

  void Ini(RandomEventType eventType);
  void EventBtnOnclick();

 private:
  engine::TweenHandle swingTween_;
};
