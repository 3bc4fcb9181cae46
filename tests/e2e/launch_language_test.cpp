// The interface language at launch, through the loading scene into Scene1: the saved
// choice first, then the desktop's locale variables, mapped to the few languages a
// device starts in, else English; and a choice made in the settings survives a relaunch.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "core/config.h"
#include "e2e/scene1_game.h"
#include "support/locale_env.h"
#include "ui/language_btn.h"

namespace {

using e2e::Scene1Game;

// Both tests set the locale through LocaleEnv before they launch, so the machine's own settings do
// not decide the result.
class LaunchLanguage : public ::testing::Test {
 protected:
  void TearDown() override {
    // The language is process-wide: later tests start in English.
    engine::Localization::SetLanguage("English");
    // Config::curLanguage is checked separately from Localization's current language, so both are
    // put back together.
    Config::UpdateLanguage();
  }
  // The array reference accepts exactly four entries, in the order LANGUAGE, LC_ALL, LC_MESSAGES,
  // LANG; nullptr stands for a variable with no value.
  static void SetLocale(const char* const (&values)[4]) { test_support::LocaleEnv::Set(values); }
  // What the heads-up display's settings button reads now.
  static std::string SettingsLabel(Scene1Game& g) {
    engine::GameObject* btn = g.FindAny("SettingBtn");
    if (!btn) return "";
    // Matches on the term key as well as the parent, so another text under the button is not taken
    // for its label. With no match the result is empty, which fails the comparison against a real
    // translation.
    for (const auto& o : g.scene().objects())
      if (engine::Text* t = o->GetComponent<engine::Text>())
        if (t->termKey == "StrSettingBtn" && o->transform.IsChildOf(&btn->transform)) return t->DisplayText();
    return "";
  }
  // Looks a term up by switching the process-wide language and switching it back, so the launched
  // game's language is unchanged afterwards.
  static std::string Term(const std::string& language, const std::string& term) {
    const std::string was = engine::Localization::CurrentLanguage();
    engine::Localization::SetLanguage(language);
    std::string text = engine::Localization::Get(term);
    engine::Localization::SetLanguage(was);
    return text;
  }

 private:
  test_support::LocaleEnv locale_;
};

TEST_F(LaunchLanguage, TheSavedChoiceElseTheDesktopLocaleElseEnglish) {
  struct Case {
    const char* saved;      // the saved "Language", or none
    const char* locale[4];  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    Language expected;
  };
  // Among the locale variables LC_ALL beats LC_MESSAGES, which beats LANG, and the winner is
  // final: fr_FR in LC_ALL gives English even with de_DE in LANG. LANGUAGE goes before all three,
  // so "de" over fr_FR gives German, except when the locale is "C", where the same "de" gives
  // English.
  const Case cases[] = {
      {nullptr, {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, Language::German},
      {nullptr, {nullptr, nullptr, "de_AT.UTF-8", "fr_FR.UTF-8"}, Language::German},
      {nullptr, {nullptr, "zh_CN.UTF-8", nullptr, "de_DE.UTF-8"}, Language::ChineseSimplified},
      {nullptr, {"zh_TW:en", nullptr, nullptr, "en_US.UTF-8"}, Language::ChineseSimplified},
      {nullptr, {"de", "fr_FR.UTF-8", nullptr, nullptr}, Language::German},
      {nullptr, {"de", "C", nullptr, nullptr}, Language::English},
      {nullptr, {nullptr, "fr_FR.UTF-8", nullptr, "de_DE.UTF-8"}, Language::English},
      {nullptr, {nullptr, "de_DE.UTF-8", "zh_CN.UTF-8", "ja_JP.UTF-8"}, Language::German},
      {nullptr, {nullptr, nullptr, "de_DE.UTF-8", "zh_CN.UTF-8"}, Language::German},
      {nullptr, {nullptr, nullptr, nullptr, "ru_RU.UTF-8"}, Language::English},
      {nullptr, {nullptr, nullptr, nullptr, nullptr}, Language::English},
      {"Japanese", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, Language::Japanese},
      {"German", {nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, Language::German},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.saved ? c.saved : "-") + " / " + (c.locale[0] ? c.locale[0] : "-") + " " +
                              (c.locale[1] ? c.locale[1] : "-") + " " + (c.locale[2] ? c.locale[2] : "-") + " " +
                              (c.locale[3] ? c.locale[3] : "-");
    Scene1Game g;
    // The saved choice and the locale must both be in place before Launch, which settles the
    // language.
    if (c.saved) engine::Prefs::Global().SetString("Language", c.saved);
    SetLocale(c.locale);
    g.Launch();
    const std::string name(ToString(c.expected));
    EXPECT_EQ(Config::curLanguage, c.expected) << label;
    EXPECT_EQ(engine::Localization::CurrentLanguage(), name) << label;
    EXPECT_EQ(SettingsLabel(g), Term(name, "StrSettingBtn")) << label << ": the game scene shows another language";
    // A language taken from the locale must stay unsaved, or it would count as the player's choice
    // at the next start.
    EXPECT_EQ(engine::Prefs::Global().HasKey("Language"), c.saved != nullptr) << label << ": the launch saved it";
  }
}

TEST_F(LaunchLanguage, ALanguagePickedInTheSettingsIsTheOneShownAfterARelaunch) {
  const char* const english[4] = {nullptr, nullptr, nullptr, "en_GB.UTF-8"};
  SetLocale(english);
  Scene1Game g;
  // If the two labels were equal, the last check could not tell German from English.
  ASSERT_NE(Term("German", "StrSettingBtn"), Term("English", "StrSettingBtn"));
  g.Launch();
  g.CloseSelfOpeningPanels();
  ASSERT_EQ(Config::curLanguage, Language::English);

  g.Tap(g.FindAny("SettingBtn"));
  g.Step(0.3f);
  g.Tap(g.FindAny("LanguageHeader"));
  g.Step(0.3f);
  engine::GameObject* german = nullptr;
  for (LanguageBtn* b : g.scene().FindObjectsOfType<LanguageBtn>())
    if (b->language == Language::German) german = b->gameObject();
  g.Tap(german);
  g.Step(0.3f);
  // The choice applies at the tap, before the panel is closed.
  EXPECT_EQ(Config::curLanguage, Language::German);
  g.Tap(g.CloseButtonOfOpenPanel());
  g.Step(0.3f);

  // A relaunch is a new process: nothing chosen yet.
  engine::Localization::SetLanguage("English");
  Config::UpdateLanguage();
  // The same game launches again with its saved preferences. Because the language was just reset
  // to English, German can only come back from the saved choice.
  g.Launch();
  EXPECT_EQ(Config::curLanguage, Language::German) << "the choice was lost at the relaunch";
  EXPECT_EQ(SettingsLabel(g), Term("German", "StrSettingBtn"));
}

}  // namespace
