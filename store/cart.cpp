#include "store/cart.h"

#include "engine/scene.h"

void Cart::Start() { transform()->SetParent(nullptr, true); }

void Cart::FixedUpdate() {
  // The cart is only looked at: it carries nothing and nothing meets it, so where
  // nothing is drawn it stays where it was left.
  if (!tarTrans || !scene()->drawn()) return;
  engine::Transform* t = transform();
  const float keep = engine::Clamp01(followSpeed_ * scene()->time.fixedDeltaTime);
  const engine::Vec3 target = tarTrans->Position();
  t->SetPosition(target + (t->Position() - target) * keep);
  if (!customerTrans) return;
  const engine::Vec3 toCustomer = customerTrans->Position() - t->Position();
  if (toCustomer.SqrLength() < 1e-10f) return;
  const engine::Quat from = t->Rotation();
  if (!engine::Same(from, turn_.from) || !engine::Same(toCustomer, turn_.toCustomer) || !engine::Same(keep, turn_.keep))
    turn_ = {from, engine::Quat::Slerp(from, engine::Quat::LookRotation(toCustomer), keep), toCustomer, keep};
  t->SetRotation(turn_.result);
}
