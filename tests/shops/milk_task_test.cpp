// The milk task: a daily task of its own for the dairy's good. It is drawn only in a
// shop that sells milk, counts every bottle paid for at a checkout counter and is
// claimed from the task panel like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/scene1_game.h"
#include "progression/task.h"
#include "progression/task_grid.h"
#include "store/checkout_counter.h"
#include "store/customer.h"

namespace {

using e2e::Scene1Game;

void SaveDairyBuiltAndStaffed() {
  Scene1Game::SaveShopBuilt("Scene2");
  Scene1Game::SaveAllStaffHired("Scene2");
}

TaskGrid* RowOf(const TaskData* d) {
  for (TaskGrid* grid : Task::instance->taskGrids)
    if (grid && grid->taskData == d && grid->gameObject()->activeInHierarchy()) return grid;
  return nullptr;
}

TEST(MilkTask, IsDrawnInTheDairyAndNeverInTheFirstShop) {
  std::set<TaskType> drawn[2];
  const char* const shops[] = {"Scene1", "Scene2"};
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    for (int shop = 0; shop < 2; ++shop) {
      Scene1Game game(seed);  // a fresh save: the day's tasks are drawn at the start
      game.LoadShop(shops[shop]);
      game.Step(0.1f);
      ASSERT_NE(Task::instance, nullptr);
      std::set<TaskType> today;
      for (const TaskData* d : Task::instance->taskDataList) today.insert(d->taskType);
      EXPECT_EQ(today.size(), 3u) << shops[shop] << ", seed " << seed;
      drawn[shop].insert(today.begin(), today.end());
    }
  }
  EXPECT_EQ(drawn[0].count(TaskType::Milk), 0u) << "the first shop sells no milk";
  EXPECT_EQ(drawn[0].size(), 6u);
  EXPECT_EQ(drawn[1].count(TaskType::Milk), 1u) << "twelve days in the dairy never drew the milk task";
}

TEST(MilkTask, EveryBottlePaidForInTheDairyCountsAndTheTaskIsClaimedFromThePanel) {
  Scene1Game game;
  SaveDairyBuiltAndStaffed();
  e2e::SaveTodaysTasks(game.dataDir(), {TaskType::Customer, TaskType::Milk, TaskType::Money});
  game.LoadShop("Scene2");
  game.CloseSelfOpeningPanels();
  ASSERT_NE(Task::instance, nullptr);
  const TaskData* milk = Task::instance->milkData;
  ASSERT_NE(milk, nullptr) << "today's milk task was not read";
  EXPECT_EQ(milk->requestCount, 30);

  // Each customer's bottles as it joins a checkout queue (its list is done then),
  // added up as it leaves the queue paid.
  CheckoutCounter* counters[] = {game.Find<CheckoutCounter>("CheckoutCounter0"),
                                 game.Find<CheckoutCounter>("CheckoutCounter1")};
  std::vector<std::pair<engine::WeakRef<Customer>, int>> queued;
  int sold = 0, sales = 0, frames = 0, off = 0;
  game.onFrame = [&] {
    std::vector<Customer*> now;
    for (CheckoutCounter* counter : counters)
      for (Customer* c : counter->customerSettleQueneList) now.push_back(c);
    for (auto it = queued.begin(); it != queued.end();) {
      Customer* c = it->first.Get();
      if (c && std::find(now.begin(), now.end(), c) != now.end()) {
        ++it;
        continue;
      }
      sold += it->second;
      ++sales;
      it = queued.erase(it);
    }
    for (Customer* c : now) {
      if (std::any_of(queued.begin(), queued.end(), [c](const auto& q) { return q.first.Get() == c; })) continue;
      const int bottles =
          static_cast<int>(std::count_if(c->handItemList.begin(), c->handItemList.end(),
                                         [](const Item* i) { return i && i->itemType == ItemType::Milk; }));
      queued.emplace_back(c, bottles);
    }
    ++frames;
    if (milk->curCount != std::min(sold, milk->requestCount)) ++off;
  };
  ASSERT_TRUE(game.StepUntil([&] { return milk->curCount >= milk->requestCount; }, 900))
      << "the dairy sold " << sold << " bottles, the task counts " << milk->curCount;
  game.onFrame = nullptr;
  EXPECT_EQ(off, 0) << "the task's count left the bottles sold in " << off << " of " << frames << " frames";
  EXPECT_GT(sales, 0);

  // The row names the task and pays 40 when claimed.
  game.Tap(game.FindAny("TaskBtn"));
  game.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  TaskGrid* row = RowOf(milk);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->taskContentText->termKey, "StrTaskMilk");
  EXPECT_EQ(row->taskProcessText->text, "30 / 30");
  ASSERT_TRUE(row->acquireBtn->activeInHierarchy());
  const std::int32_t before = engine::Prefs::Global().GetInt("Scene2/moneyCount");
  game.Tap(row->acquireBtn);
  game.Step(2.0f);
  EXPECT_TRUE(milk->isAcquired);
  EXPECT_GE(engine::Prefs::Global().GetInt("Scene2/moneyCount"), before + 40);
  EXPECT_NE(engine::ReadFile(game.dataDir() + "/TaskData1.SaveData")->find("\"taskType\":6"), std::string::npos);
}

}  // namespace
