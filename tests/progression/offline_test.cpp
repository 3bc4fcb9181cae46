// Offline earnings and the money man: hours away, the cap, the bonus, the hand-over
// to the sign-in, the stamp, and the money man's timing and gift.
#include <gtest/gtest.h>

#include <optional>

#include "engine/log.h"
#include "progression_scene.h"

namespace {

using test::ProgressionScene;

class OfflineTest : public ::testing::Test {
 protected:
  ProgressionScene game;
  SignIn* signIn = nullptr;

  // Starts the scene `away` seconds after the last stamp (no stamp when absent).
  Offline* StartAway(std::optional<double> away, int kinds = 2) {
    if (away) {
      SceneData::SetString("onlineTime", engine::Clock::Now().ToLocaleText());
      engine::Clock::Advance(*away);
    }
    const ItemType all[] = {ItemType::Sunflower, ItemType::Corn, ItemType::Honey, ItemType::Wool};
    for (int i = 0; i < kinds; ++i) Common::Instance()->unlockItemTypeList.push_back(all[i]);
    game.Ads();
    signIn = game.SignInPanel();
    Offline* offline = game.OfflinePanel();
    game.Frame();
    game.Step(0.15f);
    return offline;
  }
};

TEST_F(OfflineTest, WholeHoursAwayPayUpToSixHours) {
  struct Case {
    std::optional<double> away;
    int kinds;
    bool panel;
    int reward;
  } cases[] =
      {
          {59 * 60, 2, false, 0},   {60 * 60, 2, true, 4},       {3 * 3600 + 3599, 2, true, 12},
          {10 * 3600, 4, true, 48}, {std::nullopt, 2, false, 0}, {2 * 86400, 1, true, 12},
          {2 * 3600, 0, true, 0},  // no goods yet: the panel still opens, offering x0
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away.value_or(-1));
    MainManager::curUIPanel = UIPanel::Main;
    game.RelaunchAll();
    engine::Prefs::Global().DeleteKey("Scene1/onlineTime");
    Offline* offline = StartAway(c.away, c.kinds);
    EXPECT_EQ(MainManager::curUIPanel == UIPanel::Offline, c.panel);
    EXPECT_EQ(offline->panelBG->activeSelf(), c.panel);
    if (c.panel) {
      EXPECT_EQ(offline->offlineRewardText->text, "x" + std::to_string(c.reward));
    } else {
      EXPECT_EQ(MainManager::curUIPanel, UIPanel::SignIn);  // handed over at once
    }
  }
}

TEST_F(OfflineTest, AClockSetBackAlsoCounts) {
  Offline* offline = StartAway(-3 * 3600);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Offline);
  EXPECT_EQ(offline->offlineRewardCount, 12);
}

TEST_F(OfflineTest, SignInWaitsForThePanelAndThePlainRewardPays) {
  Offline* offline = StartAway(3 * 3600);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Offline);
  EXPECT_TRUE(signIn->dayBtnList.front()->signInType == SignInType::Wait);  // not initialised yet
  EXPECT_FALSE(engine::Prefs::Global().HasKey("SignIn"));
  const int money = game.Money();
  offline->SingleBtnOnclick();
  EXPECT_EQ(game.Money(), money + 12);
  // The sign-in runs now and opens its own panel.
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::SignIn);
  EXPECT_EQ(signIn->dayBtnList.front()->signInType, SignInType::SignIn);
  offline->SingleBtnOnclick();  // no longer its panel: nothing more is paid
  EXPECT_EQ(game.Money(), money + 12);
}

TEST_F(OfflineTest, TheBonusIsOneAndAHalfTimesTruncated) {
  Offline* offline = StartAway(3 * 3600);
  int money = game.Money();
  offline->BonusBtnOnclick();  // isNotAd: granted at once
  EXPECT_EQ(game.Money(), money + 18);
  offline->offlineRewardCount = 5;
  money = game.Money();
  offline->Bonus();
  EXPECT_EQ(game.Money(), money + 7);
}

TEST_F(OfflineTest, TheStampKeepsRunningAndAnUnreadableOneRestartsIt) {
  SceneData::SetString("onlineTime", "not a time");
  engine::Log::Capture log;
  StartAway(std::nullopt);
  EXPECT_TRUE(log.Contains("onlineTime"));
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::SignIn);  // no reward
  auto stamped = Offline::ReadOnlineTime();
  ASSERT_TRUE(stamped.has_value());
  EXPECT_EQ(stamped->Ticks(), engine::Clock::Now().Ticks());
  // 60 s of unscaled time later (the sign-in panel pauses the game) the stamp moves on.
  engine::Clock::Advance(3600);
  game.Step(60.1f, 0.1f);
  EXPECT_EQ(Offline::ReadOnlineTime()->Ticks(), engine::Clock::Now().Ticks());
}

class MoneyManTest : public ::testing::Test {
 protected:
  ProgressionScene game;
};

TEST_F(MoneyManTest, ComesOnGameTimeAndItsGiftGrowsWithTheGoods) {
  game.Ads();
  MoneyMan* man = game.MoneyManPanel();
  game.Frame();
  CommonUnit::PauseGame();
  game.Step(30, 0.1f);
  EXPECT_FALSE(man->isOffered());  // a paused game brings no money man
  CommonUnit::ContinueGame();
  game.Step(6.9f, 0.1f);
  EXPECT_FALSE(man->isOffered());
  game.Step(8.2f, 0.1f);
  ASSERT_TRUE(man->isOffered());
  EXPECT_GE(man->rewardCount, 30);
  EXPECT_LE(man->rewardCount, 60);
  EXPECT_EQ(man->rewardText->text, "+$" + std::to_string(man->rewardCount));

  // Closing the panel leaves the button; claiming pays and sends it away for 60 to 120 s.
  man->MoneyManBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::MoneyMan);
  man->CloseBtnOnclick();
  game.Step(0.2f);
  EXPECT_TRUE(man->isOffered());
  Common::Instance()->unlockItemTypeList = {ItemType::Sunflower, ItemType::Corn};
  man->MoneyManBtnOnclick();
  const int money = game.Money();
  const int gift = man->rewardCount;
  man->AcquireBtnOnclick();
  EXPECT_EQ(game.Money(), money + gift);
  EXPECT_FALSE(man->isOffered());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  game.Step(59.8f, 0.1f);
  EXPECT_FALSE(man->isOffered());
  game.Step(60.5f, 0.1f);
  ASSERT_TRUE(man->isOffered());
  EXPECT_GE(man->rewardCount, 30 + 15 * 2);
  EXPECT_LE(man->rewardCount, 60 + 30 * 2);
}

}  // namespace
