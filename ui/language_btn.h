// LanguageBtn: one entry of the settings panel's language list; light red when it
// is the language shown, dark purple otherwise.
#pragma once

#include "core/enums.h"
#include "engine/ui.h"

class LanguageBtn : public engine::Component {
 public:
  Language language = Language::English;  // scene data
  engine::Text* languageText = nullptr;   // the language's own name

  static engine::Color CurrentColor() { return engine::Color::FromBytes(255, 110, 110); }
  static engine::Color OtherColor() { return engine::Color::FromBytes(85, 54, 82); }

  void UpdateBtn();
  void LanguageBtnOnclick();
};
