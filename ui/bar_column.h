// BarColumn: keeps the shown buttons of a side bar in one column without holes: each
// frame the buttons that are shown take the places from the top down, a fixed step
// apart, in their order on the bar, so a button that goes (Quests when the quest line
// is done, Sign In after the calendar's last day) lets those under it move up.
// Used by the scene builder on the left bar.
#pragma once

#include <vector>

#include "engine/object.h"

class BarColumn : public engine::Component {
 public:
  std::vector<engine::Transform*> buttons;  // top first
  float top = 1660;                         // the first place's centre, in the bar's units
  float step = 170;                         // between two places' centres

  void LateUpdate() override;
  // Fills `buttons` with the bar's children, top first, as they were placed.
  void TakeChildrenByHeight();
};
