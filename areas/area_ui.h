// AreaUI: the pop-up label over a field or machine showing how many goods wait in
// its input stock. Used by the converter fields and the machines.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"

class AreaUI : public engine::Component {
 public:
  engine::TweenHandle tween;  // its running pop
  engine::Text* pushItemText = nullptr;

  void Enter();  // pops to 1.2
  void Exit();   // back to 1
  void UpdatePushItemText(const std::string& str);
};
