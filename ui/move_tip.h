// MoveTip: the "drag to move" hint; it removes itself the first time the joystick
// reports a drag.
#pragma once

#include "engine/object.h"

class MoveTip : public engine::Component {
 public:
  void Update() override;
};
