// BtnAni: the press bounce of a button (down to 0.9 and back in 0.1 s each, on
// unscaled time), keeping a horizontal mirroring.
#pragma once

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"

class BtnAni : public engine::Component, public engine::PointerHandler {
 public:
  engine::TweenHandle tween;  // the running press animation

  void OnPointerDown(engine::Vec2 position) override;
};
