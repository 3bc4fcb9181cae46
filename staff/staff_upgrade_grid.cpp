/*
 * Sells level upgrades for one character and draws its row. The click and the drawing both sort
 * the character into three cases: not hired, at the top level, or in between. Both take the price
 * from PriceAt() with the current level as index, so the sum shown matches the sum charged. A paid
 * upgrade closes the panel, and the row is drawn anew when StaffManager next opens the page.
 */
#include "staff/staff_upgrade_grid.h"

#include "characters/character.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "engine/localization.h"
#include "engine/number_text.h"
#include "staff/staff_manager.h"
#include "ui/tip.h"

namespace {

void SetText(engine::Text* text, const std::string& value) {
  if (!text) return;
  text->termKey.clear();
  text->text = value;
}

}  // namespace

std::string StaffUpgradeGrid::FormatSpeed(float speed) { return engine::ShortestFloatText(speed); }

std::optional<std::int32_t> StaffUpgradeGrid::PriceAt(std::int32_t level) const {
  // With three prices, levels 0 to 2 give a value and level 3 gives nullopt, which callers must
  // test before use.
  if (level < 0 || static_cast<std::size_t>(level) >= upgradePrices.size()) return std::nullopt;
  return upgradePrices[static_cast<std::size_t>(level)];
}

void StaffUpgradeGrid::UpgradeBtnOnclick() {
  AudioManager::PlayClickSound();
  if (!character) return;
  const std::int32_t level = character->characterLevel;
  // Locked, or unlocked but not hired yet: there is nothing to upgrade.
  if (!character->isUnlock || level < 1) {
    AudioManager::PlayWarmingSound();
    Tip::ShowUnlockTip();
    return;
  }
  const std::optional<std::int32_t> price = PriceAt(level);
  // At the top level, or where the list has no price, the tap ends after the click sound, with no
  // charge and no tip.
  if (level >= Character::kMaxLevel || !price) return;
  AssetManager* wallet = AssetManager::Instance();
  if (wallet && wallet->moneyCount >= *price) {
    wallet->CostMoney(*price);
    Upgrade();
    return;
  }
  AudioManager::PlayWarmingSound();
  Tip::ShowMoneyTip();
}

void StaffUpgradeGrid::Upgrade() {
  character->Upgrade();
  if (StaffManager* staff = StaffManager::InstanceIfExists()) staff->HideStaffPanel();
}

void StaffUpgradeGrid::UpdateUpgradeGrid() {
  if (!character) return;
  const std::int32_t level = character->characterLevel;
  const std::string speed = engine::Localization::Get("Speed") + " " + FormatSpeed(character->speed());
  const std::string carry = engine::Localization::Get("Carry") + " " + std::to_string(character->carry());
  const StaffManager* staff = StaffManager::InstanceIfExists();
  auto setButton = [&](bool shown, bool available) {
    // A hidden button keeps its old sprite, and so does a shown one when there is no StaffManager
    // to supply the sprites.
    if (!upgradeBtn) return;
    upgradeBtn->gameObject()->SetActive(shown);
    if (shown && staff)
      if (auto* image = upgradeBtn->gameObject()->GetComponent<engine::Image>())
        image->sprite = staff->ButtonSprite(available);
  };
  auto priceText = [&](std::int32_t atLevel) {
    const std::optional<std::int32_t> price = PriceAt(atLevel);
    // Without a price the label is a bare "$".
    SetText(upgradePriceText, "$" + (price ? std::to_string(*price) : std::string()));
  };

  if (!character->isUnlock || level < 1) {
    if (levelSlider) levelSlider->SetValue(1);
    SetText(speedText, speed + kMarker);
    SetText(carryText, carry);
    // An unhired row previews level 1: the price from level 1 to 2, with the marker on the speed
    // because 1 is odd. The button stays visible but has the locked look.
    priceText(1);
    setButton(true, false);
    SetText(levelText, "Lv1");
    return;
  }
  if (level >= Character::kMaxLevel) {
    if (levelSlider) levelSlider->SetValue(static_cast<float>(Character::kMaxLevel));
    SetText(speedText, speed);
    SetText(carryText, carry);
    setButton(false, false);
    SetText(levelText, "Max");
    return;
  }
  // The marker shows what the next upgrade raises: from an odd level the speed, from an even one the carry.
  const bool speedNext = level % 2 == 1;
  if (levelSlider) levelSlider->SetValue(static_cast<float>(level));
  // At level 2, 2 % 2 is 0, so the marker goes to the carry; at level 3 it returns to the speed.
  SetText(speedText, speedNext ? speed + kMarker : speed);
  SetText(carryText, speedNext ? carry : carry + kMarker);
  priceText(level);
  // Greyed while the wallet cannot pay: the player sees it before tapping.
  const std::optional<std::int32_t> price = PriceAt(level);
  const AssetManager* wallet = AssetManager::InstanceIfExists();
  // The balance only blocks the button when both a price and a wallet exist; if either is missing,
  // it has the available look.
  setButton(true, !price || !wallet || wallet->moneyCount >= *price);
  SetText(levelText, "Lv" + std::to_string(level));
}
