// Config: survives scene changes and chooses the interface language at launch
// (the saved choice, else the device language, else English).
#pragma once

#include "core/enums.h"
#include "engine/object.h"

class Config : public engine::Component {
 public:
  static inline Config* Instance = nullptr;
  static inline Language curLanguage = Language::English;

  void Awake() override;
  void OnDestroy() override;
  void Ini();
  void IniLanguage();
  static void UpdateLanguage();
  // The language name chosen at launch, from the saved key or the device language.
  static std::string ChooseLanguageName();
};
