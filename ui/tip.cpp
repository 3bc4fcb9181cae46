/*
 * The static helpers translate a term key and hand the text to the Tip instance, which spawns one
 * object per message.
 */
#include "ui/tip.h"

#include "engine/localization.h"

namespace {
// Without a Tip instance the message is dropped silently.
void ShowTerm(const char* termKey) {
  if (Tip* tip = Tip::Instance()) tip->ShowTip(engine::Localization::Get(termKey));
}
}  // namespace

void Tip::ShowTip(const std::string& tipStr) {
  engine::Scene& s = *scene();
  engine::GameObject* obj = tipTemplate ? s.Instantiate(tipTemplate, transform()) : nullptr;
  if (!obj) {
    obj = s.CreateObject("Tip", transform());
    obj->AddComponent<engine::UIRect>()->size = {800, 80};
    obj->AddComponent<engine::Text>();
  }
  if (obj->transform.parent() != transform()) obj->transform.SetParent(transform(), false);
  obj->transform.SetLocalPosition({0, 50, 0});
  if (auto* text = obj->GetComponentInChildren<engine::Text>()) {
    // The string arrives already translated, so the template's own term is dropped.
    text->termKey.clear();
    text->text = tipStr;
  }
  // Runs on unscaled time, so a message still rises and goes away while the time scale is 0.
  s.tweens.LocalMoveY(&obj->transform, 200, 1.0f).SetUpdate(true).OnComplete([&s, obj] { s.Destroy(obj); });
}

void Tip::ShowMoneyTip() { ShowTerm("StrTipMoney"); }
void Tip::ShowUnlockTip() { ShowTerm("StrTipUnlock"); }
void Tip::ShowWaitTip() { ShowTerm("StrTipWait"); }
void Tip::ShowSignedInTip() { ShowTerm("StrTipSignedIn"); }
void Tip::ShowADTip() { ShowTerm("StrTipAD"); }
void Tip::ShowQuestsTip() { ShowTerm("StrTipQuests"); }
void Tip::ShowComingSoonTip() { ShowTerm("StrTipComingSoon"); }
