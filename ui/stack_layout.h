// StackLayout: places the shown children of its object in one column, top down, a
// fixed step apart, so buttons that come and go (the event buttons) never overlap.
// Used by the scene builder on the event strip.
#pragma once

#include "engine/object.h"

class StackLayout : public engine::Component {
 public:
  float step = 160;  // reference units between the centres of two children

  void LateUpdate() override;
};
