// Follow: an object that rides along with a target at a fixed offset (the thief camera).
#pragma once

#include "engine/object.h"

class Follow : public engine::Component {
 public:
  engine::Transform* tarTrans = nullptr;
  engine::Vec3 followOffset;
  void LateUpdate() override;
};
