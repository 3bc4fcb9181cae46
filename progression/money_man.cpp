/*
 * Runs a repeating money gift on one floating button. A timer brings the button up and stores the
 * amount in rewardCount; a tap pauses the game and opens the panel, and GetReward pays the stored
 * amount, hides the button and starts the next, longer wait. MainManager::curUIPanel is the shared
 * gate: the button answers only while it is Main, the panel's buttons only while it is MoneyMan.
 */
#include "progression/money_man.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/data_manager.h"
#include "core/main_manager.h"

namespace {

void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}

// Gives 0 while no Common exists, so the gift falls back to its base part.
int UnlockedKinds() {
  Common* common = Common::InstanceIfExists();
  return common ? static_cast<int>(common->unlockItemTypeList.size()) : 0;
}

}  // namespace

void MoneyMan::Awake() { Instance(); }

void MoneyMan::Start() {
  if (MoneyManBtn) MoneyManBtn->gameObject()->SetActive(false);
  showTimer_ = CommonUnit::Delay(this, scene()->random.Range(7.0f, 15.0f), [this] { ShowMoneyManBtn(); });
}

bool MoneyMan::isOffered() const { return MoneyManBtn && MoneyManBtn->gameObject()->activeSelf(); }

void MoneyMan::ShowMoneyManBtn() {
  engine::Random& random = scene()->random;
  if (MoneyManBtn) {
    engine::GameObject* obj = MoneyManBtn->gameObject();
    engine::Transform* t = &obj->transform;
    t->SetLocalPosition({125, t->localPosition().y, 0});
    obj->SetActive(true);
    engine::Scene* s = scene();
    // Calmer motion: the button is simply there, without swinging in or rocking.
    const bool calm = DataManager::isReduceMotion;
    t->SetLocalEulerAngles({0, 0, calm ? 0.0f : -90.0f});
    // The bobbing starts from the swing's completion, so in calm mode neither runs and the button
    // rests at x = 125; otherwise it moves between 125 and 100.
    if (!calm)
      s->tweens.Float(-90, 0, 0.5f,
                      [t](float z) {
                        t->SetLocalEulerAngles({0, 0, z});
                      })
          .SetUpdate(true)
          .SetTarget(obj)
          .OnComplete([this, s, t, obj] {
            moveTween.Kill();
            moveTween = s->tweens.LocalMoveX(t, 100, 0.5f)
                            .SetLoops(-1, engine::LoopType::Yoyo)
                            .SetUpdate(true)
                            .SetTarget(obj)
                            .SetDecoration();
          });
  }
  const int a = random.Range(30, 61);
  const int b = random.Range(15, 31);
  // The integer range leaves out its upper bound, so a is 30 to 60 and b is 15 to 30. With a = 40,
  // b = 20 and 3 unlocked kinds the gift is 40 + 20 * 3 = 100.
  rewardCount = a + b * UnlockedKinds();
  if (rewardText) rewardText->text = "+$" + std::to_string(rewardCount);
}

void MoneyMan::DelayShowMoneyManBtn() {
  moveTween.Kill();
  showTimer_.Kill();  // one appearance pending at a time
  if (MoneyManBtn) MoneyManBtn->gameObject()->SetActive(false);
  showTimer_ = CommonUnit::Delay(this, scene()->random.Range(60.0f, 120.0f), [this] { ShowMoneyManBtn(); });
}

void MoneyMan::MoneyManBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Main) return;
  AudioManager::PlayClickSound();
  MainManager::curUIPanel = UIPanel::MoneyMan;
  SetShown(panelBG, true);
  CommonUnit::PauseGame();
  if (moneyManPanel) {
    moneyManPanel->SetActive(true);
    scene()->tweens.Scale(&moneyManPanel->transform, Common::UIScale_S, 0.1f).SetUpdate(true);
  }
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
}

void MoneyMan::AcquireBtnOnclick() {
  // A second tap on the shrinking panel must not ask (and, with no ad needed, pay) again.
  if (MainManager::curUIPanel != UIPanel::MoneyMan) return;
  AudioManager::PlayClickSound();
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardADType::MoneyMan);
}

void MoneyMan::CloseBtnOnclick() {
  // Closing leaves the button and rewardCount as they are, so the same gift can be opened again.
  if (MainManager::curUIPanel != UIPanel::MoneyMan) return;
  AudioManager::PlayClickSound();
  HideMoneyManPanel();
}

void MoneyMan::GetReward() {
  HideMoneyManPanel();
  AudioManager::PlayRewardSound();
  if (AssetManager* assets = AssetManager::Instance()) assets->MoneyFly(rewardCount);
  DelayShowMoneyManBtn();
}

void MoneyMan::HideMoneyManPanel() {
  // Set before the panel has shrunk, so that further taps on its buttons are refused at once. The
  // game itself resumes only when the 0.1 s tween completes, or immediately if there is no panel
  // to shrink.
  MainManager::curUIPanel = UIPanel::Main;
  if (moneyManPanel)
    scene()->tweens.Scale(&moneyManPanel->transform, 0.0f, 0.1f).SetUpdate(true).OnComplete([] {
      CommonUnit::ContinueGame();
    });
  else
    CommonUnit::ContinueGame();
  SetShown(panelBG, false);
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
}
