// The ad scheduler: the five request branches, a shown ad's events, exactly-once
// payment, the main-thread queue, and the manager's life across scenes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_network_manager.h"
#include "ads/main_ui_state.h"
#include "progression/progression_scene.h"

namespace {

using test::ProgressionScene;

class AdsManagerTest : public ::testing::Test {
 protected:
  ~AdsManagerTest() override { AdsManager::ConfigureDefaults({}); }

  test::TempDataFolder folder;
  ProgressionScene game;
  Task* task = nullptr;
  MoneyMan* man = nullptr;

  // A Video task to count rewards, and the money man as the rewarded feature.
  AdsManager* Build(AdsManager::Settings settings) {
    AdsManager::ConfigureDefaults(settings);
    AdsManager* ads = game.Ads();
    TaskData records[3];
    const TaskType kinds[] = {TaskType::Video, TaskType::Money, TaskType::Catch};
    for (int i = 0; i < 3; ++i) {
      records[i].taskType = kinds[i];
      records[i].requestCount = Task::RequestCountOf(kinds[i]);
    }
    game.SeedTasks(records);
    task = game.TaskPanel();
    man = game.MoneyManPanel();
    game.Frame();
    man->ShowMoneyManBtn();
    return ads;
  }
  int Videos() const { return task->videoData->curCount; }
};

TEST_F(AdsManagerTest, RequestsWithoutAShowableAdAreGrantedOrTippedAndNeverLockUp) {
  struct Case {
    bool disable, notAd, loaded;
    bool granted;
  } cases[] = {
      {true, false, false, true},    // ads switched off: granted at once
      {false, true, false, true},    // nothing ready, isNotAd: granted at once
      {false, false, false, false},  // nothing ready: only the tip
      {false, true, true, true},     // ready flag set but no ad loaded: as nothing ready
      {false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.disable << c.notAd << c.loaded);
    game.RelaunchAll();
    AdsManager* ads = Build({true, c.disable, c.notAd});
    ads->rewardIsLoaded = c.loaded;
    for (int request = 1; request <= 2; ++request) {
      const int money = game.Money();
      const int gift = man->rewardCount;
      ads->ShowRewardedAd(RewardADType::MoneyMan);
      EXPECT_FALSE(ads->isRewardADShowing);
      EXPECT_EQ(game.Money(), money + (c.granted ? gift : 0));
      EXPECT_EQ(Videos(), c.granted ? request : 0);
      EXPECT_EQ(game.TipsShowing("StrTipAD"), c.granted ? 0 : request);
      if (c.granted) man->ShowMoneyManBtn();
    }
  }
}

TEST_F(AdsManagerTest, ThePayIsExactlyOnceWhenTheCloseIsQueuedBeforeTheRewardsWork) {
  AdsManager* ads = Build({true, false, false});
  const int gift = man->rewardCount;
  const int money = game.Money();
  ads->isRewardADShowing = true;  // an ad on screen
  ads->rewardAdType = RewardADType::MoneyMan;
  ads->HandleOpen();
  AdsManager::SetFinishFromAnyThread();  // the SDK thread, the moment it is earned
  std::thread sdk([] {
    AdsManager::QueueOnMainThread([](const std::any&) { AdsManager::Instance->HandleRewardedAdClosed(); }, {});
    AdsManager::QueueOnMainThread([](const std::any&) { AdsManager::Instance->HandleShowResult(); }, {});
  });
  sdk.join();
  game.Frame();
  EXPECT_EQ(game.Money(), money + gift);
  EXPECT_EQ(Videos(), 1);
  EXPECT_FALSE(ads->isFinish);

  // The late reward work must not leave the next ad paid when it is closed early.
  man->ShowMoneyManBtn();
  ads->isRewardADShowing = true;
  ads->HandleOpen();
  ads->HandleRewardedAdClosed();
  EXPECT_EQ(Videos(), 1);
  game.Step(0.2f);
  EXPECT_EQ(game->time.timeScale, 1.0f);
  EXPECT_FALSE(game->audio.listenerPaused());
}

TEST_F(AdsManagerTest, QueuedActionsRunOnTheMainThreadInOrderOnTheNextFrame) {
  Build({});
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread producer([&] {
    for (int i = 0; i < 5; ++i)
      AdsManager::QueueOnMainThread(
          [&ran, &threads](const std::any& p) {
            ran.push_back(std::any_cast<int>(p));
            threads.push_back(std::this_thread::get_id());
          },
          i);
  });
  producer.join();
  EXPECT_TRUE(ran.empty());
  // A delayed action waits for game time, not frames; pausing holds it.
  AdsManager::QueueOnMainThread([&ran](const std::any&) { ran.push_back(99); }, {}, 1.0f);
  game.Frame();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  CommonUnit::PauseGame();
  game.Step(5.0f);
  EXPECT_EQ(ran.size(), 5u);
  CommonUnit::ContinueGame();
  game.Step(1.1f);
  EXPECT_EQ(ran.back(), 99);
}

TEST_F(AdsManagerTest, OneManagerLivesAcrossSceneLoads) {
  AdsManager* ads = Build({});
  // Held weakly: the duplicate is freed at the end of the frame.
  const engine::WeakRef<AdsManager> second(game.Ads());
  ASSERT_TRUE(second);
  game.Frame();
  EXPECT_EQ(AdsManager::Instance, ads);
  EXPECT_FALSE(second) << "the second manager was not destroyed";
  engine::Scene::RegisterScene("AdsEmpty", [](engine::Scene&) {});
  game->LoadScene("AdsEmpty");
  game.Frame();
  EXPECT_EQ(AdsManager::Instance, ads);
  EXPECT_FALSE(ads->isDestroyed());
}

// ---- with the adapter and the simulated SDK ----

class AdsWithSdkTest : public AdsManagerTest {
 protected:
  // The simulated SDK: an ad loads half a second after it is asked for and counts down
  // `adSeconds` when shown.
  static engine::AdsSdkSettings SimulatedSdk(float adSeconds = engine::AdsSdkSettings{}.adSeconds) {
    engine::AdsSdkSettings sdk;
    sdk.mode = engine::AdsSdkMode::Simulated;
    sdk.loadSeconds = 0.5f;
    sdk.adSeconds = adSeconds;
    return sdk;
  }
  AdNetworkManager* adapter = nullptr;
  MainUIState* state = nullptr;

  AdsManager* BuildWithSdk(engine::AdsSdkSettings sdk, AdsManager::Settings settings = {true, false, false}) {
    engine::AdsSdk::Configure(sdk);
    AdsManager* ads = Build(settings);
    game->BeginBuild();
    adapter = game->CreateObject("AdNetwork")->AddComponent<AdNetworkManager>();
    state = game->CreateObject("MainUIState")->AddComponent<MainUIState>();
    state->redrawBtn = game.ButtonObject("RedrawBtn");
    state->redrawWaitImg = game.UIObject("RedrawWait");
    game->EndBuild();
    return ads;
  }
  ~AdsWithSdkTest() override { engine::AdsSdk::Configure({}); }
};

TEST_F(AdsWithSdkTest, ADoubleTapShowsOneAdAndAnEarnedAdPaysOnce) {
  engine::AdsSdkSettings sdk = SimulatedSdk(2.0f);
  AdsManager* ads = BuildWithSdk(sdk);
  game.Step(1.0f);
  ASSERT_TRUE(ads->rewardIsLoaded);
  EXPECT_TRUE(state->redrawBtn->interactable);
  const int money = game.Money();
  const int gift = man->rewardCount;
  ads->ShowRewardedAd(RewardADType::MoneyMan);
  ads->ShowRewardedAd(RewardADType::MoneyMan);
  EXPECT_EQ(engine::AdsSdk::ShowCount(), 1);
  EXPECT_FALSE(state->redrawBtn->interactable);
  game.Step(0.1f);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  EXPECT_TRUE(game->audio.listenerPaused());
  ads->ShowRewardedAd(RewardADType::MoneyMan);  // a tap while it shows is dropped
  game.Step(2.2f);
  EXPECT_TRUE(engine::AdsSdk::Overlay().rewardEarned);
  EXPECT_FALSE(game->audio.listenerPaused());
  EXPECT_EQ(game.Money(), money);  // paid on close
  engine::AdsSdk::Close();
  game.Step(0.3f);
  EXPECT_EQ(game.Money(), money + gift);
  EXPECT_EQ(Videos(), 1);
  EXPECT_EQ(game->time.timeScale, 1.0f);
  EXPECT_FALSE(ads->isRewardADShowing);
  // A fresh ad loads for the next request.
  game.Step(1.0f);
  EXPECT_TRUE(ads->rewardIsLoaded);
  EXPECT_TRUE(state->redrawBtn->interactable);
}

TEST_F(AdsWithSdkTest, AnEarlyCloseGrantsNothingButRestoresTimeAndSoundOnceThePanelCloses) {
  engine::AdsSdkSettings sdk = SimulatedSdk(5.0f);
  AdsManager* ads = BuildWithSdk(sdk);
  game.Step(1.0f);
  const int money = game.Money();
  man->MoneyManBtnOnclick();  // the money man panel is open
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::MoneyMan);
  man->AcquireBtnOnclick();
  game.Step(1.0f);
  ASSERT_TRUE(engine::AdsSdk::Overlay().isShowing);
  engine::AdsSdk::Close();
  game.Step(0.3f);
  EXPECT_EQ(game.Money(), money);
  EXPECT_EQ(Videos(), 0);
  EXPECT_FALSE(game->audio.listenerPaused());
  EXPECT_FALSE(ads->isRewardADShowing);
  // The panel still holds the screen: the game stays paused behind it until it closes.
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::MoneyMan);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  man->CloseBtnOnclick();
  game.Step(0.3f);
  EXPECT_EQ(game->time.timeScale, 1.0f);
}

TEST_F(AdsWithSdkTest, EarnedAndClosedFromSdkThreadsPayOnceInEitherOrder) {
  engine::AdsSdkSettings sdk = SimulatedSdk();
  AdsManager* ads = BuildWithSdk(sdk);
  game.Step(1.0f);
  for (int round = 0; round < 20; ++round) {
    man->ShowMoneyManBtn();
    const int money = game.Money();
    const int gift = man->rewardCount;
    ads->isRewardADShowing = true;
    ads->rewardAdType = RewardADType::MoneyMan;
    // Two SDK threads race to report; each queues from a short-lived thread of its own.
    std::thread earned([this] { adapter->OnSdkEarnedReward(); });
    std::thread closed([this] { adapter->OnSdkClosed(); });
    earned.join();
    closed.join();
    game.Step(0.2f);
    EXPECT_EQ(game.Money(), money + gift);
    EXPECT_EQ(Videos(), std::min(round + 1, 7));
  }
}

// What the game saw of the ad network, frame by frame: the ready flag, the overlay and
// the money paid. Loads fail at a rate, so both the retry and the show paths run.
std::vector<std::string> PlayAdsAndLog(AdsManager* ads, ProgressionScene& game) {
  std::vector<std::string> log;
  const int start = game.Money();  // the save carries over a relaunch
  for (int frame = 0; frame < 900; ++frame) {
    game.Frame(0.05f);
    if (ads->rewardIsLoaded && !ads->isRewardADShowing) ads->ShowRewardedAd(RewardADType::MoneyMan);
    const engine::AdOverlay overlay = engine::AdsSdk::Overlay();
    if (overlay.rewardEarned) engine::AdsSdk::Close();
    log.push_back(std::to_string(frame) + (ads->rewardIsLoaded ? " ready" : " -") +
                  (overlay.isShowing ? " showing" : "") + " paid " + std::to_string(game.Money() - start));
  }
  return log;
}

TEST_F(AdsWithSdkTest, TheGameSeesTheNetworksEventsInTheSameFrameHoweverSlowTheQueuingThreads) {
  engine::AdsSdkSettings sdk = SimulatedSdk(1.0f);
  sdk.failRate = 0.4f;
  sdk.seed = 7;
  AdsManager* ads = BuildWithSdk(sdk);
  const std::vector<std::string> quick = PlayAdsAndLog(ads, game);
  ASSERT_GT(engine::AdsSdk::ShowCount(), 3);

  // Again from the start, each queuing thread held back before it queues.
  game.RelaunchAll();
  AdNetworkManager::relayDelayForTests = [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); };
  ads = BuildWithSdk(sdk);
  const std::vector<std::string> slow = PlayAdsAndLog(ads, game);
  AdNetworkManager::relayDelayForTests = nullptr;
  ASSERT_EQ(quick.size(), slow.size());
  for (std::size_t i = 0; i < quick.size(); ++i) ASSERT_EQ(quick[i], slow[i]) << "frame " << i;
}

TEST_F(AdsWithSdkTest, AnIdleNetworkCostsTheFrameNoCallToTheSdksThread) {
  engine::AdsSdkSettings sdk = SimulatedSdk(2.0f);
  AdsManager* ads = BuildWithSdk(sdk);
  game.Step(1.0f);
  ASSERT_TRUE(ads->rewardIsLoaded);
  const int settled = engine::AdsSdk::WorkerCommandCount();
  game.Step(5.0f);
  EXPECT_EQ(engine::AdsSdk::WorkerCommandCount(), settled);
  // While an ad counts down the worker is called once, when the reward falls due.
  ads->ShowRewardedAd(RewardADType::MoneyMan);
  const int shown = engine::AdsSdk::WorkerCommandCount();
  game.Step(1.0f);
  EXPECT_EQ(engine::AdsSdk::WorkerCommandCount(), shown);
  EXPECT_NEAR(engine::AdsSdk::Overlay().secondsLeft, 1.0f, 0.05f);
  game.Step(1.1f);
  EXPECT_TRUE(engine::AdsSdk::Overlay().rewardEarned);
  EXPECT_EQ(engine::AdsSdk::WorkerCommandCount(), shown + 1);
}

TEST_F(AdsWithSdkTest, FailedLoadsBackOffOnGameTimeAndASuccessResets) {
  AdsManager* ads = BuildWithSdk({});  // mode none: every load fails
  std::vector<double> loadTimes;
  int seen = 0;
  auto watch = [&](float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) {
      game.Frame(0.1f);
      if (engine::AdsSdk::LoadRequestCount() != seen) {
        seen = engine::AdsSdk::LoadRequestCount();
        loadTimes.push_back(game->time.time);
      }
    }
  };
  watch(0.5f);
  ASSERT_EQ(seen, 1);
  // A paused game holds the pending retry.
  CommonUnit::PauseGame();
  game.Step(60, 0.5f);
  EXPECT_EQ(engine::AdsSdk::LoadRequestCount(), 1);
  CommonUnit::ContinueGame();
  watch(5 + 10 + 15 + 20 + 25 + 30 + 35 + 40 + 45 + 50 + 3);
  ASSERT_EQ(loadTimes.size(), 11u);
  for (std::size_t i = 1; i < loadTimes.size(); ++i)
    EXPECT_NEAR(loadTimes[i] - loadTimes[i - 1], 5.0 * static_cast<double>(i), 0.35) << i;
  EXPECT_EQ(adapter->requestCount, 11);
  EXPECT_FALSE(ads->rewardIsLoaded);

  // The service comes back: the next attempt (55 s on) succeeds and resets the count.
  engine::AdsSdkSettings sdk = SimulatedSdk();
  engine::AdsSdk::Configure(sdk);
  seen = 0;
  game.Step(56, 0.1f);
  EXPECT_TRUE(ads->rewardIsLoaded);
  EXPECT_EQ(adapter->requestCount, 0);
  // The next load fails: the wait starts again from 5 s.
  sdk.failRate = 1.0f;
  engine::AdsSdk::Configure(sdk);
  adapter->RequestAndLoadRewardedAd();
  game.Step(1.0f, 0.1f);
  EXPECT_EQ(adapter->requestCount, 1);
  EXPECT_FLOAT_EQ(adapter->retryWait(), 5.0f);
}

}  // namespace
