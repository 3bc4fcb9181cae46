// AssetManager: the wallet and the money counter. The saved amount changes (and is
// written) at once; the shown amount follows when a gain's flying icon lands, and
// drops at once while money is paid into a purchase pad.
#pragma once

#include <cstdint>

#include "core/singleton.h"
#include "engine/ui.h"

class AssetManager : public Singleton<AssetManager> {
 public:
  std::int32_t moneyCount = 0;
  std::int32_t showMoneyCount = 0;
  std::int32_t pushMoneyCount = 0;
  engine::Text* moneyText = nullptr;
  engine::Transform* moneyFlyTarPoint = nullptr;
  engine::Transform* moneyImgParent = nullptr;
  std::int32_t perPushCount = 1;

  void Awake() override;
  void Start() override;

  // Adds (saturating at the 32-bit limits) and stores under "moneyCount".
  void UpdateAndSaveMoneyData(std::int32_t changeValue);
  void UpdateMoneyText();
  void MoneyFly(std::int32_t count);
  void PickMoney(std::int32_t count);
  void GetMoneyAni(std::int32_t count);
  void CostMoney(std::int32_t count);
  void StartPushMoney();
  void PushMoney(std::int32_t pushCount);
  void SavePushMoney();
  void AddMoney();
};

// a + b clamped to the 32-bit range.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
