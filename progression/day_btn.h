// DayBtn: one day of the sign-in calendar — its state, reward label, marks and the
// glow behind a claimable day. Set up and refreshed by SignIn.
#pragma once

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "progression/sign_in.h"

class DayBtn : public engine::Component {
 public:
  int dayNum = 0;
  SignInType signInType = SignInType::Wait;
  engine::Image* rewardImg = nullptr;
  engine::GameObject* acquiredImg = nullptr;
  engine::GameObject* replenishImg = nullptr;
  engine::Text* rewardCountText = nullptr;
  engine::GameObject* ADWaitImg = nullptr;  // used in the Replenish state only
  engine::Transform* lightImg = nullptr;    // carries an Image
  engine::TweenHandle lightTween;
  engine::Text* dayNumText = nullptr;

  void InitializeDayBtn(int num);
  void OnSignIn();
  void OnSignedIn();
  void OnWait();
  void OnReplenish();
  void SignInBtnOnclick();
  void OnADLoaded();
  void OnADLoading();

 private:
  // The common part of every look: glow still, marks, alpha, outlines, sprite, wait mark scale.
  void ApplyLook(bool acquired, bool replenish, bool faded, int spriteIndex, float waitScale);
};
