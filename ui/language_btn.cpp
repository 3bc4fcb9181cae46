#include "ui/language_btn.h"

#include "core/config.h"
#include "ui/setting.h"

void LanguageBtn::UpdateBtn() {
  const bool current = language == Config::curLanguage;
  if (languageText) languageText->color = current ? CurrentColor() : OtherColor();
  // Not by colour alone: the chosen entry is framed too.
  if (auto* image = gameObject()->GetComponent<engine::Image>()) image->sprite = current ? "row_selected" : "row_light";
}

void LanguageBtn::LanguageBtnOnclick() {
  if (Setting::Instance) Setting::Instance->LanguageTypeBtnOnclick(language);
}
