#include "ads/ad_network_manager.h"

#include <utility>

#include "ads/ads_manager.h"
#include "core/audio_manager.h"
#include "core/common_unit.h"
#include "engine/scene.h"

void AdNetworkManager::Start() {
  self_.Reset(this);
  if (AdsManager::Instance) AdsManager::Instance->adNetwork = this;
  Init();
}

void AdNetworkManager::OnDestroy() {
  // No SDK event of ours after this, and no queuing thread left running.
  rewardedAd.reset();
  JoinRelayThreads();
  if (AdsManager::Instance && AdsManager::Instance->adNetwork == this) AdsManager::Instance->adNetwork = nullptr;
}

void AdNetworkManager::Init() {
  if (AdsManager::Instance && AdsManager::Instance->isDisableAds) return;
  RequestAndLoadRewardedAd();
}

std::string AdNetworkManager::UnitId() const {
  const bool release = !AdsManager::Instance || AdsManager::Instance->adIsRelease;
  return release ? rewardedUnitId : std::string(engine::AdsSdk::kTestRewardedUnitId);
}

void AdNetworkManager::RequestAndLoadRewardedAd() {
  engine::RewardedAdEvents events;
  events.onLoaded = [this] { OnSdkLoaded(); };
  events.onFailedToLoad = [this] { OnSdkFailedToLoad(); };
  events.onOpening = [this] { OnSdkOpening(); };
  events.onUserEarnedReward = [this] { OnSdkEarnedReward(); };
  events.onClosed = [this] { OnSdkClosed(); };
  // The old ad goes first: after its destructor it delivers nothing more.
  rewardedAd.reset();
  rewardedAd = std::make_unique<engine::RewardedAd>(UnitId(), std::move(events));
  rewardedAd->Load();
}

void AdNetworkManager::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

bool AdNetworkManager::IsRewardedAdLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdNetworkManager::Update() {
  // The SDK keeps time with the frames (unscaled: an ad counts down while the game is paused).
  engine::AdsSdk::Tick(scene()->time.unscaledDeltaTime);
  // Collect the queuing threads; they only ever take a lock and return.
  JoinRelayThreads();
  if (!retrying_ || scene()->time.frameCount <= retryStartFrame_) return;
  retryElapsed_ += scene()->time.deltaTime;
  if (retryElapsed_ >= retryWait()) {
    retrying_ = false;
    RequestAndLoadRewardedAd();
  }
}

// ---- SDK thread ----

void AdNetworkManager::Relay(void (AdNetworkManager::*reaction)()) {
  engine::WeakRef<AdNetworkManager> self = self_;
  auto queue = [self, reaction] {
    if (relayDelayForTests) relayDelayForTests();
    AdsManager::QueueOnMainThread(
        [self, reaction](const std::any&) {
          if (AdNetworkManager* adapter = self.Get()) (adapter->*reaction)();
        },
        std::any{});
  };
#ifdef __EMSCRIPTEN__
  // The web build has one thread: the reaction is queued at once, for the next frame.
  queue();
  return;
#endif
  std::thread relay(queue);
  std::lock_guard<std::mutex> guard(relayLock_);
  relays_.push_back(std::move(relay));
  relayCount_ = static_cast<int>(relays_.size());
}

void AdNetworkManager::JoinRelayThreads() {
  // The SDK starts queuing threads only inside calls the main thread waits for, so
  // a zero count read here is up to date for everything delivered so far.
  if (relayCount_ == 0) return;
  std::vector<std::thread> done;
  {
    std::lock_guard<std::mutex> guard(relayLock_);
    done.swap(relays_);
    relayCount_ = 0;
  }
  for (auto& t : done)
    if (t.joinable()) t.join();
}

void AdNetworkManager::OnSdkLoaded() { Relay(&AdNetworkManager::LoadedReaction); }
void AdNetworkManager::OnSdkFailedToLoad() { Relay(&AdNetworkManager::FailedReaction); }
void AdNetworkManager::OnSdkOpening() { Relay(&AdNetworkManager::OpeningReaction); }

void AdNetworkManager::OnSdkEarnedReward() {
  // Set before anything is queued, so the close reaction sees it whichever thread queues first.
  AdsManager::SetFinishFromAnyThread();
  Relay(&AdNetworkManager::EarnedReaction);
}

void AdNetworkManager::OnSdkClosed() { Relay(&AdNetworkManager::ClosedReaction); }

// ---- main thread ----

void AdNetworkManager::LoadedReaction() {
  requestCount = 0;
  if (AdsManager::Instance) AdsManager::Instance->HandleLoaded();
}

void AdNetworkManager::FailedReaction() {
  StartRetry();
  if (AdsManager::Instance) AdsManager::Instance->HandleFailedToLoad();
}

void AdNetworkManager::OpeningReaction() {
  if (AdsManager::Instance) AdsManager::Instance->HandleOpen();
}

void AdNetworkManager::EarnedReaction() {
  if (AdsManager::Instance) AdsManager::Instance->HandleShowResult();
}

void AdNetworkManager::ClosedReaction() {
  CommonUnit::RestoreTimeScale();
  AudioManager::ContinueBGM();
  AudioManager::UpdateSoundState();
  if (AdsManager::Instance) AdsManager::Instance->HandleRewardedAdClosed();
  RequestAndLoadRewardedAd();
}

void AdNetworkManager::StartRetry() {
  if (requestCount < kMaxRequestCount) ++requestCount;
  retrying_ = true;
  retryElapsed_ = 0;
  retryStartFrame_ = scene()->time.frameCount;
}
