// GuidePointer: shows the first-time guide's markers from the first second. While one
// of the first spots (field, rack, counter) is still to buy, a marker stands on its
// purchase pad; then the guide's own arrows take over, one per step (the field while
// the first sunflower grows and is picked, the rack, then the counter's settle pad
// while the first customer walks there and pays). Ends with the guide.
#pragma once

#include <vector>

#include "engine/object.h"

class Area;

class GuidePointer : public engine::Component {
 public:
  std::vector<Area*> firstSpots;               // bought in this order
  std::vector<engine::GameObject*> buyArrows;  // one per first spot, on its purchase pad

  void LateUpdate() override;

  // The marker that should show now: a buy arrow (0..), a step arrow (100 + index), or -1.
  int ShownMarker() const;
};
