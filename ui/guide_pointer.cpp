#include "ui/guide_pointer.h"

#include <cmath>

#include "areas/area.h"
#include "characters/player_controller.h"
#include "core/data_manager.h"
#include "engine/scene.h"
#include "store/checkout_counter.h"
#include "store/rack.h"
#include "ui/edge_arrow.h"
#include "ui/novice.h"

namespace {
constexpr float kBobHeight = 0.35f;  // how far the arrows bob, in world units

bool Unbuilt(const std::vector<Area*>& spots, std::size_t i) {
  return i < spots.size() && spots[i] && spots[i]->areaData.areaState != AreaState::Build;
}
}  // namespace

int GuidePointer::ShownMarker() const {
  const Novice* novice = Novice::InstanceIfExists();
  if (!novice || novice->gameObject()->isDestroyed()) {
    if (!collecting_ || !counter) return -1;
    // A bill lies on the counter: take it. Until then: sell again, fetching more
    // sunflowers when the rack is empty and the hands too.
    if (!counter->moneyObjStack.empty()) return kCollect;
    const PlayerController* player = PlayerController::Instance;
    const bool carrying = player && !player->handItemList.empty();
    const bool stocked = rack && !rack->stack.empty();
    if (carrying && !stocked) return kLoopArrow + 1;
    if (!carrying && !stocked) return kLoopArrow + 0;
    return kLoopArrow + 2;
  }
  // Steps 0 and 1: the field (a sunflower grows, then is picked); 2: the rack;
  // 3 and 4: the counter. Each spot is bought first when it is not there yet.
  const int step = novice->processNum;
  const std::size_t spot = step <= 1 ? 0 : step == 2 ? 1 : 2;
  if (Unbuilt(firstSpots, spot)) return static_cast<int>(spot);
  return kStepArrow + static_cast<int>(spot);
}

engine::GameObject* GuidePointer::ShownObject() const {
  const int shown = ShownMarker();
  if (shown == kCollect) return collectArrow;
  if (shown >= kLoopArrow) {
    const auto i = static_cast<std::size_t>(shown - kLoopArrow);
    return i < loopArrows.size() ? loopArrows[i] : nullptr;
  }
  if (shown >= kStepArrow) {
    const Novice* novice = Novice::InstanceIfExists();
    const auto i = static_cast<std::size_t>(shown - kStepArrow);
    return novice && i < novice->arrows.size() ? novice->arrows[i] : nullptr;
  }
  if (shown >= 0 && static_cast<std::size_t>(shown) < buyArrows.size())
    return buyArrows[static_cast<std::size_t>(shown)];
  return nullptr;
}

void GuidePointer::Finish() {
  for (engine::GameObject* arrow : buyArrows)
    if (arrow) scene()->Destroy(arrow);
  if (collectArrow) scene()->Destroy(collectArrow);
  for (engine::GameObject* arrow : loopArrows)
    if (arrow) scene()->Destroy(arrow);
  if (edgeArrow) scene()->Destroy(edgeArrow);
  scene()->Destroy(gameObject());
}

void GuidePointer::LateUpdate() {
  Novice* novice = Novice::InstanceIfExists();
  const bool guideOn = novice && !novice->gameObject()->isDestroyed();
  if (guideOn) sawGuide_ = true;
  if (!guideOn) {
    // The first sale has just ended the guide: its takings are the last step.
    if (!sawGuide_ || !counter) return Finish();
    if (!collecting_) collectionsBefore_ = counter->collections;
    collecting_ = true;
    if (counter->collections > collectionsBefore_) return Finish();  // taken
  }
  const int shown = ShownMarker();
  // Calmer motion: the arrows stand still at the middle of their bob.
  const float bob = DataManager::isReduceMotion
                        ? kBobHeight * 0.5f
                        : kBobHeight * 0.5f * (1.0f + std::sin(static_cast<float>(scene()->time.unscaledTime) * 5.0f));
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
  if (guideOn)
    for (std::size_t i = 0; i < novice->arrows.size(); ++i)
      show(novice->arrows[i], shown == kStepArrow + static_cast<int>(i));
  show(collectArrow, shown == kCollect);
  for (std::size_t i = 0; i < loopArrows.size(); ++i) show(loopArrows[i], shown == kLoopArrow + static_cast<int>(i));
  PlaceEdgeArrow(ShownObject());
}

void GuidePointer::PlaceEdgeArrow(engine::GameObject* marker) {
  ::PlaceEdgeArrow(*scene(), edgeArrow, marker != nullptr, marker ? marker->transform.Position() : engine::Vec3{});
}
