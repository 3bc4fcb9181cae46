// Daily tasks: the draw per day, counting, the money cap, skip, claims and the panel.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log.h"
#include "progression_scene.h"

namespace {

using test::ProgressionScene;

// The target of each kind, as the players are told it.
const std::map<TaskType, int> kTargets = {{TaskType::Money, 200}, {TaskType::Video, 7}, {TaskType::Customer, 40},
                                          {TaskType::Happy, 25},  {TaskType::Event, 5}, {TaskType::Catch, 1}};

TaskData Record(TaskType type, int cur = 0, bool acquired = false) {
  TaskData d;
  d.taskType = type;
  d.curCount = cur;
  d.requestCount = Task::RequestCountOf(type);
  d.isAcquired = acquired;
  return d;
}

class TaskTest : public ::testing::Test {
 protected:
  test::TempDataFolder folder;
  ProgressionScene game;

  Task* Start() {
    Task* task = game.TaskPanel();
    game.Frame();
    return task;
  }
  std::set<TaskType> Kinds(const Task* task) const {
    std::set<TaskType> kinds;
    for (const TaskData* d : task->taskDataList) kinds.insert(d->taskType);
    return kinds;
  }
};

TEST_F(TaskTest, FirstStartDrawsThreeKindsAndASecondStartThatDayKeepsThem) {
  Task* task = Start();
  ASSERT_EQ(Kinds(task).size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(engine::FileExists(folder.path() + "/TaskData" + std::to_string(i) + ".SaveData"));
  EXPECT_TRUE(CommonUnit::isSameDay(DataManager::taskTime, engine::Clock::Now()));
  const std::set<TaskType> first = Kinds(task);
  // Some progress on whatever was drawn.
  task->MoneyEvent(30);
  task->VideoEvent();
  task->CustomerEvent();
  task->HappyEvent();
  task->EventEvent();
  std::map<TaskType, int> progress;
  for (const TaskData* d : task->taskDataList) progress[d->taskType] = d->curCount;

  engine::Clock::Advance(6 * 3600);  // 16:00, same day
  game.RelaunchAll();
  task = Start();
  EXPECT_EQ(Kinds(task), first);
  for (const TaskData* d : task->taskDataList) EXPECT_EQ(d->curCount, progress[d->taskType]);
}

TEST_F(TaskTest, EveryNewDayDrawsThreeDifferentKindsAfresh) {
  game.SeedTasks({Record(TaskType::Money, 120), Record(TaskType::Video, 3), Record(TaskType::Catch, 1, true)});
  // Across midnight, a week on, and back before the stored day: each is a new draw.
  const double moves[] = {14 * 3600, 7 * 86400, -30 * 86400, 86400, 86400};
  for (double seconds : moves) {
    engine::Clock::Advance(seconds);
    game.RelaunchAll();
    Task* task = Start();
    EXPECT_EQ(Kinds(task).size(), 3u);
    for (const TaskData* d : task->taskDataList) {
      EXPECT_EQ(d->curCount, 0);
      EXPECT_FALSE(d->isAcquired);
      EXPECT_EQ(d->requestCount, kTargets.at(d->taskType));
    }
  }
}

TEST(TaskTargets, EachKindHasItsTarget) {
  for (const auto& [kind, target] : kTargets)
    EXPECT_EQ(Task::RequestCountOf(kind), target) << "kind " << static_cast<int>(kind);
}

TEST_F(TaskTest, MoneyIsCappedAtTheTargetAndKindsNotDrawnAreIgnored) {
  game.SeedTasks({Record(TaskType::Money), Record(TaskType::Video), Record(TaskType::Happy)});
  Task* task = Start();
  ASSERT_NE(task->moneyData, nullptr);
  EXPECT_EQ(task->catchData, nullptr);
  task->MoneyEvent(150);
  task->MoneyEvent(150);
  EXPECT_EQ(task->moneyData->curCount, 200);
  task->CatchEvent();  // not drawn today: nothing happens
  task->CustomerEvent();
  // The capped count is what the file holds.
  TaskData saved;
  ASSERT_TRUE(TaskData::FromJson(*engine::ReadFile(task->PathOf(*task->moneyData)), saved));
  EXPECT_EQ(saved.curCount, 200);
}

TEST_F(TaskTest, SkipByAdCompletesWithoutClaimingAndCountsAsAVideo) {
  game.Ads();  // isNotAd: granted at once
  game.SeedTasks({Record(TaskType::Customer, 5), Record(TaskType::Video), Record(TaskType::Event)});
  Task* task = Start();
  TaskGrid* row = nullptr;
  for (TaskGrid* g : task->taskGrids)
    if (g->taskData == task->customerData) row = g;
  ASSERT_NE(row, nullptr);
  const int money = game.Money();
  row->SkipBtnOnclick();
  EXPECT_EQ(task->customerData->curCount, 40);
  EXPECT_FALSE(task->customerData->isAcquired);
  EXPECT_EQ(task->videoData->curCount, 1);
  EXPECT_EQ(game.Money(), money);
  // The refreshed row offers the claim.
  for (TaskGrid* g : task->taskGrids)
    if (g->taskData == task->customerData) {
      EXPECT_TRUE(g->acquireBtn->activeSelf());
      EXPECT_FALSE(g->skipBtn->activeSelf());
      EXPECT_EQ(g->taskProcessText->text, "40 / 40");
    }
}

TEST_F(TaskTest, ClaimingTheLastTaskClosesThePanelAndHidesTheButton) {
  game.SeedTasks({Record(TaskType::Catch, 1), Record(TaskType::Event, 5), Record(TaskType::Video, 2, true)});
  Task* task = Start();
  // Every unclaimed task is complete: the button stays, with its attention mark, as the way to the claims.
  EXPECT_TRUE(task->taskBtn->activeSelf());
  EXPECT_TRUE(task->tipImg->activeSelf());
  task->TaskBtnOnclick();
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  const int money = game.Money();
  for (int claim = 0; claim < 2; ++claim) task->taskGrids[0]->AcquireBtnOnclick();  // claimable rows sort first
  EXPECT_EQ(game.Money(), money + 80);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(task->taskBtn->activeSelf());
  EXPECT_FALSE(task->tipImg->activeSelf());
  game.Step(0.2f);
  EXPECT_FALSE(task->taskPanel->activeSelf());
  EXPECT_EQ(game->time.timeScale, 1.0f);
}

TEST_F(TaskTest, ACountWhileAnotherPanelIsOpenLeavesThatPanelAlone) {
  game.SeedTasks(
      {Record(TaskType::Catch, 1, true), Record(TaskType::Event, 5, true), Record(TaskType::Video, 7, true)});
  Task* task = Start();
  MainManager::curUIPanel = UIPanel::BlindBox;
  task->VideoEvent();  // a redraw ad's reward counts for the Video task
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::BlindBox);
}

TEST_F(TaskTest, AnUnreadableFileOnTheSameDayDrawsANewTaskOfAFreeKind) {
  game.SeedTasks({Record(TaskType::Money, 50), Record(TaskType::Video, 3), Record(TaskType::Happy, 9)});
  engine::WriteFileAtomic(folder.path() + "/TaskData1.SaveData", "{not json");
  // With the copy in the save the file is written again from it; without it (a save of
  // an earlier version) the task is lost.
  const std::string copy = engine::Prefs::Global().GetString("TaskData1");
  engine::Prefs::Global().DeleteKey("TaskData1");
  engine::Log::Capture log;
  Task* task = Start();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("TaskData1.SaveData"));
  EXPECT_EQ(Kinds(task).size(), 3u);
  ASSERT_NE(task->moneyData, nullptr);
  ASSERT_NE(task->happyData, nullptr);
  EXPECT_EQ(task->moneyData->curCount, 50);
  EXPECT_EQ(task->happyData->curCount, 9);
  EXPECT_EQ(task->videoData, nullptr);  // the lost one is replaced, not restored

  game.RelaunchAll();
  game.SeedTasks({Record(TaskType::Money, 50), Record(TaskType::Video, 3), Record(TaskType::Happy, 9)});
  engine::WriteFileAtomic(folder.path() + "/TaskData1.SaveData", "{not json");
  task = Start();
  ASSERT_NE(task->videoData, nullptr) << "the copy in the save was not used";
  EXPECT_EQ(task->videoData->curCount, 3);
  EXPECT_EQ(engine::ReadFile(folder.path() + "/TaskData1.SaveData"), copy);
}

// A task file read as text: one JSON object whose four members carry the kind as its
// number, the counts as numbers and the claim as true or false, as another build reads
// it; and a file written by hand that way (an extra member included) is read back.
TEST_F(TaskTest, TheTaskFilesAreJsonWithTheFourMembers) {
  game.SeedTasks({Record(TaskType::Money), Record(TaskType::Catch), Record(TaskType::Happy)});
  Task* task = Start();
  task->MoneyEvent(30);
  task->CatchEvent();
  task->selectTaskData = task->catchData;
  task->SingleReward();
  const auto read = [&](const TaskData* d) { return nlohmann::json::parse(*engine::ReadFile(task->PathOf(*d))); };
  const nlohmann::json money = read(task->moneyData), caught = read(task->catchData);
  for (const char* member : {"taskType", "curCount", "requestCount", "isAcquired"}) {
    EXPECT_TRUE(money.contains(member)) << member;
    EXPECT_TRUE(caught.contains(member)) << member;
  }
  EXPECT_TRUE(money["taskType"].is_number_integer());
  EXPECT_EQ(money["taskType"], 0);
  EXPECT_EQ(money["curCount"], 30);
  EXPECT_EQ(money["requestCount"], 200);
  EXPECT_EQ(money["isAcquired"], false);
  EXPECT_EQ(caught["taskType"], 5);
  EXPECT_EQ(caught["curCount"], 1);
  EXPECT_EQ(caught["requestCount"], 1);
  EXPECT_EQ(caught["isAcquired"], true);

  // Files of a save from an earlier version, which kept no copy of the records.
  game.RelaunchAll();
  for (const char* name : {"TaskData0", "TaskData1", "TaskData2"}) engine::Prefs::Global().DeleteKey(name);
  engine::WriteFileAtomic(folder.path() + "/TaskData0.SaveData",
                          R"({"taskType":2,"curCount":12,"requestCount":40,"isAcquired":false,"extra":[1]})");
  engine::WriteFileAtomic(folder.path() + "/TaskData1.SaveData",
                          R"({"isAcquired":true,"requestCount":5,"curCount":5,"taskType":4})");
  task = Start();
  ASSERT_NE(task->customerData, nullptr);
  EXPECT_EQ(task->customerData->curCount, 12);
  EXPECT_EQ(task->customerData->requestCount, 40);
  ASSERT_NE(task->eventData, nullptr);
  EXPECT_TRUE(task->eventData->isAcquired);
}

}  // namespace
