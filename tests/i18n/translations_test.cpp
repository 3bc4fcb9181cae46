// Translations: every language file of assets/i18n is a JSON object of non-empty
// texts with the same terms as English, and English names every term the game shows:
// the fixed labels, tips and staff terms, the numbered families, the task and event
// tables of the game code, and every term bound in the built game scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/files.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "progression/main_quests.h"
#include "progression/random_event.h"
#include "progression/task.h"
#include "scene/scene1_builder.h"
#include "support/game_scene.h"
#include "test_paths.h"

namespace {

const std::string kAssets = test::AssetsDir();

std::vector<std::string> LanguageNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kLanguageCount; ++i) names.emplace_back(ToString(static_cast<Language>(i)));
  return names;
}

// The parsed file of one language; a null value when it is missing or not JSON.
nlohmann::json ReadLanguage(const std::string& language) {
  const auto text = engine::ReadFile(kAssets + "/i18n/" + language + ".json");
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// Terms the game binds by name: HUD and panel labels, shop and staff terms, tips.
const char* const kNamedTerms[] = {
    "StrQuestsBtn", "StrQuestsTitle", "StrGo", "StrClaim", "StrTaskBtn", "StrTaskTitle", "StrSkip", "StrSignInBtn",
    "StrSignInTitle", "StrEventTitle", "StrBlindOffer", "StrDraw", "StrClose", "StrRedraw", "StrTake",
    "StrOfflineTitle", "StrBonus", "StrCollect", "StrMoneyManTitle", "StrSettingBtn", "StrSettingTitle", "StrMusic",
    "StrSound", "StrVibration", "StrLanguage", "StrHelpBtn", "StrHelpTitle", "StrMoveTip",
    // staff
    "StrHire", "StrUpgrade", "StrHireTitle", "StrUpgradeTitle", "StrEmployee", "StrCashier", "Speed", "Carry", "Speed+",
    "Carry+",
    // tips
    "StrTipMoney", "StrTipUnlock", "StrTipWait", "StrTipSignedIn", "StrTipAD", "StrTipQuests", "StrTipComingSoon"};

// Every term key the game code names, gathered from the tables above and the game's own.
std::set<std::string> GameTerms() {
  std::set<std::string> terms(std::begin(kNamedTerms), std::end(kNamedTerms));
  // Numbered families: the term prefix and the first and last number.
  struct Numbered {
    const char* prefix;
    int first;
    int last;
  };
  const Numbered numbered[] = {
      {"StrQuests", 0, static_cast<int>(MainQuests::questsContentList.size()) - 1},  // one per quest
      {"StrHelp", 0, 4},                                                             // the help panel's lines
      {"StrDay", 1, 7},                                                              // the sign-in days
  };
  for (const auto& family : numbered)
    for (int n = family.first; n <= family.last; ++n) terms.insert(family.prefix + std::to_string(n));
  for (int t = static_cast<int>(TaskType::Money); t <= static_cast<int>(TaskType::Milk); ++t)
    terms.insert(Task::TermKeyOf(static_cast<TaskType>(t)));
  for (const auto* table :
       {&RandomEvent::describeTermName(), &RandomEvent::effectTermName(), &RandomEvent::triggerTermName()})
    for (const auto& [kind, term] : *table) terms.insert(term);
  return terms;
}

TEST(TranslationsTest, EveryLanguageFileIsAnObjectOfNonEmptyTexts) {
  for (const std::string& language : LanguageNames()) {
    SCOPED_TRACE(language);
    const nlohmann::json terms = ReadLanguage(language);
    ASSERT_TRUE(terms.is_object()) << "assets/i18n/" << language << ".json is missing or not a JSON object";
    EXPECT_FALSE(terms.empty());
    for (const auto& [term, text] : terms.items()) {
      ASSERT_TRUE(text.is_string()) << term;
      EXPECT_FALSE(text.get<std::string>().empty()) << term;
    }
  }
}

TEST(TranslationsTest, EveryLanguageHasExactlyTheEnglishTerms) {
  const nlohmann::json english = ReadLanguage("English");
  ASSERT_TRUE(english.is_object());
  for (const std::string& language : LanguageNames()) {
    SCOPED_TRACE(language);
    const nlohmann::json terms = ReadLanguage(language);
    ASSERT_TRUE(terms.is_object());
    for (const auto& [term, text] : english.items()) {
      const auto found = terms.find(term);
      ASSERT_NE(found, terms.end()) << "missing " << term;
      EXPECT_TRUE(found->is_string() && !found->get<std::string>().empty()) << "empty " << term;
    }
    // A term English does not know is a misspelt key that never shows.
    for (const auto& [term, text] : terms.items()) EXPECT_TRUE(english.contains(term)) << "unknown " << term;
  }
}

TEST(TranslationsTest, EnglishNamesEveryTermTheGameCodeUses) {
  const nlohmann::json english = ReadLanguage("English");
  ASSERT_TRUE(english.is_object());
  for (const std::string& term : GameTerms()) EXPECT_TRUE(english.contains(term)) << "no English text for " << term;
}

TEST(TranslationsTest, EnglishNamesEveryTermBoundInTheGameScene) {
  test::GameScene game;
  engine::Resources::SetRoot(kAssets);
  std::string error;
  ASSERT_TRUE(BuildScene1(game.scene(), &error)) << error;
  const nlohmann::json english = ReadLanguage("English");
  ASSERT_TRUE(english.is_object());
  int bound = 0;
  for (const engine::Text* text : game->FindObjectsOfType<engine::Text>(true)) {
    if (text->termKey.empty()) continue;
    ++bound;
    EXPECT_TRUE(english.contains(text->termKey)) << "no English text for " << text->termKey;
  }
  EXPECT_GT(bound, 0) << "the scene binds no term at all";
}

}  // namespace
