#include "app/gamepad_stick.h"

#include "characters/gesture_base_controller.h"
#include "core/main_manager.h"

namespace {

// Where the press goes down when the knob has not told its resting place.
constexpr engine::Vec2 kFallbackAnchor{540, 400};

}  // namespace

void GamepadStick::Update(engine::Vec2 tilt, bool pointerBusy) {
  GestureBaseController* base = GestureBaseController::InstanceIfExists();
  // A camera shot switches the touch area off and an open panel owns the screen: the
  // stick walks only where a finger could.
  const bool usable = base && base->gameObject()->activeInHierarchy() && MainManager::curUIPanel == UIPanel::Main;
  if (pointerBusy) {
    held_ = false;  // the mouse or finger took the joystick over
    return;
  }
  if (!usable || tilt.Length() <= 0) {
    if (held_ && base) {
      base->OnEndDrag(anchor_);
      base->OnPointerUp(anchor_);
    }
    held_ = false;
    return;
  }
  if (!held_) {
    anchor_ = base->drag && base->drag->moveBackPos.Length() > 0 ? base->drag->moveBackPos : kFallbackAnchor;
    base->OnPointerDown(anchor_);
    held_ = true;
  }
  const float radius = base->drag ? base->drag->maxRadius : 100.0f;
  base->OnDrag(anchor_ + tilt * radius);
}
