#include "progression/offline.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ads/ads_manager.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "core/scene_data.h"
#include "engine/log.h"
#include "progression/sign_in.h"

namespace {

constexpr std::int64_t kTicksPerHour = 36'000'000'000LL;
constexpr float kBonusFactor = 1.5f;

void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}

void StartSignIn() {
  if (SignIn* signIn = SignIn::InstanceIfExists()) signIn->IniSignIn();
}

int UnlockedKinds() {
  Common* common = Common::InstanceIfExists();
  return common ? static_cast<int>(common->unlockItemTypeList.size()) : 0;
}

}  // namespace

long long Offline::HoursBetween(const engine::DateTime& a, const engine::DateTime& b) {
  return std::llabs(a.Ticks() - b.Ticks()) / kTicksPerHour;
}

std::optional<engine::DateTime> Offline::ReadOnlineTime() {
  if (!SceneData::HashKey("onlineTime")) return std::nullopt;
  auto parsed = engine::DateTime::ParseLocaleText(SceneData::GetString("onlineTime"));
  // Unreadable text (for example after a locale change) counts as no stamp: no reward, the stamp restarts.
  // Named with the shop's id: each shop keeps a stamp of its own.
  if (!parsed)
    engine::Log::Write(SceneData::FullKey("onlineTime") +
                       ": stored value cannot be read as a date-time; treated as absent");
  return parsed;
}

void Offline::Awake() { Instance(); }

void Offline::Start() {
  CommonUnit::Delay(
      this, 0.1f, [this] { IniOffline(); }, true);
}

void Offline::IniOffline() {
  long long hours = 0;
  if (auto stored = ReadOnlineTime()) {
    onlineTime = *stored;
    hours = HoursBetween(engine::Clock::Now(), onlineTime);
  }
  if (hours < 1) {
    UpdateOnline();
    StartSignIn();
    return;
  }
  offlineRewardCount = static_cast<std::int32_t>(std::min<long long>(hours, kMaxHours)) * UnlockedKinds() * 2;
  if (offlineRewardText) offlineRewardText->text = "x" + std::to_string(offlineRewardCount);
  MainManager::curUIPanel = UIPanel::Offline;
  SetShown(panelBG, true);
  CommonUnit::PauseGame();
  if (offlinePanel) {
    offlinePanel->SetActive(true);
    scene()->tweens.Scale(&offlinePanel->transform, Common::UIScale_S, 0.1f).SetUpdate(true);
  }
  // The side bars slide out as for every other panel, so none of their buttons sits
  // half under this one.
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
  UpdateOnline();
}

void Offline::UpdateOnline() {
  onlineTime = engine::Clock::Now();
  SceneData::SetString("onlineTime", onlineTime.ToLocaleText());
  CommonUnit::Delay(
      this, kStampInterval, [this] { UpdateOnline(); }, true);
}

void Offline::SingleBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Offline) return;
  AudioManager::PlayClickSound();
  if (AssetManager* assets = AssetManager::Instance()) assets->MoneyFly(offlineRewardCount);
  HideOfflinePanel();
}

void Offline::BonusBtnOnclick() {
  // A second tap on the shrinking panel must not ask (and, with no ad needed, pay) again.
  if (MainManager::curUIPanel != UIPanel::Offline) return;
  AudioManager::PlayClickSound();
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardADType::OfflineBonus);
}

void Offline::Bonus() {
  AudioManager::PlayClickSound();
  const auto bonus = static_cast<std::int32_t>(static_cast<float>(offlineRewardCount) * kBonusFactor);
  if (AssetManager* assets = AssetManager::Instance()) assets->MoneyFly(bonus);
  AudioManager::PlayRewardSound();
  HideOfflinePanel();
}

void Offline::HideOfflinePanel() {
  SetShown(panelBG, false);
  if (offlinePanel)
    scene()->tweens.Scale(&offlinePanel->transform, 0.0f, 0.1f).SetUpdate(true).OnComplete([] {
      CommonUnit::ContinueGame();
    });
  else
    CommonUnit::ContinueGame();
  MainManager::curUIPanel = UIPanel::Main;
  // Back in before the calendar asks for the screen: if it opens, its own slide-out is
  // the later tween and wins.
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
  StartSignIn();
}
