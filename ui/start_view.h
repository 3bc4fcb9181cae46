// StartView: on arriving in a shop, the player's camera frames the first of the shop's
// start spots still on offer together with the player, so that its pad and price are
// seen whole, clear of the side bars and the money counter (a spot beside the player
// would otherwise stand half under a bar). The camera leans just as far towards the
// spot as that needs (drawing back a little when leaning alone cannot show both), and
// eases back onto the player once the player first moves.
// Built by the scene builder beside the player's camera.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

class Area;
class Follow;

class StartView : public engine::Component {
 public:
  // How far (reference units) inside the screen's left and right edges, below its top
  // and above its bottom a framed spot's pad and price stand.
  static constexpr float kSideClear = 230, kTopClear = 200, kBottomClear = 320;
  static constexpr float kEaseRate = 5;  // per second, towards the framing wanted

  Follow* follow = nullptr;             // the player's camera
  engine::Transform* player = nullptr;  // whom it follows
  std::vector<Area*> startSpots;        // the shop's start spots, in the start-up list's order
  float fieldOfView = 40;               // the player's camera's, vertical, degrees

  void Start() override;
  void LateUpdate() override;

  // The shift of the camera now, and the one it eases towards.
  engine::Vec3 shift() const { return shift_; }
  engine::Vec3 wanted() const { return wanted_; }

 private:
  // The least shift of the camera (drawn back, then leaning towards `spot`) that shows
  // its pad and price whole with the player in sight; zero when none does.
  engine::Vec3 LeanTowards(const Area& spot) const;

  engine::Vec3 baseOffset_;  // the follow offset the shop's camera settings give
  engine::Vec3 startAt_;     // where the player stood on arrival
  engine::Vec3 shift_, wanted_;
  bool decided_ = false, released_ = false;
  float waited_ = 0;
};
