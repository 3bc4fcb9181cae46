// Offline: money for the hours the game was away (at least one, at most six), offered
// 0.1 s after the scene starts; the plain amount or 1.5 times by a rewarded ad.
// Hands over to the daily sign-in once its panel closes or was not needed.
#pragma once

#include <cstdint>
#include <optional>

#include "core/singleton.h"
#include "engine/clock.h"
#include "engine/ui.h"

class Offline : public Singleton<Offline> {
 public:
  static constexpr int kMaxHours = 6;
  static constexpr float kStampInterval = 60.0f;  // unscaled seconds between stamps

  engine::GameObject* panelBG = nullptr;
  engine::GameObject* offlinePanel = nullptr;
  engine::DateTime onlineTime;
  std::int32_t offlineRewardCount = 0;
  engine::Text* offlineRewardText = nullptr;

  // Whole hours between two moments (either order).
  static long long HoursBetween(const engine::DateTime& a, const engine::DateTime& b);
  // The stored "onlineTime", or nothing when absent or unreadable.
  static std::optional<engine::DateTime> ReadOnlineTime();

  void Awake() override;
  void Start() override;

  void IniOffline();
  void UpdateOnline();
  void SingleBtnOnclick();
  void BonusBtnOnclick();
  void Bonus();  // reward of the rewarded ad OfflineBonus
  void HideOfflinePanel();
};
