// RtlLayout: lays the screen interface out right to left while the language reads
// that way (Arabic): the side bars swap sides, rows run from the right and bars fill
// from the right. Sets the mirrored flag of its canvases every frame from the
// current language, so a language switch shows at once. Built with the HUD.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui.h"

class RtlLayout : public engine::Component {
 public:
  std::vector<engine::Canvas*> canvases;  // the canvases that follow the reading direction

  void LateUpdate() override;
  static bool IsRightToLeft();  // the current language reads right to left
};
