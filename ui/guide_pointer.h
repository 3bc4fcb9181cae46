// GuidePointer: the first-time guide's markers, one step at a time from the first
// second: buy the field, pick its sunflowers, buy the rack and stock it, buy the
// counter and stand on its settle pad while the first customer pays, then take the
// money off the counter: until the takings make a bill there, the guide goes on
// round the first loop (pick, stock, serve) so the next sale adds to them. A first spot is bought when the step needs
// it, so the marker never leaves the step in hand for a pad elsewhere. When the marked spot is off screen, an arrow at
// the screen's edge points the way to it. Ends once the first takings are collected (or at once, when the guide was
// over before).
#pragma once

#include <vector>

#include "engine/object.h"
#include "ui/edge_arrow.h"

class Area;
class CheckoutCounter;
class Rack;

class GuidePointer : public engine::Component {
 public:
  static constexpr int kStepArrow = 100;  // ShownMarker: the guide's own arrows, 100 + index
  static constexpr int kCollect = 200;    // ShownMarker: the counter's money pad
  static constexpr int kLoopArrow = 300;  // ShownMarker: a loop arrow, 300 + index
  // How far inside the screen's edges the edge arrow's centre stands (ui/edge_arrow.h).
  static constexpr float kEdgeInsetX = kEdgeArrowInsetX, kEdgeInsetY = kEdgeArrowInsetY;

  std::vector<Area*> firstSpots;               // the field, the rack, the counter
  std::vector<engine::GameObject*> buyArrows;  // one per first spot, on its purchase pad
  CheckoutCounter* counter = nullptr;          // whose takings the last step collects
  engine::GameObject* collectArrow = nullptr;  // on the counter's money pad
  // After the first sale (the guide's own arrows are gone then): the field's pad, the
  // rack's pad and the counter's settle pad, for the loop until the first collection.
  std::vector<engine::GameObject*> loopArrows;
  Rack* rack = nullptr;                     // the first rack, whose stock the loop watches
  engine::GameObject* edgeArrow = nullptr;  // on the heads-up canvas; points to a marker off screen

  void LateUpdate() override;

  // The marker that should show now: a buy arrow (0..), a step arrow (kStepArrow +
  // index), the collect arrow (kCollect), or -1.
  int ShownMarker() const;
  // The marker object shown now, or null.
  engine::GameObject* ShownObject() const;

 private:
  void Finish();
  void PlaceEdgeArrow(engine::GameObject* marker);
  bool sawGuide_ = false;       // the guide ran in this session
  bool collecting_ = false;     // the first sale is over; its takings are still to be taken
  int collectionsBefore_ = -1;  // the counter's collections when the sale ended the guide
};
