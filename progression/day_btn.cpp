/*
 * Shows one calendar day in one of four looks and routes its click by the same state. Each On...
 * state method records signInType, then calls ApplyLook, which resets whatever the previous look
 * left behind. A click claims through SignIn, asks for a rewarded ad, or shows a tip.
 */
#include "progression/day_btn.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/audio_manager.h"
#include "core/data_manager.h"
#include "engine/scene.h"
#include "ui/tip.h"

namespace {

const engine::Color kOutline{0.33f, 0.2f, 0.33f, 1};
const engine::Color kOutlineFaded{0.33f, 0.2f, 0.33f, 0.5f};
const engine::Color kGlow{1, 0.83f, 0.33f, 1};
constexpr int kLastDay = 6;

void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}

}  // namespace

void DayBtn::InitializeDayBtn(int num) {
  // Set this before any look is applied: ApplyLook picks the background by dayNum.
  dayNum = num;
  if (rewardCountText)
    if (SignIn* signIn = SignIn::InstanceIfExists())
      rewardCountText->text = "x" + std::to_string(signIn->RewardOf(num));
}

void DayBtn::ApplyLook(bool acquired, bool replenish, bool faded, int spriteIndex, float waitScale) {
  // The claimable day's spin loops without end, so it is stopped before the rotation is reset;
  // otherwise it would keep turning the light.
  lightTween.Kill();
  if (lightImg) {
    lightImg->SetLocalEulerAngles({0, 0, 0});
    lightImg->SetLocalScale(engine::Vec3::One());
    if (auto* glow = lightImg->gameObject()->GetComponent<engine::Image>()) glow->color = engine::Color{};
  }
  SetShown(acquiredImg, acquired);
  SetShown(replenishImg, replenish);
  if (rewardImg) rewardImg->color.a = faded ? 0.5f : 1.0f;
  for (engine::Text* label : {rewardCountText, dayNumText})
    if (label) label->outlineColor = faded ? kOutlineFaded : kOutline;
  if (auto* background = gameObject()->GetComponent<engine::Image>()) {
    if (SignIn* signIn = SignIn::InstanceIfExists()) {
      // Sprites 0 to 2 serve ordinary days and 3 to 5 the last one: a claimable look (2) on day 6
      // uses sprite 5, so the list needs six entries.
      const int index = spriteIndex + (dayNum == kLastDay ? 3 : 0);
      background->sprite = signIn->dayBtnSprites[static_cast<std::size_t>(index)];
    }
  }
  // Scale and active state work separately: the ad callbacks switch the mark on and off, while a
  // scale of 0 keeps it unseen outside the Replenish look.
  if (ADWaitImg) ADWaitImg->transform.SetLocalScale(engine::Vec3{waitScale, waitScale, waitScale});
}

void DayBtn::OnSignIn() {
  signInType = SignInType::SignIn;
  // Must come first, since it sets the light back to its plain size and colour; the glow is then
  // laid over that.
  ApplyLook(false, false, false, 2, 0);
  if (!lightImg) return;
  lightImg->SetLocalScale(engine::Vec3{1.3f, 1.3f, 1.3f});
  if (auto* glow = lightImg->gameObject()->GetComponent<engine::Image>()) glow->color = kGlow;
  engine::Transform* light = lightImg;
  if (DataManager::isReduceMotion) return;  // calmer motion: the glow stands still
  lightTween = scene()
                   ->tweens.LocalSpinZ(light, 0, -360, 1.0f)
                   .SetEase(engine::Ease::Linear)
                   .SetLoops(-1, engine::LoopType::Restart)
                   .SetUpdate(true)
                   .SetDecoration();
}

void DayBtn::OnSignedIn() {
  signInType = SignInType::SignedIn;
  ApplyLook(true, false, true, 0, 0);
}

void DayBtn::OnWait() {
  signInType = SignInType::Wait;
  ApplyLook(false, false, false, 1, 0);
}

void DayBtn::OnReplenish() {
  signInType = SignInType::Replenish;
  ApplyLook(false, true, true, 0, 1);
}

void DayBtn::SignInBtnOnclick() {
  switch (signInType) {
    case SignInType::SignedIn:
      Tip::ShowSignedInTip();
      break;
    case SignInType::SignIn:
      if (SignIn* signIn = SignIn::InstanceIfExists()) signIn->Sign_In();
      break;
    case SignInType::Wait:
      Tip::ShowWaitTip();
      break;
    case SignInType::Replenish:
      // Nothing is marked as signed here; the click just requests the ad, and without an ads
      // manager it does no more than play the sound.
      if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardADType::Replenish);
      break;
  }
  AudioManager::PlayClickSound();
}

void DayBtn::OnADLoaded() { SetShown(ADWaitImg, false); }
void DayBtn::OnADLoading() { SetShown(ADWaitImg, true); }
