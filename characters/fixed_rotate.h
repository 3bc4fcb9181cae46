// FixedRotate: a label that keeps the world rotation Common::cameraRotate, so it
// always faces the camera.
#pragma once

#include "engine/object.h"

class FixedRotate : public engine::Component {
 public:
  void LateUpdate() override;
};
