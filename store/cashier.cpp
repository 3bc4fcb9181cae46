/*
 * Switches a cashier on and ties it to its counter through the counter's isCashier flag. Unlock()
 * and Hire() are separate steps, each saved: the first leads to the staff panel's circle, the
 * second raises the level and plays the hiring shot. On a later start, Start() restores the result
 * from the level alone.
 */
#include "store/cashier.h"

#include "core/audio_manager.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "engine/scene.h"
#include "progression/main_quests.h"
#include "staff/staff_manager.h"
#include "store/checkout_counter.h"

void Cashier::Start() {
  if (characterLevel <= 0) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  if (checkoutCounter) checkoutCounter->isCashier = true;
}

void Cashier::Hire() {
  ++characterLevel;
  SaveCharacterData();
  gameObject()->SetActive(true);
  if (checkoutCounter) checkoutCounter->isCashier = true;

  // The hiring shot: the cashier's own camera for 1 s.
  MainManager* main = MainManager::Instance();
  if (main) {
    main->StartCVC();
    main->HideLeftRightBar();
  }
  if (cvc) cvc->SetActive(true);
  CommonUnit::Delay(this, kShotTime, [this] {
    if (cvc) cvc->SetActive(false);
    if (MainManager* m = MainManager::Instance()) {
      m->StopCVC();
      m->ShowLeftRightBar();
    }
  });

  if (unlockEffect) {
    unlockEffect->Play();
    scene()->Destroy(unlockEffect->gameObject(), kEffectLife);
    unlockEffect = nullptr;  // gone in 3 s; nothing may use it after that
  }
  AudioManager::PlayUnlockSound();
  MainQuests::UpdateMainQuestsGridIfExists();
}

void Cashier::Unlock() {
  // Unlocking again does nothing, so the save and the camera shot are not repeated.
  if (isUnlock) return;
  isUnlock = true;
  SaveCharacterData();
  StaffManager::ShowStaffCVCIfExists();
}
