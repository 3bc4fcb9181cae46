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

// Today's three daily tasks, catching a thief among them, as a previous run saved them.
void SaveTodaysTasks(const std::string& dataDir) {
  const TaskType kinds[] = {TaskType::Catch, TaskType::Money, TaskType::Customer};
  for (int i = 0; i < 3; ++i) {
    TaskData d;
    d.name = "TaskData" + std::to_string(i);
    d.taskType = kinds[i];
    d.requestCount = Task::RequestCountOf(kinds[i]);
    ASSERT_TRUE(engine::WriteFileAtomic(dataDir + "/" + d.name + ".SaveData", d.ToJson()));
  }
  engine::Prefs::Global().SetString("taskTime", e2e::StartDate().ToLocaleText());
}

std::vector<engine::GameObject*> Bundles(Scene1Game& g) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* m : g.scene().FindWithTag("Money"))
    if (!m->isDestroyed() && m->activeInHierarchy()) out.push_back(m);
  return out;
}

TEST(ThiefChase, TheNetCatchesTheRobberTheBundlesArePickedUpForFiveEachAndTheTaskCountsIt) {
  Scene1Game g;
  AreaData counterData;
  counterData.areaState = AreaState::Build;
  counterData.getCount = 30;  // six bundles on the counter
  engine::Prefs::Global().SetString("Scene1/CheckoutCounter0", counterData.ToJson());
  SaveTodaysTasks(g.dataDir());
  g.Load();
  g.CloseSelfOpeningPanels();

  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->moneyObjStack.size(), 6u);
  ASSERT_NE(Task::instance, nullptr);
  ASSERT_NE(Task::instance->catchData, nullptr) << "today's saved tasks were not read";
  ASSERT_EQ(Task::instance->catchData->curCount, 0);
  const std::int32_t walletBefore = g.wallet()->moneyCount;

  // The player waits a few steps from the counter, off its pads.
  g.WalkTo(counter->stealPoint->Position() + engine::Vec3{-2.5f, 0, 1.5f});

  CharacterManager::Instance()->SpawnThief();
  g.Frame();
  auto* thief = g.scene().FindObjectOfType<Thief>();
  ASSERT_NE(thief, nullptr);
  engine::WeakRef<Thief> robber(thief);
  ASSERT_TRUE(g.StepUntil([&] { return robber && robber->isSteal; }, 30)) << "the thief never reached the counter";
  EXPECT_EQ(thief->handItemList.size(), 6u);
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
  ASSERT_TRUE(g.StepUntil([&] { return !robber && Bundles(g).size() == 6; }, 5)) << "the bundles did not scatter";
  g.Step(1.5f);
  EXPECT_FALSE(g.player()->isCatch);
  for (int round = 0; round < 6 && !Bundles(g).empty(); ++round) {
    std::vector<engine::GameObject*> left = Bundles(g);
    const engine::Vec3 at = g.playerPos();
    engine::GameObject* next = *std::min_element(left.begin(), left.end(), [&](auto* a, auto* b) {
      return e2e::FlatDistance(a->transform.Position(), at) < e2e::FlatDistance(b->transform.Position(), at);
    });
    const std::size_t before = left.size();
    g.WalkPath(g.Route(next->transform.Position(), {next, counter->gameObject()}), 0.3f);
    // The last steps straight at it: it may lie against a wall.
    const engine::Vec3 spot = next->transform.Position();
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
  EXPECT_EQ(g.wallet()->moneyCount, walletBefore + 30);
  EXPECT_EQ(Scene1Game::SavedMoney(), walletBefore + 30);
}

}  // namespace
