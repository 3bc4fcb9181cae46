// What a kill leaves on disk, on the real Scene1: the store as the last whole frame
// left it, with money moving between the wallet and a saved record in one step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/scene1_game.h"
#include "engine/files.h"
#include "engine/probe.h"
#include "progression/task.h"
#include "progression/task_grid.h"

namespace {

using e2e::Scene1Game;

engine::GameObject* Pad(Area* area, int num) {
  engine::Transform* t = area->gameObject()->transform.Find("Model/AreaGround" + std::to_string(num));
  return t ? t->gameObject() : nullptr;
}

// The store on disk as another process sees it (what a kill at this moment leaves).
struct OnDisk {
  std::optional<std::int64_t> money;
  std::optional<AreaData> counter;
};
OnDisk ReadOnDisk(const std::string& dataDir) {
  OnDisk out;
  sqlite3* db = nullptr;
  sqlite3_open_v2((dataDir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('Scene1/moneyCount', 'Scene1/CheckoutCounter0')",
                     -1, &s, nullptr);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (key == "Scene1/moneyCount") out.money = sqlite3_column_int64(s, 1);
    if (key == "Scene1/CheckoutCounter0")
      out.counter = AreaData::FromJson(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// Collecting at the counter: at the end of the very frame the wallet takes the money,
// the disk holds the wallet with it and the counter without it; a relaunch right then
// finds the money once.
TEST(SaveConsistency, CollectingAtTheCounterSavesTheWalletAndTheCounterInTheSameFrame) {
  Scene1Game g;
  AreaData counterRecord;
  counterRecord.areaState = AreaState::Build;
  counterRecord.getCount = 30;
  engine::Prefs::Global().SetString("Scene1/CheckoutCounter0", counterRecord.ToJson());
  g.Load();
  g.CloseSelfOpeningPanels();
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->totalMoneyCount, 30);
  const std::int32_t before = g.wallet()->moneyCount;

  std::optional<OnDisk> atCollection;
  g.onFrame = [&] {
    if (!atCollection && g.wallet()->moneyCount != before) atCollection = ReadOnDisk(g.dataDir());
  };
  g.WalkTo(Pad(counter, 1));
  g.StepUntil([&] { return atCollection.has_value(); }, 2);
  g.onFrame = nullptr;
  ASSERT_TRUE(atCollection) << "the player collected nothing";
  ASSERT_TRUE(atCollection->money && atCollection->counter);
  EXPECT_EQ(*atCollection->money, before + 30);
  EXPECT_EQ(atCollection->counter->getCount, 0) << "the counter still holds the collected money on disk";

  // Quit at once: the money is in the wallet, not on the counter again.
  g.Restart();
  g.Step(0.2f);
  counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  EXPECT_EQ(counter->totalMoneyCount, 0);
  EXPECT_EQ(g.wallet()->moneyCount, before + 30);
}

// Claiming a daily task: the task file says "claimed" only once the 40 money are in
// the store on disk, so a kill in the frame of the claim cannot keep the claim and
// lose its pay; after the frame both are there.
TEST(SaveConsistency, AClaimedTaskIsWrittenOnlyAfterItsPayIsStored) {
  enginetest::Journal journal;  // outlives the scene, whose probe writes into it to the end
  Scene1Game g;
  g.LoadWithTheCatchTaskDone();
  Task* task = Task::instance;
  ASSERT_TRUE(task && task->catchData);
  const std::string file = task->PathOf(*task->catchData);
  const auto claimedOnDisk = [&] {
    TaskData read;
    return TaskData::FromJson(engine::ReadFile(file).value_or(""), read) && read.isAcquired;
  };
  const std::int32_t before = g.wallet()->moneyCount;
  int framesChecked = 0;
  std::optional<std::int64_t> moneyWhenClaimed;
  // Checked late in every frame, after the game's own updates and before the frame's
  // writes are committed: what a kill at that moment leaves.
  auto* probe = g.scene().CreateObject("SaveProbe")->AddComponent<enginetest::Probe>(&journal, "SaveProbe");
  probe->onLateUpdate = [&] {
    ++framesChecked;
    if (!moneyWhenClaimed && claimedOnDisk()) moneyWhenClaimed = ReadOnDisk(g.dataDir()).money.value_or(-1);
  };

  TaskGrid* row = g.OpenTasksAtClaimOf(task->catchData);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  ASSERT_NE(row, nullptr);
  g.Tap(row->acquireBtn);
  g.Step(0.5f);
  ASSERT_GT(framesChecked, 0) << "the probe never ran";
  EXPECT_EQ(g.wallet()->moneyCount, before + 40);
  EXPECT_TRUE(claimedOnDisk()) << "the claim was not written after the frame";
  EXPECT_EQ(ReadOnDisk(g.dataDir()).money, before + 40);
  ASSERT_TRUE(moneyWhenClaimed);
  EXPECT_EQ(*moneyWhenClaimed, before + 40) << "the file said claimed while the disk lacked the pay";
}

// What the disk holds at the end of each save of a frame's writes, for the test below
// (the commit observer takes no captures).
struct AtCommit {
  bool fileClaimed;
  std::int64_t money;
};
std::function<void(std::vector<AtCommit>&)> gLookAtDisk;
std::vector<AtCommit> gAtCommits;
void NoteCommit(double) {
  if (gLookAtDisk) gLookAtDisk(gAtCommits);
}

// The same claim seen from the store's side: at the save that stores the pay, the task
// file must still say "not claimed" (it is written only after that save), and no save
// finds the file claimed while the store on disk lacks the pay. A file written at any
// moment of the frame before its save, however late in the frame, fails this.
TEST(SaveConsistency, NoTaskFileIsWrittenBeforeTheSaveOfItsFrame) {
  Scene1Game g;
  g.LoadWithTheCatchTaskDone();
  Task* task = Task::instance;
  ASSERT_TRUE(task && task->catchData);
  const std::string file = task->PathOf(*task->catchData);
  const std::int32_t before = g.wallet()->moneyCount;
  gAtCommits.clear();
  gLookAtDisk = [&](std::vector<AtCommit>& seen) {
    TaskData read;
    const bool claimed = TaskData::FromJson(engine::ReadFile(file).value_or(""), read) && read.isAcquired;
    seen.push_back({claimed, ReadOnDisk(g.dataDir()).money.value_or(-1)});
  };
  engine::Prefs::ObserveCommits(&NoteCommit);

  TaskGrid* row = g.OpenTasksAtClaimOf(task->catchData);
  if (row) {
    g.Tap(row->acquireBtn);
    g.Step(0.5f);
  }
  engine::Prefs::ObserveCommits(nullptr);
  gLookAtDisk = nullptr;
  ASSERT_NE(row, nullptr);

  bool paidBeforeTheFile = false;
  for (const AtCommit& c : gAtCommits) {
    if (c.money == before + 40 && !c.fileClaimed) paidBeforeTheFile = true;
    EXPECT_FALSE(c.fileClaimed && c.money != before + 40) << "a save found the claim on file without its pay";
  }
  EXPECT_TRUE(paidBeforeTheFile) << "the task file said claimed already at the save that stored the pay";
  TaskData read;
  EXPECT_TRUE(TaskData::FromJson(engine::ReadFile(file).value_or(""), read) && read.isAcquired)
      << "the claim was never written to its file";
}

}  // namespace
