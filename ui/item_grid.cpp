/*
 * Fills a cell and turns its object on or off; a missing icon or text is skipped.
 */
#include "ui/item_grid.h"

#include <string>

#include "core/common.h"

void ItemGrid::UpdateGrid(ItemType itemType, std::int32_t count) {
  gameObject()->SetActive(true);
  if (itemImg) itemImg->sprite = Common::GetItemSprite(itemType);
  if (itemCountText) itemCountText->text = std::to_string(count);
}

void ItemGrid::Hide() { gameObject()->SetActive(false); }
