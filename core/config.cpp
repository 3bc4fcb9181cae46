/*
 * Wakes as a component that outlives scene loads and settles the interface language. The chosen
 * name goes to the localization library first; the enum that other code reads is then derived from
 * the language the library reports as current.
 */
#include "core/config.h"

#include "engine/device.h"
#include "engine/localization.h"
#include "engine/prefs.h"
#include "engine/scene.h"

void Config::Awake() {
  // A second copy destroys its own object and returns before it touches the language.
  if (Instance && Instance != this && !Instance->isDestroyed()) {
    scene()->Destroy(gameObject());
    return;
  }
  Instance = this;
  scene()->DontDestroyOnLoad(gameObject());
  IniLanguage();
}

void Config::OnDestroy() {
  // Without this check, a discarded duplicate would clear the pointer to the surviving instance.
  if (Instance == this) Instance = nullptr;
}

void Config::Ini() { IniLanguage(); }

void Config::IniLanguage() {
  engine::Localization::SetLanguage(ChooseLanguageName());
  UpdateLanguage();
}

void Config::UpdateLanguage() {
  curLanguage = LanguageFromString(engine::Localization::CurrentLanguage()).value_or(Language::English);
}

std::string Config::ChooseLanguageName() {
  const engine::Prefs& prefs = engine::Prefs::Global();
  if (prefs.HasKey("Language")) return prefs.GetString("Language");
  // Only the device languages with their own default map away from English; the
  // player picks any other language in the settings.
  const std::string device = engine::Device::DisplayLanguage();
  if (device == "Chinese" || device == "ChineseSimplified") return "ChineseSimplified";
  if (device == "German") return "German";
  if (device == "ChineseTraditional") return "ChineseTraditional";
  return "English";
}
