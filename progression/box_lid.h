// BoxLid: the lid of one blind-box gift. When the box's animator gets "Open" the lid
// swings up and back over its rear edge and the prize inside glows up; "Idle" closes
// it again. With Reduce motion on, the lid is simply shown open. Built on each box by
// the scene builder; BlindBox fires the triggers.
#pragma once

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/tween.h"

class BoxLid : public engine::Component {
 public:
  static constexpr float kOpenAngle = 110;      // degrees the lid turns about its rear edge
  static constexpr float kOpenSeconds = 0.25f;  // unscaled: the game is paused while the box is open

  engine::Animator* animator = nullptr;  // the box's, whose triggers it follows
  engine::Transform* lid = nullptr;      // pivot on the rear top edge
  engine::Transform* prize = nullptr;    // the glow inside, grown while open

  void LateUpdate() override;
  bool isOpen() const { return open_; }

 private:
  void Pose(float share);  // 0: closed, 1: open
  int opens_ = 0, idles_ = 0;
  bool open_ = false;
  engine::TweenHandle tween_;
};
