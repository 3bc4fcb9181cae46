// ItemGrid: an icon-and-count cell for a good (customer bubbles, lists).
#pragma once

#include <cstdint>

#include "core/enums.h"
#include "engine/ui.h"

class ItemGrid : public engine::Component {
 public:
  std::int32_t num = 0;  // the cell's number (scene data)
  engine::Image* itemImg = nullptr;
  engine::Text* itemCountText = nullptr;

  // Shows the cell with the good's icon and `count` in decimal.
  void UpdateGrid(ItemType itemType, std::int32_t count);
  void Hide();
};
