// The rewarded-ad SDK stand-in: ad objects for a unit id that load, report whether
// they are loaded and show full screen, with events delivered on the SDK's own
// worker thread. Modes: None (every load fails) and Simulated (loads after a short
// delay, fails at a set rate, shows an overlay whose countdown earns the reward).
// Its clock is driven by the host (Tick), so runs are repeatable; Tick reaches the
// worker only when a load ends or a countdown runs out. Used by the ad adapter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class AdsSdkMode { None, Simulated };

struct AdsSdkSettings {
  AdsSdkMode mode = AdsSdkMode::None;
  float loadSeconds = 1.5f;  // a simulated load takes this long
  float failRate = 0.0f;     // share of simulated loads that fail, 0 to 1
  float adSeconds = 5.0f;    // the countdown of a shown ad; the reward is earned at its end
  std::uint64_t seed = 1;
};

// What the front end draws while an ad is on screen; the close button calls Close().
struct AdOverlay {
  bool isShowing = false;
  float secondsLeft = 0;      // of the countdown
  bool rewardEarned = false;  // the countdown has ended
  bool canClose = false;      // the close button is live (from the start; closing early forfeits)
  std::string unitId;
};

// The events of one rewarded ad; each is called on the SDK's worker thread.
struct RewardedAdEvents {
  std::function<void()> onLoaded;
  std::function<void()> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onUserEarnedReward;
  std::function<void()> onClosed;
};

// One rewarded ad. After the destructor returns no event of it is delivered any more.
class RewardedAd {
 public:
  RewardedAd(const std::string& unitId, RewardedAdEvents events);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  void Load();  // a plain request
  bool IsLoaded() const;
  void Show();  // full screen, when loaded and no other ad is on screen
  const std::string& unitId() const { return unitId_; }

 private:
  std::uint64_t id_;
  std::string unitId_;
};

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class AdsSdk {
 public:
  static constexpr const char* kTestRewardedUnitId = "fts-test/rewarded";

  // Resets the SDK: mode and timings, its clock, the overlay. Existing ads stay.
  static void Configure(const AdsSdkSettings& settings);
  static AdsSdkSettings Settings();
  // Moves the SDK's clock on; due loads finish and the overlay counts down. When
  // something fell due it returns once the worker has delivered its events; otherwise
  // it returns at once without involving the worker.
  static void Tick(float seconds);
  static AdOverlay Overlay();
  static void Close();              // the overlay's close button
  static int LoadRequestCount();    // loads asked for since the last Configure
  static int ShowCount();           // ads put on screen since the last Configure
  static int WorkerCommandCount();  // calls handed to the worker since the last Configure

  // The device's internet reachability (set by the host; LAN by default).
  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability value);
};

}  // namespace engine
