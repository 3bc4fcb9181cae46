#include "ui/language_btn.h"

#include "core/config.h"
#include "ui/setting.h"

void LanguageBtn::UpdateBtn() {
  if (languageText) languageText->color = language == Config::curLanguage ? CurrentColor() : OtherColor();
}

void LanguageBtn::LanguageBtnOnclick() {
  if (Setting::Instance) Setting::Instance->LanguageTypeBtnOnclick(language);
}
