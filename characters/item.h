// Item: the component on every carried good (and on a stolen money bundle).
#pragma once

#include "core/enums.h"
#include "engine/object.h"

class Item : public engine::Component {
 public:
  ItemType itemType = ItemType::Sunflower;
};
