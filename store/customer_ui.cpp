/*
 * Fills and switches the parts of a customer's bubble, skipping any widget that is unset. Item
 * updates read the customer's current want; settling swaps the item display for the checkout icon,
 * then closes the whole bubble after a delay.
 */
#include "store/customer_ui.h"

#include <string>

#include "core/common.h"
#include "core/common_unit.h"
#include "store/customer.h"

namespace {

// Switching an icon off and on again replays its animation.
void Replay(engine::GameObject* icon) {
  if (!icon) return;
  icon->SetActive(false);
  icon->SetActive(true);
}

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void CustomerUI::UpdateItemUI() {
  if (!customer) return;
  if (itemImg) itemImg->sprite = Common::GetItemSprite(customer->curItemType);
  const auto* counts = customer->tarItemDic.Entry(customer->curItemType);
  // The entry holds wanted at 0 and taken at 1, so {3, 1} reads "1/3".
  if (itemValueText && counts) itemValueText->text = std::to_string((*counts)[1]) + "/" + std::to_string((*counts)[0]);
}

void CustomerUI::HideItemUI() {
  if (customerWindow) customerWindow->SetActive(false);
}

void CustomerUI::GoSettle() {
  SetShown(itemImg, false);
  SetShown(itemValueText, false);
  if (settleImg) settleImg->SetActive(true);
  CommonUnit::Delay(this, kSettleHideDelay, [this] { HideItemUI(); });
}

void CustomerUI::Anger() { Replay(angerImg); }

void CustomerUI::Happy() { Replay(happyImg); }
