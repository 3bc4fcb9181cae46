#include "store/item_box.h"

#include "engine/scene.h"

void ItemBox::FixedUpdate() {
  if (!tarTrans) return;
  engine::Transform* t = transform();
  const float keep = engine::Clamp01(followSpeed_ * scene()->time.fixedDeltaTime);
  const engine::Vec3 target = tarTrans->Position();
  t->SetPosition(target + (t->Position() - target) * keep);
  t->SetRotation(engine::Quat::Slerp(tarTrans->Rotation(), t->Rotation(), keep));
}

void ItemBox::BoxOpen() {
  if (animator) animator->SetTrigger("Open");
}

void ItemBox::BoxClose() {
  if (animator) animator->SetTrigger("Close");
}

void ItemBox::BoxFly() {
  if (animator) animator->SetTrigger("Fly");
}
