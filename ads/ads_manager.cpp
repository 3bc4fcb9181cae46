#include "ads/ads_manager.h"

#include <utility>

#include "ads/ad_network_manager.h"
#include "ads/main_ui_state.h"
#include "core/audio_manager.h"
#include "core/common_unit.h"
#include "engine/ads_sdk.h"
#include "engine/scene.h"
#include "progression/blind_box.h"
#include "progression/money_man.h"
#include "progression/offline.h"
#include "progression/random_event.h"
#include "progression/sign_in.h"
#include "progression/task.h"
#include "ui/tip.h"

namespace {

// Kept across scene loads on purpose: the app sets them once, before the first scene.
AdsManager::Settings& DefaultSettings() {
  static AdsManager::Settings settings;
  return settings;
}

}  // namespace

void AdsManager::ConfigureDefaults(const Settings& settings) { DefaultSettings() = settings; }
AdsManager::Settings AdsManager::Defaults() { return DefaultSettings(); }

void AdsManager::Awake() {
  {
    std::lock_guard<std::mutex> guard(instanceLock_);
    if (Instance && Instance != this) {
      // The manager of an earlier scene lives on; this one goes.
      scene()->Destroy(gameObject());
      return;
    }
    Instance = this;
  }
  scene()->DontDestroyOnLoad(gameObject());
  gameTime_ = scene()->time.time;
  if (isDisableAds || isNotAd) rewardIsLoaded = true;
}

void AdsManager::OnDestroy() {
  std::lock_guard<std::mutex> guard(instanceLock_);
  if (Instance == this) Instance = nullptr;
}

void AdsManager::Update() { RunQueuedActions(); }

bool AdsManager::AdapterHasAdLoaded() const { return adNetwork && adNetwork->IsRewardedAdLoaded(); }

bool AdsManager::IsRewardReady() const {
  if (isDisableAds) return true;
  if (isRewardADShowing) return false;  // a request now would be dropped
  return isNotAd || (rewardIsLoaded && AdapterHasAdLoaded());
}

void AdsManager::ShowRewardedAd(RewardADType type) {
  if (isDisableAds) {
    rewardAdType = type;
    GetReward();
    return;
  }
  if (isRewardADShowing) return;
  // The ready flag can be set before any ad has loaded (it starts set with isNotAd);
  // without a loaded ad the request ends here like one with nothing ready, so no
  // showing flag is left behind that would refuse every later request.
  if (rewardIsLoaded && AdapterHasAdLoaded()) {
    isRewardADShowing = true;
    isFinish = false;
    rewardAdType = type;
    if (MainUIState::Instance) MainUIState::Instance->OnADLoading();
    adNetwork->ShowRewardedAd();
    rewardIsLoaded = false;
    return;
  }
  if (isNotAd) {
    rewardAdType = type;
    GetReward();
    return;
  }
  Tip::ShowADTip();
}

void AdsManager::QueueOnMainThread(QueuedAction action, std::any param) {
  QueueOnMainThread(std::move(action), std::move(param), 0.0f);
}

void AdsManager::QueueOnMainThread(QueuedAction action, std::any param, float time) {
  // The instance lock keeps the manager alive while we queue: it is cleared under it.
  std::lock_guard<std::mutex> instanceGuard(instanceLock_);
  AdsManager* manager = Instance;
  if (!manager) return;
  if (time != 0.0f) {
    std::lock_guard<std::mutex> guard(manager->delayedLock_);
    manager->listDelayedActions.push_back(
        {std::move(action), std::move(param), static_cast<float>(manager->gameTime_.load()) + time});
    manager->delayedCount_ = manager->listDelayedActions.size();
  } else {
    std::lock_guard<std::mutex> guard(manager->noDelayLock_);
    manager->listNoDelayActions.push_back({std::move(action), std::move(param)});
    manager->noDelayCount_ = manager->listNoDelayActions.size();
  }
}

void AdsManager::SetFinishFromAnyThread() {
  std::lock_guard<std::mutex> instanceGuard(instanceLock_);
  if (Instance) Instance->isFinish.store(true);
}

void AdsManager::RunQueuedActions() {
  gameTime_ = scene()->time.time;
  // The SDK's events of earlier calls are queued by short-lived threads: wait for
  // them, so what runs in this frame does not depend on how fast those threads were.
  if (adNetwork) adNetwork->JoinRelayThreads();
  if (noDelayCount_ > 0) {
    {
      std::lock_guard<std::mutex> guard(noDelayLock_);
      currentActions.clear();
      currentActions.swap(listNoDelayActions);
      noDelayCount_ = 0;
    }
    // Without the lock: an action may queue more, which waits for the next frame.
    for (auto& item : currentActions)
      if (item.action) item.action(item.param);
    currentActions.clear();
  }
  if (delayedCount_ > 0) {
    const float now = static_cast<float>(gameTime_.load());
    {
      std::lock_guard<std::mutex> guard(delayedLock_);
      currentDelayed.clear();
      std::vector<DelayedQueueItem> waiting;
      for (auto& item : listDelayedActions) (item.time <= now ? currentDelayed : waiting).push_back(std::move(item));
      listDelayedActions.swap(waiting);
      delayedCount_ = listDelayedActions.size();
    }
    for (auto& item : currentDelayed)
      if (item.action) item.action(item.param);
    currentDelayed.clear();
  }
}

void AdsManager::HandleLoaded() {
  rewardIsLoaded = true;
  if (MainUIState::Instance) MainUIState::Instance->OnADLoaded();
}

void AdsManager::HandleFailedToLoad() {
  rewardIsLoaded = false;
  // With isNotAd a request is still granted: the buttons must not wait for a load.
  if (MainUIState::Instance && IsRewardReady()) MainUIState::Instance->OnADLoaded();
}

void AdsManager::HandleOpen() {
  scene()->time.timeScale = 0;
  AudioManager::PauseSound();
  rewardIsLoaded = false;
}

void AdsManager::HandleShowResult() {
  // Only for the ad on screen: when the close was handled first, the reward has been
  // paid already and setting the flag again would pay a later, unearned ad.
  if (isRewardADShowing) isFinish = true;
  AudioManager::ContinueSound();
}

void AdsManager::HandleRewardedAdClosed() {
  isRewardADShowing = false;
  // Put into the loading state when the ad was shown; usable again at once when the
  // next request needs no ad.
  if (MainUIState::Instance && IsRewardReady()) MainUIState::Instance->OnADLoaded();
  engine::Scene* s = scene();
  s->tweens.Delay(0.1f).SetUpdate(true).SetTarget(gameObject()).OnComplete([] {
    // A panel still open (the blind box, the calendar, the tasks) keeps the game paused.
    CommonUnit::RestoreTimeScale();
    AudioManager::ContinueSound();
  });
  if (!isFinish) return;
  for (const auto& handler : OnRewardAdFinish)
    if (handler) handler(rewardAdType);
  isFinish = false;
  GetReward();
}

void AdsManager::GetReward() {
  switch (rewardAdType) {
    case RewardADType::Replenish:
      if (SignIn* signIn = SignIn::InstanceIfExists()) signIn->Sign_In();
      break;
    case RewardADType::SkipTask:
      if (Task::instance) Task::instance->SkipTask();
      break;
    case RewardADType::OfflineBonus:
      if (Offline* offline = Offline::InstanceIfExists()) offline->Bonus();
      break;
    case RewardADType::Redraw:
      if (BlindBox* box = BlindBox::InstanceIfExists()) box->Redraw();
      break;
    case RewardADType::Event:
      if (RandomEvent* events = RandomEvent::InstanceIfExists()) events->TriggetEvent();
      break;
    case RewardADType::MoneyMan:
      if (MoneyMan* man = MoneyMan::InstanceIfExists()) man->GetReward();
      break;
  }
  if (Task::instance) Task::instance->VideoEvent();
}

bool AdsManager::IsNetworkReachability() {
  const auto reach = engine::AdsSdk::Reachability();
  return reach == engine::NetworkReachability::ViaCarrierDataNetwork ||
         reach == engine::NetworkReachability::ViaLocalAreaNetwork;
}
