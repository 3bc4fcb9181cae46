/*
 * Answers lookups by good or by rack area and keeps the list of unlocked goods. Lookups have a
 * fallback: a good without its own case gets the sunflower entry, and a missing place gets this
 * object's own transform, so a caller receives a position in either case. Unlocking a new good
 * also calls the customer spawner.
 */
#include "core/common.h"

#include "core/character_manager_link.h"
#include "engine/device.h"

// Built on the first call and shared afterwards. A good's entry can be passed to GetRackAreaTrans
// to find where its rack stands.
const std::map<ItemType, AreaType>& Common::rackAreaDic() {
  static const std::map<ItemType, AreaType> table = {
      {ItemType::Sunflower, AreaType::SunflowerRack}, {ItemType::SunflowerOil, AreaType::SunflowerOilRack},
      {ItemType::Honey, AreaType::HoneyRack},         {ItemType::Corn, AreaType::CornRack},
      {ItemType::CornFlour, AreaType::CornFlourRack}, {ItemType::Wool, AreaType::WoolRack},
      {ItemType::Bread, AreaType::BreadRack},         {ItemType::Milk, AreaType::MilkRack},
  };
  return table;
}

// Compares the screen's shape with 1080 x 1920 and never enlarges. 1080 x 2400 gives 864 / 1080 =
// 0.8; the wider 1536 x 2048 gives 1.33, cut to 1. A height of zero or less gives 1 and avoids the
// division.
float Common::ComputeUIScale(int w, int h) {
  if (h <= 0) return 1.0f;
  float x = static_cast<float>(w) * 1920.0f / static_cast<float>(h) / 1080.0f;
  return x <= 1.0f ? x : 1.0f;
}

void Common::Awake() { UIScale_S = ComputeUIScale(engine::Device::screenWidth(), engine::Device::screenHeight()); }

// Draws anew on each call, so a caller that needs to stay with one exit must keep the result.
engine::Transform* Common::endPoint() {
  if (endPointList.empty()) return transform();
  return endPointList[static_cast<std::size_t>(scene()->random.Range(0, static_cast<int>(endPointList.size())))];
}

engine::Transform* Common::GetRackAreaTrans(AreaType t) {
  engine::Transform* r = nullptr;
  switch (t) {
    case AreaType::SunflowerRack:
      r = sunflowerRackTrans;
      break;
    case AreaType::HoneyRack:
      r = honeyRackTrans;
      break;
    case AreaType::SunflowerOilRack:
      r = sunflowerOilRackTrans;
      break;
    case AreaType::CornRack:
      r = cornRackTrans;
      break;
    case AreaType::CornFlourRack:
      r = cornFlourRackTrans;
      break;
    case AreaType::WoolRack:
      r = woolRackTrans;
      break;
    case AreaType::BreadRack:
      r = breadRackTrans;
      break;
    case AreaType::MilkRack:
      r = milkRackTrans;
      break;
    default:
      break;
  }
  // Null here means either an area that is no rack or a rack whose spot was not set.
  return r ? r : transform();
}

// Static, so it can be asked with no Common in place; the fixed sunflower name is the answer then.
std::string Common::GetItemSprite(ItemType t) {
  Common* c = Instance();
  if (!c) return "icon_sunflower";
  switch (t) {
    case ItemType::Honey:
      return c->honeySprite;
    case ItemType::SunflowerOil:
      return c->sunflowerOilSprite;
    case ItemType::Corn:
      return c->cornSprite;
    case ItemType::CornFlour:
      return c->cornFlourSprite;
    case ItemType::Wool:
      return c->woolSprite;
    case ItemType::Bread:
      return c->breadSprite;
    case ItemType::Milk:
      return c->milkSprite;
    default:
      return c->sunflowerSprite;
  }
}

// Returns a reference to a member, valid only as long as this Common lives.
const engine::Prefab& Common::ItemTemplate(ItemType t) const {
  switch (t) {
    case ItemType::Honey:
      return honeyTemplate;
    case ItemType::SunflowerOil:
      return sunflowerOilTemplate;
    case ItemType::Corn:
      return cornTemplate;
    case ItemType::CornFlour:
      return cornFlourTemplate;
    case ItemType::Wool:
      return woolTemplate;
    case ItemType::Bread:
      return breadTemplate;
    case ItemType::Milk:
      return milkTemplate;
    default:
      return sunflowerTemplate;
  }
}

void Common::UnlockItem(ItemType itemType) {
  for (ItemType t : unlockItemTypeList)
    if (t == itemType) return;
  // Added before the call below, so the spawner already finds the good in the list. A repeated
  // unlock has returned above and does not call it.
  unlockItemTypeList.push_back(itemType);
  NotifyCustomerSpawner();
}

void Common::SpawnCustomer() { SpawnOneCustomer(this); }
