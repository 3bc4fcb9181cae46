// Cart: a customer's shopping cart. Detaches into the world when it starts and, every
// fixed step, trails the follow point on its customer and turns towards the customer.
#pragma once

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
};
