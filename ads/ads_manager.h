// AdsManager: the game's single front for rewarded ads (requested by purpose, reward
// dispatched to that purpose's handler and counted for the daily Video task), and
// the main-thread queue that the ad adapter feeds from SDK threads. Lives for the run.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/object.h"

class AdNetworkManager;

// The purpose of a rewarded ad.
enum class RewardADType : std::int32_t {
  Replenish = 0,
  SkipTask = 1,
  OfflineBonus = 2,
  Redraw = 3,
  Event = 4,
  MoneyMan = 5
};

using QueuedAction = std::function<void(const std::any& param)>;

struct NoDelayedQueueItem {
  QueuedAction action;
  std::any param;
};

struct DelayedQueueItem {
  QueuedAction action;
  std::any param;
  float time = 0;  // game time in seconds at or after which it runs
};

class AdsManager : public engine::Component {
 public:
  // Written on the main thread only, under the instance lock (see QueueOnMainThread).
  static inline AdsManager* Instance = nullptr;

  AdNetworkManager* adNetwork = nullptr;  // set by the adapter when it starts
  RewardADType rewardAdType = RewardADType::Replenish;
  bool rewardIsLoaded = false;
  bool adIsRelease = Defaults().adIsRelease;    // production unit id (else the SDK's test id)
  bool isDisableAds = Defaults().isDisableAds;  // every request granted at once, no ad
  bool isNotAd = Defaults().isNotAd;            // no ad ready: grant at once instead of the tip
  std::atomic<bool> isFinish{false};            // also set from the SDK's thread
  std::vector<std::function<void(RewardADType)>> OnRewardAdFinish;
  bool isRewardADShowing = false;
  std::vector<NoDelayedQueueItem> listNoDelayActions;  // guarded by its own lock
  std::vector<DelayedQueueItem> listDelayedActions;    // guarded by its own lock
  std::vector<NoDelayedQueueItem> currentActions;      // main thread only
  std::vector<DelayedQueueItem> currentDelayed;        // main thread only

  // The three settings a new manager takes; the app sets them (command line) before the scene starts.
  struct Settings {
    bool adIsRelease = true;
    bool isDisableAds = false;
    bool isNotAd = true;
  };
  static void ConfigureDefaults(const Settings& settings);
  static Settings Defaults();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool RewardIsLoaded() const { return rewardIsLoaded; }
  // A request made now would be granted: an ad is loaded to show, or none is needed
  // (isNotAd, isDisableAds). The ad buttons are usable exactly then.
  bool IsRewardReady() const;
  void ShowRewardedAd(RewardADType type);
  // Callable from any thread; the action runs on the main thread in a later frame step.
  static void QueueOnMainThread(QueuedAction action, std::any param);
  static void QueueOnMainThread(QueuedAction action, std::any param, float time);
  // The earned-reward flag, written from the SDK's thread the moment the reward is earned.
  static void SetFinishFromAnyThread();

  void HandleLoaded();
  void HandleFailedToLoad();
  void HandleOpen();
  void HandleShowResult();
  void HandleRewardedAdClosed();
  void GetReward();
  static bool IsNetworkReachability();

  // The per-frame step: runs the queued actions that are due (also called by Update).
  void RunQueuedActions();

 private:
  bool AdapterHasAdLoaded() const;
  std::mutex noDelayLock_;  // the lock of listNoDelayActions
  std::mutex delayedLock_;  // the lock of listDelayedActions
  std::atomic<std::size_t> noDelayCount_{0};
  std::atomic<std::size_t> delayedCount_{0};
  std::atomic<double> gameTime_{0};  // the scene's game time, readable from any thread
  static inline std::mutex instanceLock_;
};
