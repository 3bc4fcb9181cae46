// A thief on the real Scene1: it robs the counter, the player chases it with the
// joystick, the net catches it, the bundles scatter and are picked up, and the daily
// task of catching a thief counts the catch.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/scene1_game.h"
#include "engine/files.h"
#include "progression/task.h"
#include "staff/thief.h"
#include "store/character_manager.h"

namespace {

using e2e::Scene1Game;

std::vector<engine::GameObject*> Bundles(Scene1Game& g) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* m : g.scene().FindWithTag("Money"))
    if (!m->isDestroyed() && m->activeInHierarchy()) out.push_back(m);
  return out;
}

TEST(ThiefChase, TheNetCatchesTheRobberTheBundlesArePickedUpForFiveEachAndTheTaskCountsIt) {
  Scene1Game g;
  Scene1Game::SaveCounterHolding(20);  // four bundles on the counter: a thief's bagful
  e2e::SaveTodaysTasks(g.dataDir(), {TaskType::Catch, TaskType::Money, TaskType::Customer});
  g.Load();
  g.CloseSelfOpeningPanels();

  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->moneyObjStack.size(), 4u);
  ASSERT_NE(Task::instance, nullptr);
  ASSERT_NE(Task::instance->catchData, nullptr) << "today's saved tasks were not read";
  ASSERT_EQ(Task::instance->catchData->curCount, 0);
  const std::int32_t walletBefore = g.wallet()->moneyCount;

  // The player waits a few steps from the counter, off its pads.
  g.WalkTo(counter->stealPoint->Position() + engine::Vec3{-2.5f, 0, 1.5f});

  Thief* thief = g.SendThiefToRob();
  ASSERT_NE(thief, nullptr);
  engine::WeakRef<Thief> robber(thief);
  EXPECT_EQ(thief->handItemList.size(), 4u);
  EXPECT_EQ(counter->totalMoneyCount, 0);
  EXPECT_EQ(Scene1Game::SavedArea("CheckoutCounter0")->getCount, 0);
  ASSERT_TRUE(g.StepUntil([&] { return g.player()->isCatch; }, 4)) << "no catch mode after the camera shot";

  // The chase: the stick points at the thief until the net has it.
  const bool caught = g.StepUntil(
      [&] {
        if (Task::instance->catchData->curCount > 0) return true;
        if (robber) g.Steer(robber->transform()->Position() - g.playerPos());
        return false;
      },
      30);
  g.Release();
  ASSERT_TRUE(caught) << "the thief got away";
  EXPECT_EQ(Task::instance->catchData->curCount, 1);
  TaskData onDisk;
  auto text = engine::ReadFile(g.dataDir() + "/TaskData0.SaveData");
  ASSERT_TRUE(text && TaskData::FromJson(*text, onDisk));
  EXPECT_EQ(onDisk.taskType, TaskType::Catch);
  EXPECT_EQ(onDisk.curCount, 1);

  // The loot scatters and becomes pick-ups once it has landed.
  ASSERT_TRUE(g.StepUntil([&] { return !robber && Bundles(g).size() == 4; }, 5)) << "the bundles did not scatter";
  g.Step(1.5f);
  EXPECT_FALSE(g.player()->isCatch);
  for (int round = 0; round < 6 && !Bundles(g).empty(); ++round) {
    std::vector<engine::GameObject*> left = Bundles(g);
    const engine::Vec3 at = g.playerPos();
    engine::GameObject* next = *std::min_element(left.begin(), left.end(), [&](auto* a, auto* b) {
      return e2e::FlatDistance(a->transform.Position(), at) < e2e::FlatDistance(b->transform.Position(), at);
    });
    const std::size_t before = left.size();
    // The bundle may be picked up (and freed) on the way; where it lay is kept.
    const engine::WeakRef<engine::GameObject> target(next);
    const engine::Vec3 lay = next->transform.Position();
    g.WalkPath(g.Route(lay, {next, counter->gameObject()}), 0.3f);
    // The last steps straight at it: it may lie against a wall.
    const engine::Vec3 spot = target ? target->transform.Position() : lay;
    const bool gone = g.StepUntil(
        [&] {
          if (Bundles(g).size() < before) return true;
          g.Steer(spot - g.playerPos());
          return false;
        },
        3);
    g.Release();
    ASSERT_TRUE(gone) << "the bundle at (" << spot.x << ", " << spot.z << ") could not be picked up";
  }
  g.Step(1);
  EXPECT_TRUE(Bundles(g).empty());
  EXPECT_EQ(g.wallet()->moneyCount, walletBefore + 20);
  EXPECT_EQ(Scene1Game::SavedMoney(), walletBefore + 20);
}

// Two thieves on the run at once: the first has robbed the counter and the player is
// chasing it when the second arrives. The counter is refilled by a sale in between.
class TwoThieves : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene1Game::SaveCounterHolding(20);
    g.Load();
    g.CloseSelfOpeningPanels();
    counter = g.Find<CheckoutCounter>("CheckoutCounter0");
    ASSERT_NE(counter, nullptr);
    // The player waits west of the counter, away from both thieves' ways.
    g.WalkTo(counter->stealPoint->Position() + engine::Vec3{-4.0f, 0, 1.5f});

    first = SpawnAt(nullptr);
    ASSERT_TRUE(first);
    ASSERT_TRUE(g.StepUntil([&] { return first && first->isSteal; }, 30)) << "the first thief never robbed";
    ASSERT_FALSE(first->handItemList.empty());
    // The second comes in by the same entrance as the first, so it arrives some
    // seconds after the first theft, when the chase is on.
    second = SpawnAt(&entrance);
    ASSERT_TRUE(second);
    // A sale puts 20 money back on the counter for the second thief.
    counter->curMoneyCount = 20;
    counter->CreatMoneyObj();
    ASSERT_EQ(counter->moneyObjStack.size(), 4u);
    ASSERT_TRUE(g.StepUntil([&] { return g.player()->isCatch; }, 4)) << "no catch mode after the camera shot";
  }

  // Spawns a thief as the timer does; at `at` when given, else it records where.
  engine::WeakRef<Thief> SpawnAt(const engine::Vec3* at) {
    CharacterManager::Instance()->SpawnThief();
    Thief* newest = nullptr;
    for (const auto& o : g.scene().objects())
      if (Thief* t = o->GetComponent<Thief>(); t && !o->isDestroyed() && t != first.Get()) newest = t;
    if (!newest) return {};
    if (at)
      newest->transform()->SetPosition(*at);
    else
      entrance = newest->transform()->Position();
    return engine::WeakRef<Thief>(newest);
  }

  // Puts the player where its shown net covers `thief`, as if it had run there.
  void NetOnto(const Thief& thief) {
    PlayerController* player = g.player();
    const engine::Vec3 netOffset = player->catchNet->transform.Position() - player->transform()->Position();
    player->transform()->SetPosition(thief.transform()->Position() - netOffset);
  }

  float DistanceToStealPoint(const Thief& thief) const {
    return engine::Vec3::Distance(thief.transform()->Position(), counter->stealPoint->Position());
  }

  Scene1Game g;
  CheckoutCounter* counter = nullptr;
  engine::WeakRef<Thief> first, second;
  engine::Vec3 entrance;
};

TEST_F(TwoThieves, CaughtWithinASecondOfItsTheftTheThiefStaysCaughtAndTheChaseEndsForGood) {
  ASSERT_TRUE(g.StepUntil([&] { return second && second->isSteal; }, 30)) << "the second thief never robbed";
  ASSERT_TRUE(first) << "the first thief got away before the second robbed";
  ASSERT_EQ(second->handItemList.size(), 4u);
  const double stolenAt = g.scene().time.time;

  // Within the second thief's first second after its theft, the net catches it and
  // then the first thief.
  g.Step(0.2f);
  NetOnto(*second.Get());
  ASSERT_TRUE(g.StepUntil([&] { return !second || second->pathMover->enabled() == false; }, 0.2f));
  ASSERT_TRUE(second);
  const engine::Vec3 caughtAt = second->transform()->Position();
  NetOnto(*first.Get());
  ASSERT_TRUE(g.StepUntil([&] { return !first || first->pathMover->enabled() == false; }, 0.2f))
      << "the net did not catch the first thief";

  // Past the second's escape timer (1 s after its theft) and before it drops the
  // loot (1 s after its catch): a caught thief does not run again.
  ASSERT_LT(g.scene().time.time - stolenAt, 0.5);
  g.StepUntil([&] { return g.scene().time.time - stolenAt > 1.15; }, 2);
  ASSERT_TRUE(second) << "the caught thief is gone before its drop";
  ASSERT_FALSE(second->handItemList.empty()) << "the caught thief dropped its loot already";
  EXPECT_LT(e2e::FlatDistance(second->transform()->Position(), caughtAt), 0.01f) << "the caught thief ran";

  // Past the end of the second's camera shot: both thieves are gone and the player
  // is out of catch mode, back on the pads.
  g.Step(2.0f);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(g.player()->isCatch) << "catch mode with no thief left";
  EXPECT_FALSE(g.player()->catchNet->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  // Pads count again: the counter's money pad collects what a sale leaves.
  counter->curMoneyCount = 10;
  counter->CreatMoneyObj();
  ASSERT_EQ(counter->moneyObjStack.size(), 2u);
  g.WalkTo(counter->gameObject()->transform.Find("Model/AreaGround1")->gameObject());
  g.Step(0.5f);
  EXPECT_TRUE(counter->moneyObjStack.empty()) << "the money pad ignored the player";
  EXPECT_EQ(counter->totalMoneyCount, 0);
}

TEST_F(TwoThieves, ThiefCaughtAsItReachesTheStealPointStealsNothing) {
  // The net lands on the second thief in the very step that brings it within reach
  // of the steal point.
  g.frameLength = 0.02f;  // one physics step a frame
  const float perFrame = second->pathMover->maxSpeed * g.frameLength;
  ASSERT_TRUE(g.StepUntil(
      [&] {
        const float d = DistanceToStealPoint(*second.Get());
        return d >= Thief::kReachDistance && d < Thief::kReachDistance + perFrame * 0.9f;
      },
      30))
      << "the second thief never came near the counter";
  ASSERT_FALSE(second->isSteal);
  NetOnto(*second.Get());
  g.Frame();
  ASSERT_FALSE(second->pathMover->enabled()) << "the net did not catch the thief in that step";
  ASSERT_LT(DistanceToStealPoint(*second.Get()), Thief::kReachDistance) << "the thief did not get within reach";

  g.Step(0.5f);
  EXPECT_FALSE(second && second->isSteal) << "a caught thief stole";
  EXPECT_EQ(counter->moneyObjStack.size(), 4u);
  EXPECT_EQ(counter->totalMoneyCount, 20);
  EXPECT_EQ(Scene1Game::SavedArea("CheckoutCounter0")->getCount, 20);
}

// The net catches the second thief at a moment around its camera shot and the first
// thief's escape (each delay a case), while the player is already chasing the first:
// once both are caught the player is never left in catch mode with nobody to chase.
class TwoThievesCaughtAfter : public TwoThieves, public ::testing::WithParamInterface<float> {};

TEST_P(TwoThievesCaughtAfter, TheirTheftTheChaseEndsAndThePadsCountAgain) {
  ASSERT_TRUE(g.StepUntil([&] { return second && second->isSteal; }, 30)) << "the second thief never robbed";
  ASSERT_TRUE(first) << "the first thief got away before the second robbed";
  const double stolenAt = g.scene().time.time;
  const float delay = GetParam();
  ASSERT_TRUE(g.StepUntil([&] { return g.scene().time.time - stolenAt >= delay; }, delay + 1));
  ASSERT_TRUE(second);
  NetOnto(*second.Get());
  ASSERT_TRUE(g.StepUntil([&] { return !second || !second->pathMover->enabled(); }, 0.2f))
      << "the net did not catch the second thief";
  if (first) {
    NetOnto(*first.Get());
    ASSERT_TRUE(g.StepUntil([&] { return !first || !first->pathMover->enabled(); }, 0.2f))
        << "the net did not catch the first thief";
  }
  // Past every camera shot and every drop.
  g.Step(CharacterManager::kThiefShotTime + 3.0f);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(g.player()->isCatch) << "catch mode with no thief left";
  EXPECT_FALSE(g.player()->catchNet->activeSelf());
  counter->curMoneyCount = 10;
  counter->CreatMoneyObj();
  g.WalkTo(counter->gameObject()->transform.Find("Model/AreaGround1")->gameObject());
  g.Step(0.5f);
  EXPECT_TRUE(counter->moneyObjStack.empty()) << "the money pad ignored the player";
}

INSTANTIATE_TEST_SUITE_P(Delays, TwoThievesCaughtAfter,
                         ::testing::Values(0.1f, 0.5f, 0.8f, 0.9f, 0.97f, 1.03f, 1.5f, 1.9f, 1.97f, 2.05f, 2.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return std::to_string(static_cast<int>(info.param * 100)) + "cs";
                         });

}  // namespace
