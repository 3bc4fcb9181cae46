/*
 * Runs a paid pick among three boxes as a chain of delayed callbacks. Draw chooses the box up
 * front and queues the running light; the light's last step queues the blink, the blink's last
 * step opens the lid, and after a short wait ShowResultWindow rolls the prize. The panel is scaled
 * to nothing for the draw and grown again for the result. selectNum and rewardCount carry the
 * outcome between these stages, and the prize is paid out when the result is closed.
 */
#include "progression/blind_box.h"

#include <string>

#include "ads/ads_manager.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/data_manager.h"
#include "core/main_manager.h"
#include "ui/tip.h"

namespace {

constexpr int kBlinkSteps = 10;
constexpr float kOpenToResult = 0.15f;

void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}

}  // namespace

std::pair<int, int> BlindBox::PrizeBand(int boxNum) {
  switch (boxNum) {
    case 0:
      return {10, 30};
    case 1:
      return {60, 110};
    // Box 2 lands here, and so would any number outside 0 and 1.
    default:
      return {140, 180};
  }
}

void BlindBox::Awake() {
  // Cache the single instance now: the box hides itself on start and stays findable.
  Instance();
  // The handler looks the box up when it is called instead of capturing this, so it does nothing
  // when there is no instance.
  PlayerController::onShowBlindWindow = [] {
    if (BlindBox* box = BlindBox::InstanceIfExists()) box->ShowBlindWindow();
  };
}

void BlindBox::Start() {
  for (int i = 0; i < 3; ++i) SetOutline(i, defaultColor);
  gameObject()->SetActive(false);
}

void BlindBox::SetOutline(int boxNum, const engine::Color& color) {
  if (engine::MeshRenderer* box = blindBoxMats[static_cast<std::size_t>(boxNum)]) box->color = color;
}

void BlindBox::ShowBlindWindow() {
  if (MainManager* main = MainManager::Instance()) {
    main->StartCVC();
    main->StopCVC();
  }
  MainManager::curUIPanel = UIPanel::BlindBox;
  CommonUnit::PauseGame();
  gameObject()->SetActive(true);
  SetShown(blindPanel, true);
  SetShown(blindWindow, true);
  SetShown(resultWindow, false);
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
  SetShown(blindCVC, true);
  SetShown(worldUICamera, false);
  if (PlayerController::Instance) PlayerController::Instance->HidePlayerModel();
  // Drops a wait left from an earlier opening, so that two of them can't both grow the panel.
  openDelay_.Kill();
  openDelay_ = CommonUnit::Delay(
      this, 0.4f, [this] { ScalePanel(Common::UIScale_S); }, true);
}

void BlindBox::ScalePanel(float to, std::function<void()> done) {
  panelTween_.Kill();
  // With no panel to animate, done must still run: Close relies on it to resume the game and hide
  // this object.
  if (!blindPanel) {
    if (done) done();
    return;
  }
  panelTween_ = scene()->tweens.Scale(&blindPanel->transform, to, 0.1f).SetUpdate(true).SetTarget(gameObject());
  if (done) panelTween_.OnComplete(std::move(done));
}

void BlindBox::DrawBtnOnclick() {
  AudioManager::PlayClickSound();
  AssetManager* assets = AssetManager::Instance();
  // Exactly 100 is enough; 99 is refused before anything is taken.
  if (!assets || assets->moneyCount < kDrawPrice) {
    AudioManager::PlayWarmingSound();
    Tip::ShowMoneyTip();
    return;
  }
  assets->UpdateAndSaveMoneyData(-kDrawPrice);
  assets->showMoneyCount -= kDrawPrice;
  assets->UpdateMoneyText();
  Draw();
}

void BlindBox::Draw() {
  // A panel still growing (the draw was asked for as it opened) must not come back
  // over the boxes, where its buttons could pay again or close the draw unpaid.
  openDelay_.Kill();
  panelTween_.Kill();
  if (blindPanel) blindPanel->transform.SetLocalScale({0, 0, 0});
  drawing_ = true;
  engine::Random& random = scene()->random;
  // The upper end is exclusive, so times is 13 to 18. Two of those values leave each remainder by
  // 3, so no box is favoured.
  const int times = random.Range(13, 19);
  selectNum = times % 3;
  const int start = random.Range(0, 3);
  const int last = start + times - 1;
  // The steps are queued together, each at its own offset: with start 1 and times 14, i runs from
  // 1 to 14, that is from 0.075 s to 1.05 s.
  for (int i = start; i <= last; ++i) {
    CommonUnit::Delay(
        this, static_cast<float>(i) * kStepTime,
        [this, i, last] {
          // Calmer motion: no running light and no blink; the chosen box lights once
          // and stays lit, the draw taking as long as ever.
          const bool calm = DataManager::isReduceMotion;
          if (!calm)
            for (int b = 0; b < 3; ++b) SetOutline(b, b == i % 3 ? selectColor : defaultColor);
          AudioManager::PlayBoxSelectSound();
          if (i != last) return;
          for (int b = 0; b < 3; ++b) SetOutline(b, calm && b == selectNum ? selectColor : defaultColor);
          // The blink of the chosen box, timed from this last step.
          for (int j = 0; j < kBlinkSteps; ++j) {
            CommonUnit::Delay(
                this, static_cast<float>(j) * kStepTime,
                [this, j] {
                  // Even steps light the box and odd ones darken it, so the tenth step (j = 9)
                  // leaves it dark, 0.675 s after the first. With reduced motion the odd steps
                  // change nothing and it stays lit.
                  if (j % 2 == 0) {
                    SetOutline(selectNum, selectColor);
                    AudioManager::PlayBoxSelectSound();
                  } else if (!DataManager::isReduceMotion) {
                    SetOutline(selectNum, defaultColor);
                  }
                  if (j != kBlinkSteps - 1) return;
                  if (engine::Animator* ani = blineBoxAnis[static_cast<std::size_t>(selectNum)])
                    ani->SetTrigger("Open");
                  AudioManager::PlayBoxOpenSound();
                  CommonUnit::Delay(
                      this, kOpenToResult, [this] { ShowResultWindow(); }, true);
                },
                true);
          }
        },
        true);
  }
}

void BlindBox::ShowResultWindow() {
  const auto [lo, hi] = PrizeBand(selectNum);
  // The + 1 makes the band's upper end reachable: box 1 rolls Range(60, 111), giving 60 to 110.
  rewardCount = scene()->random.Range(lo, hi + 1);
  drawing_ = false;
  if (rewardText) rewardText->text = "+$" + std::to_string(rewardCount);
  SetShown(blindWindow, false);
  SetShown(resultWindow, true);
  ScalePanel(Common::UIScale_S);
}

void BlindBox::Close(bool pay) {
  // The panel state turns to Main just below, so a second click during the shrink stops here and
  // can't pay the prize twice.
  if (MainManager::curUIPanel != UIPanel::BlindBox) return;
  AudioManager::PlayClickSound();
  MainManager::curUIPanel = UIPanel::Main;
  drawing_ = false;
  engine::GameObject* self = gameObject();
  engine::GameObject* camera = worldUICamera;
  auto done = [self, camera] {
    if (camera) camera->SetActive(true);
    CommonUnit::ContinueGame();
    self->SetActive(false);
  };
  // Without this, closing within 0.4 s of opening would let the waiting growth bring the panel
  // back.
  openDelay_.Kill();
  ScalePanel(0.0f, done);
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
  SetShown(blindCVC, false);
  // A paid close follows an opened box, so the lids are reset for the next visit; closing without
  // a prize has none to reset.
  if (pay) Cover();
  if (PlayerController::Instance) PlayerController::Instance->ShowPlayerModel();
  if (!pay) return;
  if (AssetManager* assets = AssetManager::Instance()) assets->MoneyFly(rewardCount);
  AudioManager::PlayRewardSound();
}

void BlindBox::ResultCloseBtnOnclick() { Close(true); }
void BlindBox::BlindCloseBtnOnclick() { Close(false); }

void BlindBox::RedrawBtnOnclick() {
  AudioManager::PlayClickSound();
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardADType::Redraw);
}

void BlindBox::Redraw() {
  // The lids close before the new pick. No money is taken here, and the new roll overwrites
  // rewardCount, so the earlier prize is replaced and not added to.
  Cover();
  Draw();
}

void BlindBox::Cover() {
  for (engine::Animator* ani : blineBoxAnis)
    if (ani) ani->SetTrigger("Idle");
}
