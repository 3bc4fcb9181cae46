/*
 * Turns touches on the screen area into joystick movement. A press shows the base under the finger
 * and stores that point in nowPos, drags place the knob relative to it, and a release hides the
 * base and recentres the knob.
 */
#include "characters/gesture_base_controller.h"

void GestureBaseController::Awake() {
  engine::Transform* base = transform()->Find("Gesture");
  if (!base) return;
  gesture = base->gameObject()->GetComponent<engine::FadeGroup>();
  if (engine::Transform* core = base->Find("Core")) drag = core->gameObject()->GetComponent<GestureController>();
}

void GestureBaseController::OnDrag(engine::Vec2 p) {
  if (!drag) return;
  drag->downType = DownType::Move;
  drag->MoveKnob(nowPos, p);
}

void GestureBaseController::OnEndDrag(engine::Vec2) {
  if (gesture) gesture->alpha = 0;
  if (!drag) return;
  drag->downType = DownType::Up;
  drag->Recentre(nowPos);
}

void GestureBaseController::OnPointerDown(engine::Vec2 p) {
  if (gesture) {
    gesture->alpha = 1;
    gesture->transform()->SetPosition({p.x, p.y, 0});
  }
  if (drag) drag->downType = DownType::Down;
  nowPos = p;
}

void GestureBaseController::OnPointerUp(engine::Vec2) {
  if (gesture) gesture->alpha = 0;
  if (drag) {
    drag->downType = DownType::Up;
    if (gesture) gesture->transform()->SetPosition({drag->moveBackPos.x, drag->moveBackPos.y, 0});
  }
}

void GestureBaseController::Stop() { OnEndDrag(nowPos); }

// Both calls are needed: the first recentres the knob, the second returns the base to its resting
// place.
void GestureBaseController::Up() {
  OnEndDrag(nowPos);
  OnPointerUp(nowPos);
}
