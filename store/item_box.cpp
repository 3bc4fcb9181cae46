#include "store/item_box.h"

#include "engine/scene.h"

void ItemBox::FixedUpdate() {
  // The packed box is only looked at (the goods in it are the customer's already), so
  // where nothing is drawn it does not trail its customer.
  if (!tarTrans || !scene()->drawn()) return;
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
