// The road of one sunflower on the real Scene1, played through the joystick from a
// fresh save: buy the first spots, pick, stock, settle, collect, then relaunch.
#include <gtest/gtest.h>

#include "areas/build_area.h"
#include "e2e/scene1_game.h"
#include "store/rack.h"

namespace {

using e2e::Scene1Game;

engine::GameObject* Pad(Area* area, int num) {
  engine::Transform* t = area->gameObject()->transform.Find("Model/AreaGround" + std::to_string(num));
  return t ? t->gameObject() : nullptr;
}

// Walks to the field's pad, waits for a full hand, carries it to the rack's pad.
int FetchAndStock(Scene1Game& g, Area* field, Rack* rack) {
  g.WalkTo(Pad(field, 0));
  PlayerController* player = g.player();
  EXPECT_TRUE(g.StepUntil([&] { return player->handItemList.size() >= static_cast<size_t>(player->maxItemCount); }, 12))
      << "the field did not fill the hand";
  const int picked = static_cast<int>(player->handItemList.size());
  for (const Item* item : player->handItemList) EXPECT_EQ(item->itemType, ItemType::Sunflower);
  g.WalkTo(Pad(rack, 0));
  EXPECT_TRUE(rack->isPlayerStay) << "the player is not on the rack's pad";
  g.Step(0.4f);
  return picked;
}

TEST(SunflowerRoad, JoystickPlayEarnsThePriceOfEverySunflowerSoldAndARelaunchKeepsTheShop) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  auto* rack = g.Find<Rack>("SunflowerRack0");
  auto* field = g.Find<Area>("SunflowerField0");
  ASSERT_TRUE(counter && rack && field);
  ASSERT_EQ(g.wallet()->moneyCount, 10);

  // The first offers cost 3 + 3 + 4: the starting wallet pays for all of them.
  for (Area* area : {static_cast<Area*>(counter), static_cast<Area*>(rack), field}) {
    const std::string key = area->gameObject()->name;
    ASSERT_EQ(area->areaData.areaState, AreaState::Wait) << key << " is not offered";
    g.WalkTo(area->buildArea->gameObject());
    ASSERT_TRUE(g.StepUntil([&] { return area->areaData.areaState == AreaState::Build; }, 10)) << key;
    auto saved = Scene1Game::SavedArea(key);
    ASSERT_TRUE(saved.has_value()) << key;
    EXPECT_EQ(saved->areaState, AreaState::Build) << key;
    EXPECT_EQ(saved->needMoney, 0) << key;
  }
  g.Step(0.5f);
  EXPECT_EQ(g.wallet()->moneyCount, 0);
  EXPECT_EQ(Scene1Game::SavedMoney(), 0);

  e2e::SaleWatch sales(counter);
  g.onFrame = [&] { sales.Observe(); };

  int picked = 0;
  for (int trip = 0; trip < 3; ++trip) picked += FetchAndStock(g, field, rack);
  EXPECT_EQ(picked, 3 * g.player()->maxItemCount);  // three full hands
  EXPECT_EQ(Scene1Game::SavedArea("SunflowerRack0")->getCount, static_cast<int>(rack->stack.size()));

  // Customers take the sunflowers and queue; the player settles until the queue is done.
  g.WalkTo(Pad(counter, 0));
  ASSERT_TRUE(counter->isPlayerSettleStay) << "the player is not on the settle pad";
  ASSERT_TRUE(g.StepUntil(
      [&] { return sales.sales >= 3 && counter->customerSettleQueneList.empty() && !counter->isSettle; }, 150))
      << "sales ended: " << sales.sales;
  EXPECT_EQ(sales.sold.size(), 1u) << "only sunflowers are for sale";
  EXPECT_LE(sales.sold[ItemType::Sunflower], picked);
  ASSERT_GE(sales.paid, 5) << "too little for a bundle to collect";
  // The counter holds exactly the prices of the goods sold (half, rounded up, from angry customers).
  EXPECT_EQ(counter->totalMoneyCount, sales.paid);
  EXPECT_EQ(sales.mismatched, 0);
  EXPECT_EQ(Scene1Game::SavedArea("CheckoutCounter0")->getCount, sales.paid);

  g.WalkTo(Pad(counter, 1));
  g.Step(1);
  EXPECT_EQ(counter->totalMoneyCount, 0);
  EXPECT_TRUE(counter->moneyObjStack.empty());
  EXPECT_EQ(g.wallet()->moneyCount, sales.paid);
  EXPECT_EQ(Scene1Game::SavedMoney(), sales.paid);
  EXPECT_EQ(g.wallet()->showMoneyCount, sales.paid);

  // One more load and one more sale, left lying on the counter.
  const int paidBefore = sales.paid, salesBefore = sales.sales;
  FetchAndStock(g, field, rack);
  g.WalkTo(Pad(counter, 0));
  ASSERT_TRUE(g.StepUntil([&] { return sales.sales > salesBefore && !counter->isSettle; }, 120));
  // Off the settle pad; a sale that had just begun still runs to its end.
  g.WalkTo(Scene1Game::Description().playerPos);
  ASSERT_TRUE(g.StepUntil([&] { return !counter->isSettle; }, 10));
  const std::int32_t onCounter = counter->totalMoneyCount;
  EXPECT_EQ(onCounter, sales.paid - paidBefore);
  const std::int32_t wallet = g.wallet()->moneyCount;
  const int pile = static_cast<int>(rack->stack.size());
  g.onFrame = nullptr;

  g.Restart();
  g.Step(0.2f);
  counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  rack = g.Find<Rack>("SunflowerRack0");
  field = g.Find<Area>("SunflowerField0");
  for (Area* area : {static_cast<Area*>(counter), static_cast<Area*>(rack), field}) {
    const std::string key = area->gameObject()->name;
    EXPECT_EQ(area->areaData.areaState, AreaState::Build) << key;
    EXPECT_TRUE(area->areaObject->activeInHierarchy()) << key;
    BuildArea* pad = area->buildArea;
    EXPECT_TRUE(pad == nullptr || pad->isDestroyed() || !pad->gameObject()->activeInHierarchy()) << key;
  }
  ASSERT_EQ(static_cast<int>(rack->stack.size()), pile);
  for (int i = 0; i < pile; ++i)
    EXPECT_EQ(rack->stack[static_cast<size_t>(i)]->transform()->parent(), rack->pointArray[static_cast<size_t>(i)]);
  EXPECT_EQ(counter->totalMoneyCount, onCounter);
  EXPECT_EQ(static_cast<int>(counter->moneyObjStack.size()), onCounter / 5);
  EXPECT_EQ(g.wallet()->moneyCount, wallet);
}

}  // namespace
