/*
 * Places the joystick knob within a circle around a centre and publishes its local offset as the
 * steering values. Start must run first to take the real radius and resting point from the base.
 */
#include "characters/gesture_controller.h"

namespace {
constexpr float kMinDragLength = 0.00001f;  // shorter drags have no direction
}

engine::Vec2 KnobPosition(engine::Vec2 c, engine::Vec2 p, float r) {
  const engine::Vec2 v = p - c;
  const float length = v.Length();
  // Avoids dividing by zero when the pointer is on the centre.
  const engine::Vec2 dir = length > kMinDragLength ? v / length : engine::Vec2{};
  // With c = (0, 0), r = 100 and p = (300, 400), the length is 500 and the knob sits at (60, 80).
  return c + dir * (length < r ? length : r);
}

void GestureController::Start() {
  engine::Transform* base = transform()->parent();
  if (!base) return;
  if (const auto* rect = base->gameObject()->GetComponent<engine::UIRect>()) maxRadius = rect->size.x * 0.5f;
  const engine::Vec3 rest = base->Position();
  moveBackPos = {rest.x, rest.y};
}

void GestureController::Update() {
  horizontal = transform()->localPosition().x;
  vertical = transform()->localPosition().y;
}

void GestureController::MoveKnob(engine::Vec2 centre, engine::Vec2 p) {
  const engine::Vec2 k = KnobPosition(centre, p, maxRadius);
  transform()->SetPosition({k.x, k.y, 0});
}

void GestureController::Recentre(engine::Vec2 from) {
  transform()->SetPosition({from.x, from.y, 0});
  // The local reset decides the final place, so the next Update reads zero on both axes.
  transform()->SetLocalPosition({});
}

void GestureController::OnDrag(engine::Vec2 p) {
  downType = DownType::Move;
  MoveKnob(moveBackPos, p);
}

void GestureController::OnEndDrag(engine::Vec2) {
  downType = DownType::Up;
  Recentre(moveBackPos);
}

void GestureController::OnPointerDown(engine::Vec2) { downType = DownType::Down; }

void GestureController::OnPointerUp(engine::Vec2) { downType = DownType::Up; }
