// A daily task claimed on the real Scene1 by taps stays claimed after a relaunch the
// same day: its row is gone, it cannot be claimed again, and the 40 money are kept,
// also when the game died after storing the claim but before writing its task file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/scene1_game.h"
#include "engine/files.h"
#include "progression/task.h"
#include "progression/task_grid.h"

namespace {

using e2e::Scene1Game;

TaskGrid* RowOf(const TaskData* d) {
  for (TaskGrid* grid : Task::instance->taskGrids)
    if (grid && grid->taskData == d && grid->gameObject()->activeInHierarchy()) return grid;
  return nullptr;
}

TEST(TaskClaim, AClaimedTaskIsStillClaimedAfterARelaunch) {
  Scene1Game g;
  g.LoadWithTheCatchTaskDone();

  ASSERT_NE(Task::instance, nullptr);
  ASSERT_NE(Task::instance->catchData, nullptr);
  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  TaskGrid* row = RowOf(Task::instance->catchData);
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
  EXPECT_EQ(RowOf(Task::instance->catchData), nullptr) << "a claimed task shows its row again";
}

// The claim's frame is stored, its task file never written (the game is killed in
// between; here a folder in the way of the file's temporary copy makes the write fail,
// as a full disk would). The next start reads the claim from the save, mends the file
// and offers no second claim: the 40 are paid once.
TEST(TaskClaim, AClaimWhoseTaskFileWasNeverWrittenIsNotPaidTwice) {
  Scene1Game g;
  g.LoadWithTheCatchTaskDone();
  ASSERT_NE(Task::instance->catchData, nullptr);
  const std::string file = Task::instance->PathOf(*Task::instance->catchData);
  const std::string before = *engine::ReadFile(file);
  const std::string blocker = file + ".tmp-" + std::to_string(getpid());
  ASSERT_TRUE(std::filesystem::create_directory(blocker));

  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.5f);
  TaskGrid* row = RowOf(Task::instance->catchData);
  ASSERT_NE(row, nullptr);
  const int money = g.wallet()->moneyCount;
  g.Tap(row->acquireBtn);
  g.Step(1.0f);
  ASSERT_EQ(Scene1Game::SavedMoney(), money + 40);
  ASSERT_EQ(engine::ReadFile(file), before) << "the file was written after all";

  // Killed: the next run opens the store from disk.
  g.Kill();
  std::filesystem::remove(blocker);
  g.Load();
  g.CloseSelfOpeningPanels();
  ASSERT_NE(Task::instance->catchData, nullptr);
  EXPECT_TRUE(Task::instance->catchData->isAcquired) << "the claim was lost with its file";
  EXPECT_EQ(g.wallet()->moneyCount, money + 40);
  TaskData onDisk;
  ASSERT_TRUE(TaskData::FromJson(*engine::ReadFile(file), onDisk));
  EXPECT_TRUE(onDisk.isAcquired) << "the task file was not mended from the save";
  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.5f);
  EXPECT_EQ(RowOf(Task::instance->catchData), nullptr) << "the claimed task can be claimed again";
  EXPECT_EQ(Scene1Game::SavedMoney(), money + 40);
}

}  // namespace
