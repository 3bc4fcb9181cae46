// AdNetworkManager: the only code that talks to the rewarded-ad SDK. Loads one ad at
// a time, shows it when AdsManager asks, reloads after each showing, backs off a
// failed load (5 s x failures, up to 300 s, on game time), and turns every SDK event
// into a reaction queued on AdsManager's main-thread queue from a short-lived thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads_sdk.h"
#include "engine/object.h"

class AdNetworkManager : public engine::Component {
 public:
  static constexpr int kMaxRequestCount = 60;
  static constexpr float kRetryStep = 5.0f;
  static inline std::string rewardedUnitId = "fts-release/rewarded";  // production unit

  std::unique_ptr<engine::RewardedAd> rewardedAd;
  int requestCount = 0;  // consecutive failed loads (0 to 60)

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd();
  bool IsRewardedAdLoaded() const;
  // The unit id in use: production or the SDK's test id, by AdsManager::adIsRelease.
  std::string UnitId() const;

  // Called by the SDK on its thread: each starts a short-lived thread that queues the reaction.
  void OnSdkLoaded();
  void OnSdkFailedToLoad();
  void OnSdkOpening();
  void OnSdkEarnedReward();  // also sets AdsManager::isFinish at once, on the SDK's thread
  void OnSdkClosed();

  // The reactions, run on the main thread.
  void LoadedReaction();
  void FailedReaction();
  void OpeningReaction();
  void EarnedReaction();
  void ClosedReaction();

  // A retry is counting down; the wait it counts to.
  bool isRetrying() const { return retrying_; }
  float retryWait() const { return static_cast<float>(requestCount) * kRetryStep; }
  // Waits for the short-lived queuing threads started so far. AdsManager calls it
  // before each drain, so an event the SDK delivered before that point is in the
  // queue whatever the threads' timing: every run sees it in the same frame.
  void JoinRelayThreads();
  // Tests only: runs on each queuing thread before it queues (to hold it back).
  static inline void (*relayDelayForTests)() = nullptr;

 private:
  void Relay(void (AdNetworkManager::*reaction)());
  void StartRetry();

  engine::WeakRef<AdNetworkManager> self_;
  bool retrying_ = false;
  float retryElapsed_ = 0;
  long long retryStartFrame_ = 0;
  std::mutex relayLock_;
  std::vector<std::thread> relays_;
  std::atomic<int> relayCount_{0};  // entries of relays_, readable without the lock
};
