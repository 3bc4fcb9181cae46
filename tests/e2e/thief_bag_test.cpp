// A thief on the real Scene1 carries a small bag: robbing a full counter it takes
// what the bag holds, the rest of the pile stays on the counter (and in the save),
// and the player still collects every coin of it after the thief has got away.
#include <gtest/gtest.h>

#include "e2e/scene1_game.h"
#include "staff/thief.h"

namespace {

using e2e::Scene1Game;

TEST(ThiefBag, ARobberyTakesOnlyWhatTheBagHoldsAndTheRestIsCollected) {
  Scene1Game g;
  Scene1Game::SaveCounterHolding(238);  // 47 bundles and 3 of change
  g.Load();
  g.CloseSelfOpeningPanels();

  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->moneyObjStack.size(), 47u);
  const std::int32_t walletBefore = g.wallet()->moneyCount;

  Thief* thief = g.SendThiefToRob();
  ASSERT_NE(thief, nullptr);
  engine::WeakRef<Thief> robber(thief);
  const std::int32_t bag = thief->maxItemCount;
  ASSERT_GT(bag, 0) << "a thief who can carry nothing is no thief";
  ASSERT_LT(bag, 47) << "the bag holds a whole counter's pile";

  const std::int32_t left = 238 - bag * CheckoutCounter::kMoneyPerBundle;
  EXPECT_EQ(static_cast<std::int32_t>(thief->handItemList.size()), bag);
  EXPECT_EQ(static_cast<std::int32_t>(counter->moneyObjStack.size()), 47 - bag);
  EXPECT_EQ(counter->totalMoneyCount, left);
  EXPECT_EQ(Scene1Game::SavedArea("CheckoutCounter0")->getCount, left);

  // Nobody chases it: it gets away with its bag and no more.
  ASSERT_TRUE(g.StepUntil([&] { return !robber; }, 30)) << "the thief never reached the escape";
  g.Step(0.5f);
  EXPECT_EQ(counter->totalMoneyCount, left);
  EXPECT_EQ(static_cast<std::int32_t>(counter->moneyObjStack.size()), 47 - bag);
  EXPECT_FALSE(g.player()->isCatch) << "catch mode outlived the thief";

  // What it left is the player's: every coin of it, change included.
  g.WalkTo(counter->gameObject()->transform.Find("Model/AreaGround1")->gameObject());
  g.Step(0.5f);
  EXPECT_TRUE(counter->moneyObjStack.empty()) << "the money pad left bundles on the counter";
  EXPECT_EQ(counter->totalMoneyCount, 0);
  EXPECT_EQ(g.wallet()->moneyCount, walletBefore + left);
  EXPECT_EQ(Scene1Game::SavedMoney(), walletBefore + left);
}

}  // namespace
