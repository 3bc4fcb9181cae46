#include "staff/thief_arrow.h"

#include "engine/scene.h"
#include "ui/edge_arrow.h"

namespace {
constexpr float kThiefMiddle = 1.0f;  // the edge arrow aims at the thief's middle, not his feet
}  // namespace

void ThiefArrow::Start() {
  // Become known as the single instance before hiding: a hidden object is not found.
  // (Not in Awake: that may run inside Instance() itself.)
  Instance();
  HideThiefArrow();
}

void ThiefArrow::LateUpdate() {
  engine::GameObject* thief = thief_.Get();
  const bool chasing = thiefTrans && thief && !thief->isDestroyed();
  PlaceEdgeArrow(*scene(), edgeArrow, chasing,
                 chasing ? thiefTrans->Position() + engine::Vec3{0, kThiefMiddle, 0} : engine::Vec3{});
  if (!chasing) return;
  transform()->LookAt(thiefTrans->Position(), engine::Vec3::Up());
}

void ThiefArrow::ShowThiefArrow(engine::Transform* trans) {
  thiefTrans = trans;
  thief_.Reset(trans ? trans->gameObject() : nullptr);
  gameObject()->SetActive(true);
}

void ThiefArrow::HideThiefArrow() {
  thiefTrans = nullptr;
  thief_.Reset();
  if (edgeArrow) edgeArrow->SetActive(false);
  gameObject()->SetActive(false);
}
