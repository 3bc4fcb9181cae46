// Reward panels on the real Scene1, by taps: a quick second tap on a reward button of a
// panel that is already closing pays nothing more (the offline bonus, the money man,
// the event trigger), and no panel is left with the game running behind it — neither
// after an ad closes over the task panel nor when the offline panel hands over to the
// sign-in calendar.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "engine/ads_sdk.h"
#include "engine/files.h"
#include "progression/money_man.h"
#include "progression/random_event.h"
#include "progression/task.h"
#include "progression/task_grid.h"

namespace {

using e2e::Scene1Game;

class RewardPanels : public ::testing::Test {
 protected:
  RewardPanels() {
    engine::AdsSdk::Configure({});  // no network: every request is granted at once (isNotAd)
    Scene1Game::SaveEveryAreaBuilt();
    e2e::SaveTodaysTasks(g.dataDir(), {TaskType::Event, TaskType::Video, TaskType::Money});
  }
  ~RewardPanels() override { engine::AdsSdk::Configure({}); }
  int Money() const { return g.wallet()->moneyCount; }
  // Two taps on a button one frame apart, the second while its panel shrinks.
  void DoubleTap(engine::GameObject* button) {
    g.Tap(button);
    g.Tap(button);
  }
  Scene1Game g;
};

TEST_F(RewardPanels, ADoubleTapOnTheOfflineBonusPaysOnceAndTheCalendarKeepsTheGamePaused) {
  engine::Prefs::Global().SetString("Scene1/onlineTime", e2e::StartDate().AddSeconds(-3 * 3600).ToLocaleText());
  g.Load();
  g.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Offline);
  const int before = Money();
  DoubleTap(g.Child("OfflinePanel", "BonusBtn"));
  g.Step(2.0f);
  EXPECT_EQ(Money(), before + 3 * 7 * 2 * 3 / 2) << "the bonus was paid more than once";
  // The calendar opened after the offline panel: the game stays paused behind it.
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::SignIn);
  EXPECT_EQ(g.scene().time.timeScale, 0.0f) << "the game runs behind the sign-in calendar";
  g.CloseSelfOpeningPanels();
  EXPECT_EQ(g.scene().time.timeScale, 1.0f);
}

// A fresh shop, so that no staff camera shot at load has the bars out already.
TEST(OfflinePanel, SlidesTheSideBarsOutAndCollectBringsThemBack) {
  engine::AdsSdk::Configure({});
  Scene1Game g;
  engine::Prefs::Global().SetString("Scene1/onlineTime", e2e::StartDate().AddSeconds(-2 * 3600).ToLocaleText());
  g.Load();
  g.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Offline);
  MainManager* main = MainManager::Instance();
  ASSERT_TRUE(main && main->leftBar && main->rightBar);
  EXPECT_LT(main->leftBar->localPosition().x, main->leftPos - 200) << "the left bar stays under the offline panel";
  EXPECT_GT(main->rightBar->localPosition().x, main->rightPos + 200) << "the right bar stays under the offline panel";
  g.CloseSelfOpeningPanels();
  g.Step(0.5f);
  EXPECT_FLOAT_EQ(main->leftBar->localPosition().x, main->leftPos);
  EXPECT_FLOAT_EQ(main->rightBar->localPosition().x, main->rightPos);
}

TEST_F(RewardPanels, ADoubleTapOnTheMoneyManPaysOnceAndHeComesBackOnce) {
  g.Load();
  g.CloseSelfOpeningPanels();
  MoneyMan* man = MoneyMan::InstanceIfExists();
  ASSERT_NE(man, nullptr);
  ASSERT_TRUE(g.StepUntil([&] { return man->isOffered(); }, 20));
  g.Step(1.0f);
  g.Tap(man->MoneyManBtn->gameObject());
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::MoneyMan);
  const int before = Money();
  const int gift = man->rewardCount;
  DoubleTap(g.Child("MoneyManPanel", "AcquireBtn"));
  g.Step(2.0f);
  EXPECT_EQ(Money(), before + gift) << "the money man paid more than once";
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(man->isOffered());

  // One new offer 60 to 120 s later, which then stays as it is.
  const double tapped = g.scene().time.time;
  ASSERT_TRUE(g.StepUntil([&] { return man->isOffered(); }, 125));
  EXPECT_GE(g.scene().time.time - tapped, 59.0);
  const int offer = man->rewardCount;
  const std::string text = man->rewardText ? man->rewardText->text : std::string();
  int reoffers = 0;
  g.onFrame = [&] { reoffers += man->rewardCount != offer; };
  g.StepUntil([&] { return g.scene().time.time - tapped > 122.0; }, 125);
  g.onFrame = nullptr;
  EXPECT_TRUE(man->isOffered());
  EXPECT_EQ(reoffers, 0) << "a second appearance replaced the offer";
  ASSERT_NE(man->rewardText, nullptr);
  EXPECT_EQ(man->rewardText->text, text);
}

TEST_F(RewardPanels, ADoubleTapOnTheEventTriggerStartsAndCountsTheEventOnce) {
  g.Load();
  g.CloseSelfOpeningPanels();
  ASSERT_NE(Task::instance, nullptr);
  ASSERT_NE(Task::instance->eventData, nullptr) << "today's saved tasks were not read";
  RandomEvent* events = RandomEvent::InstanceIfExists();
  ASSERT_NE(events, nullptr);
  ASSERT_TRUE(g.TapTheEventButton());
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Event);
  const int videos = Task::instance->videoData->curCount;
  DoubleTap(g.Child("EventPanel", "TriggerBtn"));
  g.Step(1.0f);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_EQ(Task::instance->eventData->curCount, 1) << "the event was counted more than once";
  EXPECT_EQ(Task::instance->videoData->curCount, videos + 1) << "more than one ad was asked for";
}

TEST_F(RewardPanels, AnAdClosedOverTheTaskPanelLeavesTheGamePausedUntilThePanelCloses) {
  e2e::UseSimulatedAds(0.5f, 1.0f);
  g.Load();
  g.CloseSelfOpeningPanels();
  ASSERT_TRUE(g.StepUntil([&] { return AdsManager::Instance && AdsManager::Instance->rewardIsLoaded; }, 5));

  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  TaskGrid* row = nullptr;
  for (TaskGrid* grid : Task::instance->taskGrids)
    if (grid && grid->skipBtn && grid->skipBtn->activeInHierarchy()) row = grid;
  ASSERT_NE(row, nullptr);
  const TaskData* skipped = row->taskData;
  g.Tap(row->skipBtn);
  ASSERT_TRUE(g.StepUntil([] { return engine::AdsSdk::Overlay().rewardEarned; }, 3)) << "no ad was shown";
  engine::AdsSdk::Close();
  g.Step(0.5f);
  EXPECT_EQ(skipped->curCount, skipped->requestCount) << "the skip was not granted";
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  EXPECT_EQ(g.scene().time.timeScale, 0.0f) << "the game runs behind the task panel";
  const double gameTime = g.scene().time.time;
  g.Step(1.0f);
  EXPECT_EQ(g.scene().time.time, gameTime);

  g.Tap(g.CloseButtonOfOpenPanel());
  g.Step(0.5f);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_EQ(g.scene().time.timeScale, 1.0f);
}

}  // namespace
