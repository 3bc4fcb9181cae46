#include "ui/guide_pointer.h"

#include <cmath>

#include "areas/area.h"
#include "engine/scene.h"
#include "ui/novice.h"

namespace {
constexpr int kStepArrow = 100;
constexpr float kBobHeight = 0.35f;  // how far the arrows bob, in world units
}  // namespace

int GuidePointer::ShownMarker() const {
  const Novice* novice = Novice::InstanceIfExists();
  if (!novice || novice->gameObject()->isDestroyed()) return -1;
  for (std::size_t i = 0; i < firstSpots.size(); ++i)
    if (firstSpots[i] && firstSpots[i]->areaData.areaState != AreaState::Build) return static_cast<int>(i);
  // Steps 0 and 1: the field; 2: the rack; 3 and 4: the counter.
  const int step = novice->processNum;
  const int arrow = step <= 1 ? 0 : step == 2 ? 1 : 2;
  return kStepArrow + arrow;
}

void GuidePointer::LateUpdate() {
  Novice* novice = Novice::InstanceIfExists();
  if (!novice || novice->gameObject()->isDestroyed()) {
    for (engine::GameObject* arrow : buyArrows)
      if (arrow) scene()->Destroy(arrow);
    scene()->Destroy(gameObject());
    return;
  }
  const int shown = ShownMarker();
  const float bob = kBobHeight * 0.5f * (1.0f + std::sin(static_cast<float>(scene()->time.unscaledTime) * 5.0f));
  auto show = [bob](engine::GameObject* marker, bool on) {
    if (!marker) return;
    if (marker->activeSelf() != on) marker->SetActive(on);
    if (!on) return;
    if (engine::Transform* pointer = marker->transform.Find("Pointer/Bob")) {
      engine::Vec3 p = pointer->localPosition();
      p.y = bob;
      pointer->SetLocalPosition(p);
    }
  };
  for (std::size_t i = 0; i < buyArrows.size(); ++i) show(buyArrows[i], shown == static_cast<int>(i));
  for (std::size_t i = 0; i < novice->arrows.size(); ++i)
    show(novice->arrows[i], shown == kStepArrow + static_cast<int>(i));
}
