/*
 * Takes one row's hiring from tap to payment. The click tests unlock and balance, takes the money,
 * then Hire() passes on to the character and has StaffManager close the panel and recheck its
 * circles. Drawing is a separate pass, run when the hire page opens, so the click tests the
 * balance afresh.
 */
#include "staff/hire_grid.h"

#include "characters/character.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "staff/staff_manager.h"
#include "ui/tip.h"

void HireGrid::HireBtnOnclick() {
  AudioManager::PlayClickSound();
  if (!character) return;
  AssetManager* wallet = AssetManager::Instance();
  if (character->isUnlock && wallet && wallet->moneyCount >= hirePrice) {
    wallet->CostMoney(hirePrice);
    Hire();
    return;
  }
  AudioManager::PlayWarmingSound();
  if (character->isUnlock)
    Tip::ShowMoneyTip();
  else
    Tip::ShowUnlockTip();
}

void HireGrid::Hire() {
  character->Hire();
  if (StaffManager* staff = StaffManager::InstanceIfExists()) {
    staff->HideStaffPanel();
    staff->UpdateHireCircle();
  }
}

// Greyed while the wallet cannot pay: the player sees it before tapping.
bool HireGrid::CanPay() const {
  const AssetManager* wallet = AssetManager::InstanceIfExists();
  // With no wallet around, the price counts as payable here; the click makes its own check.
  return !wallet || wallet->moneyCount >= hirePrice;
}

void HireGrid::UpdateHireGrid() {
  if (!character) return;
  const bool hired = character->isUnlock && character->characterLevel >= 1;
  if (hireBtn) {
    hireBtn->gameObject()->SetActive(!hired);
    if (!hired)
      if (auto* image = hireBtn->gameObject()->GetComponent<engine::Image>())
        if (const StaffManager* staff = StaffManager::InstanceIfExists())
          image->sprite = staff->ButtonSprite(character->isUnlock && CanPay());
  }
  if (hireImg) hireImg->SetActive(hired);
}
