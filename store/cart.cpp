#include "store/cart.h"

#include "engine/scene.h"

void Cart::Start() { transform()->SetParent(nullptr, true); }

void Cart::FixedUpdate() {
  if (!tarTrans) return;
  engine::Transform* t = transform();
  const float keep = engine::Clamp01(followSpeed_ * scene()->time.fixedDeltaTime);
  const engine::Vec3 target = tarTrans->Position();
  t->SetPosition(target + (t->Position() - target) * keep);
  if (!customerTrans) return;
  const engine::Vec3 toCustomer = customerTrans->Position() - t->Position();
  if (toCustomer.SqrLength() < 1e-10f) return;
  t->SetRotation(engine::Quat::Slerp(t->Rotation(), engine::Quat::LookRotation(toCustomer), keep));
}
