#include "ui/fold_fit.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui.h"

void FoldFit::Start() {
  for (engine::Transform* child : transform()->children()) openY_.emplace_back(child, child->localPosition().y);
}

void FoldFit::LateUpdate() {
  if (!scene()->ui.seen) return;
  auto* rect = gameObject()->GetComponent<engine::UIRect>();
  if (!rect || !list) return;
  const float open = std::clamp(list->localScale().y, 0.0f, 1.0f);
  const float height = closedHeight + (openHeight - closedHeight) * open;
  rect->size.y = height;
  // Each child keeps its distance from the top edge.
  const float shift = (height - openHeight) / 2;
  for (auto& [child, y] : openY_) {
    // Most frames every child already stands where it should: no call for those.
    const float want = y + shift;
    if (engine::Same(child->localPosition().y, want)) continue;
    engine::Vec3 p = child->localPosition();
    p.y = want;
    child->SetLocalPosition(p);
  }
}
