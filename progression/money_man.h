// MoneyMan: a heads-up button that swings in every so often and bobs sideways;
// tapping it offers a money gift that grows with the goods unlocked, paid after a
// rewarded ad. Nothing of it is saved.
#pragma once

#include <cstdint>

#include "core/singleton.h"
#include "engine/tween.h"
#include "engine/ui.h"

class MoneyMan : public Singleton<MoneyMan> {
 public:
  engine::GameObject* panelBG = nullptr;
  engine::GameObject* moneyManPanel = nullptr;
  engine::Button* MoneyManBtn = nullptr;
  std::int32_t rewardCount = 0;
  engine::Text* rewardText = nullptr;
  engine::TweenHandle moveTween;  // the endless bobbing of the button

  void Awake() override;
  void Start() override;

  void ShowMoneyManBtn();
  void DelayShowMoneyManBtn();
  void MoneyManBtnOnclick();
  void CloseBtnOnclick();
  void AcquireBtnOnclick();
  void GetReward();  // reward of the rewarded ad MoneyMan
  void HideMoneyManPanel();
  // The button is on screen (waiting for its gift to be paid).
  bool isOffered() const;

 private:
  engine::TweenHandle showTimer_;  // the pending ShowMoneyManBtn
};
