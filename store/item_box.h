// ItemBox: the packing box of a sale. Its animator plays "Open", "Close" and "Fly";
// once a sale ends it trails its customer's box point every fixed step of a drawn scene.
#pragma once

#include <vector>

#include "engine/animator.h"
#include "engine/object.h"

class ItemBox : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  std::vector<engine::Transform*> boxPointArray;  // one slot per packed item
  engine::Transform* tarTrans = nullptr;          // unset until the sale ends

  void FixedUpdate() override;
  void BoxOpen();
  void BoxClose();
  void BoxFly();

  float followSpeed() const { return followSpeed_; }

 private:
  float followSpeed_ = 47.5f;  // fixed, not template data
};
