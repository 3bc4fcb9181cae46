#include "app/autoplay/finger.h"

#include "characters/gesture_controller.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace autoplay {

void Finger::Steer(engine::Vec3 direction) {
  direction.y = 0;
  const float length = direction.Length();
  if (length < 1e-4f) return;
  // The player walks along the stick's direction turned by -30 degrees about up, so
  // the finger drags along the wanted direction turned back by +30 degrees; screen
  // (x, y) is the stick's (horizontal, vertical).
  const engine::Vec3 stick = engine::Quat::Euler(0, 30, 0) * (direction * (1.0f / length));
  const GestureController* knob = GestureController::InstanceIfExists();
  if (!holding_ || !knob || knob->downType == DownType::Up) {
    // A camera shot or a panel stopped the stick: lift and press again.
    if (holding_) scene_.ui.PointerUp(lastDrag_);
    scene_.ui.PointerDown(kStickCentre);
    holding_ = true;
  }
  lastDrag_ = {kStickCentre.x + stick.x * kStickDrag, kStickCentre.y + stick.z * kStickDrag};
  scene_.ui.PointerMove(lastDrag_);
}

void Finger::Release() {
  if (!holding_) return;
  scene_.ui.PointerUp(lastDrag_);
  holding_ = false;
}

bool Finger::Centre(const engine::GameObject* button, engine::Vec2& at) const {
  if (!button || button->isDestroyed() || !button->activeInHierarchy()) return false;
  const auto* rect = button->GetComponent<engine::UIRect>();
  if (!rect) return false;
  engine::Vec2 mn, mx;
  rect->ScreenRect(mn, mx);
  // A panel still growing from scale 0 is not there yet.
  if (mx.x - mn.x < 4 || mx.y - mn.y < 4) return false;
  at = {(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
  return true;
}

bool Finger::CanTap(const engine::GameObject* button) const {
  engine::Vec2 at;
  if (!Centre(button, at)) return false;
  // A greyed-out button (waiting for an ad, say) does nothing when tapped.
  if (const auto* b = button->GetComponent<engine::Button>(); b && !b->interactable) return false;
  const engine::GameObject* hit = scene_.ui.HitTest(at);
  return hit && hit->transform.IsChildOf(&button->transform);
}

bool Finger::Tap(const engine::GameObject* button) {
  engine::Vec2 at;
  if (!Centre(button, at) || !CanTap(button)) return false;
  Release();
  scene_.ui.PointerDown(at);
  scene_.ui.PointerUp(at);
  return true;
}

}  // namespace autoplay
