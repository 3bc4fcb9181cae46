// The main-thread queue under load from many threads (also built with ThreadSanitizer
// by scripts/tsan_check.sh): every action runs exactly once, in order per thread, on
// the main thread, in the frame after it was queued; and a whole rewarded-ad round
// trip through the SDK's worker thread and the adapter's queuing threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads/ad_network_manager.h"
#include "ads/ads_manager.h"
#include "engine/ads_sdk.h"
#include "support/game_scene.h"

namespace {

struct ActionRun {
  int thread, seq;
  long long ranIn;  // the frame it ran in
};

// The frames read just before and just after one action was queued.
struct Bounds {
  long long before = 0, after = 0;
};

TEST(MainThreadQueue, ManyThreadsQueueWhileTheMainThreadDrains) {
  test::GameScene game;
  game->BeginBuild();
  game->CreateObject("AdsManager")->AddComponent<AdsManager>();
  game->EndBuild();

  constexpr int kThreads = 8;
  constexpr int kPerThread = 1500;
  auto isDelayed = [](int seq) { return seq % 10 == 9; };
  std::atomic<long long> frame{0};
  std::atomic<int> producing{kThreads};
  const auto mainId = std::this_thread::get_id();
  // Written only by the actions, which run on the main thread.
  std::vector<ActionRun> runs;
  std::vector<std::pair<long long, long long>> followUps;  // frame queued in, frame run in
  bool offMain = false;
  // Each producer writes only its own row; read after the threads are joined.
  std::vector<std::vector<Bounds>> bounds(kThreads, std::vector<Bounds>(kPerThread));

  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int seq = 0; seq < kPerThread; ++seq) {
        auto action = [&, t, seq](const std::any&) {
          if (std::this_thread::get_id() != mainId) offMain = true;
          runs.push_back({t, seq, frame.load()});
          if (seq % 500 == 0) {
            // Queued from inside the drain: waits for the next frame.
            const long long now = frame.load();
            AdsManager::QueueOnMainThread([&, now](const std::any&) { followUps.emplace_back(now, frame.load()); }, {});
          }
        };
        Bounds& b = bounds[static_cast<std::size_t>(t)][static_cast<std::size_t>(seq)];
        b.before = frame.load();
        if (isDelayed(seq))
          AdsManager::QueueOnMainThread(action, {}, 0.01f);
        else
          AdsManager::QueueOnMainThread(action, {});
        b.after = frame.load();
      }
      producing--;
    });
  }
  for (int guard = 0; guard < 200000 && producing > 0; ++guard) {
    frame++;
    game.Frame(1.0f / 60.0f);
  }
  for (auto& p : producers) p.join();
  for (int i = 0; i < 3; ++i) {
    frame++;
    game.Frame(1.0f / 60.0f);
  }

  EXPECT_FALSE(offMain);
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kThreads * kPerThread));
  // Per thread, the immediate and the delayed actions each ran once, in queue order.
  std::vector<std::vector<int>> order(kThreads * 2);
  for (const ActionRun& r : runs) {
    order[static_cast<std::size_t>(r.thread * 2 + (isDelayed(r.seq) ? 1 : 0))].push_back(r.seq);
    const Bounds& b = bounds[static_cast<std::size_t>(r.thread)][static_cast<std::size_t>(r.seq)];
    EXPECT_GE(r.ranIn, b.before);
    // The next frame at the latest (a delayed one may wait one more for its game time).
    EXPECT_LE(r.ranIn, b.after + (isDelayed(r.seq) ? 2 : 1)) << "thread " << r.thread << " seq " << r.seq;
  }
  for (int t = 0; t < kThreads; ++t) {
    std::vector<int> immediate, delayed;
    for (int seq = 0; seq < kPerThread; ++seq) (isDelayed(seq) ? delayed : immediate).push_back(seq);
    EXPECT_EQ(order[static_cast<std::size_t>(t * 2)], immediate) << "thread " << t;
    EXPECT_EQ(order[static_cast<std::size_t>(t * 2 + 1)], delayed) << "thread " << t;
  }
  ASSERT_EQ(followUps.size(), static_cast<std::size_t>(kThreads * 3));
  for (const auto& [queued, ran] : followUps) EXPECT_EQ(ran, queued + 1);
}

TEST(MainThreadQueue, RewardedAdRoundTripsThroughTheSdkThreads) {
  test::GameScene game;
  game.Audio();
  AdsManager::ConfigureDefaults({true, false, false});
  engine::AdsSdkSettings sdk;
  sdk.mode = engine::AdsSdkMode::Simulated;
  sdk.loadSeconds = 0.2f;
  sdk.adSeconds = 0.5f;
  sdk.failRate = 0.3f;
  engine::AdsSdk::Configure(sdk);
  game->BeginBuild();
  auto* ads = game->CreateObject("AdsManager")->AddComponent<AdsManager>();
  game->CreateObject("AdNetwork")->AddComponent<AdNetworkManager>();
  game->EndBuild();
  int shown = 0;
  for (int frame = 0; frame < 20000 && shown < 15; ++frame) {
    game.Frame(0.05f);
    if (ads->rewardIsLoaded && !ads->isRewardADShowing) {
      ads->ShowRewardedAd(RewardADType::MoneyMan);
      ++shown;
    }
    if (engine::AdsSdk::Overlay().rewardEarned) engine::AdsSdk::Close();
  }
  EXPECT_EQ(shown, 15);
  EXPECT_EQ(engine::AdsSdk::ShowCount(), 15);
  AdsManager::ConfigureDefaults({});
  engine::AdsSdk::Configure({});
}

}  // namespace
