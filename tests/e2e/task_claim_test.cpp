// A daily task claimed on the real Scene1 by taps stays claimed after a relaunch the
// same day: its row is gone, it cannot be claimed again, and the 40 money are kept.
#include <gtest/gtest.h>

#include "e2e/scene1_game.h"
#include "engine/files.h"
#include "progression/task.h"
#include "progression/task_grid.h"

namespace {

using e2e::Scene1Game;

TEST(TaskClaim, AClaimedTaskIsStillClaimedAfterARelaunch) {
  Scene1Game g;
  // Today's tasks as a previous run left them: the thief already caught.
  e2e::SaveTodaysTasks(g.dataDir(), {TaskType::Catch, TaskType::Money, TaskType::Customer}, {1, 0, 0});
  g.Load();
  g.CloseSelfOpeningPanels();

  const auto rowOf = [](const TaskData* d) -> TaskGrid* {
    for (TaskGrid* grid : Task::instance->taskGrids)
      if (grid && grid->taskData == d && grid->gameObject()->activeInHierarchy()) return grid;
    return nullptr;
  };
  ASSERT_NE(Task::instance, nullptr);
  ASSERT_NE(Task::instance->catchData, nullptr);
  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  TaskGrid* row = rowOf(Task::instance->catchData);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->acquireBtn->activeInHierarchy());
  const int before = g.wallet()->moneyCount;
  g.Tap(row->acquireBtn);
  g.Step(2.0f);
  EXPECT_EQ(g.wallet()->moneyCount, before + 40);
  if (MainManager::curUIPanel == UIPanel::Task) g.Tap(g.CloseButtonOfOpenPanel());
  g.Step(0.5f);

  g.Restart();
  g.CloseSelfOpeningPanels();
  ASSERT_NE(Task::instance->catchData, nullptr) << "the claimed task was drawn anew";
  EXPECT_TRUE(Task::instance->catchData->isAcquired) << "the claim was not kept";
  EXPECT_EQ(Task::instance->catchData->curCount, 1);
  EXPECT_EQ(g.wallet()->moneyCount, before + 40);
  EXPECT_EQ(Scene1Game::SavedMoney(), before + 40);
  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  EXPECT_EQ(rowOf(Task::instance->catchData), nullptr) << "a claimed task shows its row again";
}

}  // namespace
