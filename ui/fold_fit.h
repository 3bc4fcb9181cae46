// FoldFit: a centred panel whose height follows a folding list inside it (the settings
// panel's languages): as tall as its closed content while the list is shut, as tall as
// the open list needs while it is open, in step with the list's opening animation.
// The panel's children are laid out for the open height and hang from its top edge,
// so nothing moves but the bottom.
#pragma once

#include <utility>
#include <vector>

#include "engine/object.h"

class FoldFit : public engine::Component {
 public:
  engine::Transform* list = nullptr;       // the folding list: vertical scale 0 shut, 1 open
  float closedHeight = 0, openHeight = 0;  // of the panel (its UIRect)

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<std::pair<engine::Transform*, float>> openY_;  // each child's height in the open layout
};
