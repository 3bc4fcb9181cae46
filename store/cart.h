// Cart: a customer's shopping cart. Detaches into the world when it starts and, every
// fixed step of a drawn scene, trails the follow point on its customer and turns towards it.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

class Cart : public engine::Component {
 public:
  engine::Transform* customerTrans = nullptr;
  engine::Transform* tarTrans = nullptr;  // the point on the customer the cart follows

  void Start() override;
  void FixedUpdate() override;

  float followSpeed() const { return followSpeed_; }

 private:
  float followSpeed_ = 47.5f;  // fixed, not template data
  // The last turn worked out: a cart standing still next to its customer asks for the
  // same one every step.
  struct Turn {
    engine::Quat from, result;
    engine::Vec3 toCustomer;
    float keep = -1;
  } turn_;
};
