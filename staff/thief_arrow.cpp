#include "staff/thief_arrow.h"

void ThiefArrow::Start() {
  // Become known as the single instance before hiding: a hidden object is not found.
  // (Not in Awake: that may run inside Instance() itself.)
  Instance();
  HideThiefArrow();
}

void ThiefArrow::LateUpdate() {
  engine::GameObject* thief = thief_.Get();
  if (!thiefTrans || !thief || thief->isDestroyed()) return;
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
  gameObject()->SetActive(false);
}
