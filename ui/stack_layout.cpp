/*
 * Restacks the children from y = 0 downwards; hidden or destroyed ones take no slot, so the rest
 * close up.
 */
#include "ui/stack_layout.h"

#include "engine/scene.h"

void StackLayout::LateUpdate() {
  if (!scene()->ui.seen) return;
  float y = 0;
  for (engine::Transform* child : transform()->children()) {
    if (!child->gameObject()->activeSelf() || child->gameObject()->isDestroyed()) continue;
    engine::Vec3 p = child->localPosition();
    p.x = 0;
    p.y = y;
    child->SetLocalPosition(p);
    y -= step;
  }
}
