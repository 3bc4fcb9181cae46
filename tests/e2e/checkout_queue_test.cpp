// Customers who vanish from a checkout queue on the real Scene1: the one paying and the
// one waiting first in line. The counter must go on selling to those behind them.
#include <gtest/gtest.h>

#include "e2e/scene1_game.h"

namespace {

using e2e::Scene1Game;

// A shop of one sunflower field, a well-stocked sunflower rack and the first counter.
void SaveSmallShop() {
  AreaData built;
  built.areaState = AreaState::Build;
  built.needMoney = 0;
  engine::Prefs::Global().SetString("Scene1/SunflowerField0", built.ToJson());
  engine::Prefs::Global().SetString("Scene1/CheckoutCounter0", built.ToJson());
  AreaData rack = built;
  rack.getCount = 40;
  engine::Prefs::Global().SetString("Scene1/SunflowerRack0", rack.ToJson());
}

class CheckoutQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveSmallShop();
    g.frameLength = 1.0f / 30;
    g.Load();
    g.CloseSelfOpeningPanels();
    counter = g.Find<CheckoutCounter>("CheckoutCounter0");
    ASSERT_NE(counter, nullptr);
    settlePad = counter->gameObject()->transform.Find("Model/AreaGround0")->gameObject();
    ASSERT_NE(settlePad, nullptr);
    watch = std::make_unique<e2e::SaleWatch>(counter);
    g.onFrame = [this] { watch->Observe(); };
  }
  // Steps until at least `n` customers stand in the queue, the first at the settle point.
  bool QueueOf(std::size_t n) {
    return g.StepUntil(
        [&] {
          const auto& q = counter->customerSettleQueneList;
          return q.size() >= n && q.front()->isReach;
        },
        240);
  }

  Scene1Game g;
  CheckoutCounter* counter = nullptr;
  engine::GameObject* settlePad = nullptr;
  std::unique_ptr<e2e::SaleWatch> watch;
};

TEST_F(CheckoutQueue, ABuyerThatVanishesWhilePayingEndsTheSaleAndTheNextOneIsServed) {
  ASSERT_TRUE(QueueOf(2)) << "two customers never queued";
  g.WalkTo(settlePad);
  ASSERT_TRUE(g.StepUntil([&] { return counter->isSettle; }, 5)) << "no sale started with the player on the pad";
  g.Step(1.0f);  // the box is open and the goods fly into it
  Customer* buyer = counter->customerSettleQueneList.front();
  Customer* next = counter->customerSettleQueneList[1];
  const engine::WeakRef<Customer> nextRef(next);
  const std::int32_t before = counter->totalMoneyCount;
  g.scene().Destroy(buyer->gameObject());
  g.Frame();

  EXPECT_FALSE(counter->isSettle) << "the sale of a buyer that is gone goes on for ever";
  ASSERT_TRUE(nextRef);
  ASSERT_FALSE(counter->customerSettleQueneList.empty());
  EXPECT_EQ(counter->customerSettleQueneList.front(), next);
  EXPECT_EQ(next->tarPoint, counter->settlePoint) << "the next customer did not move up";
  EXPECT_FALSE(counter->settleSlider->gameObject()->activeSelf());
  EXPECT_EQ(counter->itemBoxParent->children().size(), 0u) << "the unpaid box stays on the counter";
  EXPECT_EQ(counter->totalMoneyCount, before) << "an unpaid sale paid";

  // The player still stands on the settle pad: the next customer pays.
  const int salesBefore = watch->sales;
  ASSERT_TRUE(g.StepUntil([&] { return watch->sales > salesBefore; }, 30)) << "the counter stays blocked";
  EXPECT_GT(counter->totalMoneyCount, before);
}

TEST_F(CheckoutQueue, ACustomerThatVanishesFirstInLineLetsTheOthersMoveUp) {
  ASSERT_TRUE(QueueOf(3)) << "three customers never queued";
  ASSERT_FALSE(counter->isSettle) << "nobody sells: the player is away";
  Customer* second = counter->customerSettleQueneList[1];
  Customer* third = counter->customerSettleQueneList[2];
  g.scene().Destroy(counter->customerSettleQueneList.front()->gameObject());
  g.Frame();

  ASSERT_EQ(counter->customerSettleQueneList.size(), 2u);
  EXPECT_EQ(counter->customerSettleQueneList[0], second);
  EXPECT_EQ(second->tarPoint, counter->settlePoint);
  EXPECT_EQ(third->tarPoint, counter->quenePointArray[0]);
  ASSERT_TRUE(g.StepUntil([&] { return second->isReach; }, 10)) << "the second never reached the settle point";

  const int salesBefore = watch->sales;
  g.WalkTo(settlePad);
  ASSERT_TRUE(g.StepUntil([&] { return watch->sales > salesBefore; }, 30)) << "the counter stays blocked";
  EXPECT_EQ(watch->mismatched, 0);
}

TEST_F(CheckoutQueue, ACustomerRoutedWhileItsSpotWasBlockedWalksOnOnceTheGridChanges) {
  // The settle point's cell is blocked while the first customer is sent there (as while
  // an area grows beside it): the route ends at the nearest open cell, short of the spot.
  engine::GridGraph& grid = g.scene().navigation.graph;
  g.Step(0.5f);  // the start-up scan has run
  int x = 0, z = 0;
  ASSERT_TRUE(grid.WorldToCell(counter->settlePoint->Position(), x, z));
  grid.SetWalkable(x, z, false);
  ASSERT_TRUE(g.StepUntil(
      [&] {
        const auto& q = counter->customerSettleQueneList;
        return !q.empty() && q.front()->pathMover->reachedEndOfPath() && q.front()->tarPoint == counter->settlePoint;
      },
      240))
      << "nobody came to the counter";
  Customer* first = counter->customerSettleQueneList.front();
  g.Step(1.0f);
  ASSERT_FALSE(first->isReach) << "the customer reached a spot it could not be routed to";

  grid.SetWalkable(x, z, true);
  EXPECT_TRUE(g.StepUntil([&] { return first->isReach; }, 10)) << "the customer stands short of the spot for ever";
  const int salesBefore = watch->sales;
  g.WalkTo(settlePad);
  EXPECT_TRUE(g.StepUntil([&] { return watch->sales > salesBefore; }, 30)) << "the queue never moves";
}

}  // namespace
