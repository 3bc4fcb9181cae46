/*
 * Stacks the active buttons from `top` downwards, following the order of the `buttons` list and
 * not their current heights; TakeChildrenByHeight fills that list from the children's placed
 * positions.
 */
#include "ui/bar_column.h"

#include <algorithm>

#include "engine/scene.h"

void BarColumn::LateUpdate() {
  if (!scene()->ui.seen) return;
  float y = top;
  for (engine::Transform* b : buttons) {
    // A skipped button uses up no place: with the first one hidden, the second stands at 1660
    // instead of 1490.
    if (!b->gameObject()->activeSelf() || b->gameObject()->isDestroyed()) continue;
    engine::Vec3 p = b->localPosition();
    if (p.y != y) {
      p.y = y;
      b->SetLocalPosition(p);
    }
    y -= step;
  }
}

void BarColumn::TakeChildrenByHeight() {
  buttons = transform()->children();
  std::stable_sort(buttons.begin(), buttons.end(), [](const engine::Transform* a, const engine::Transform* b) {
    return a->localPosition().y > b->localPosition().y;
  });
}
