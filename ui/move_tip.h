// MoveTip: the "drag to move" hint; it removes itself the first time the player walks:
// a drag of the joystick (by finger, mouse or gamepad stick) or the walking keys.
#pragma once

#include "engine/object.h"

class MoveTip : public engine::Component {
 public:
  void Update() override;
};
