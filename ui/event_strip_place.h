// EventStripPlace: lays out the popped-up event buttons and keeps them off what the
// player needs to see: the pads of spots on offer with their prices, the checkout
// counters' pads, the blind box's pad and any thief. The buttons stand in a column at
// the right edge; when that would cover such a thing they move to the lower left, then
// to a row along the bottom, and when every place would cover something they wait out
// of sight until one is clear again. Built by the scene builder next to the strip.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

class EventStripPlace : public engine::Component {
 public:
  // One button's extent about its centre (its plate) in reference units: the plate
  // above, the name below (room for two lines of it at the largest text size's least).
  static constexpr float kHalfWidth = 88, kTop = 60, kBottom = 138;

  engine::Transform* strip = nullptr;  // whose shown children are the event buttons

  struct Rect {
    engine::Vec2 min, max;
    bool Overlaps(const Rect& o) const {
      return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
  };

  void LateUpdate() override;

  // Where the `count` buttons stand in place `place` (0: right column, 1: lower left,
  // 2: bottom row), as centres in the strip's parent's units (unmirrored).
  static std::vector<engine::Vec2> Slots(int place, int count);
  static constexpr int kPlaces = 3;
  // The screen rectangles of what must stay in sight now (reference units, as drawn).
  std::vector<Rect> KeepClear() const;
  int place() const { return place_; }  // the place in use, or -1 while out of sight

 private:
  bool Clear(int place, int count, const std::vector<Rect>& keep) const;
  int place_ = 0;
};
