#include "ui/stack_layout.h"

void StackLayout::LateUpdate() {
  float y = 0;
  for (engine::Transform* child : transform()->children()) {
    if (!child->gameObject()->activeSelf() || child->gameObject()->isDestroyed()) continue;
    child->localPosition.x = 0;
    child->localPosition.y = y;
    y -= step;
  }
}
