// GestureBaseController: the full-screen touch area of the floating joystick. A press
// brings the base "Gesture" under the finger; dragging pulls the knob "Core". Stopped
// by MainManager when a scripted camera shot starts.
#pragma once

#include "characters/gesture_controller.h"
#include "core/singleton.h"
#include "engine/ui.h"

class GestureBaseController : public Singleton<GestureBaseController>, public engine::PointerHandler {
 public:
  engine::Vec2 nowPos;                   // where the current touch went down
  GestureController* drag = nullptr;     // the knob, found as "Gesture/Core"
  engine::FadeGroup* gesture = nullptr;  // the base, found as "Gesture"

  void Awake() override;
  void OnDrag(engine::Vec2 p) override;
  void OnEndDrag(engine::Vec2 p) override;
  void OnPointerDown(engine::Vec2 p) override;
  void OnPointerUp(engine::Vec2 p) override;
  // As the end of a drag: hidden, Up, knob re-centred.
  void Stop();
  // Hidden, Up, knob re-centred and the base back at its resting place.
  void Up();
};
