// The language chosen at launch: the saved choice, else the device language
// mapped to the few defaults, else English; the holder survives scene changes.
#include "core/config.h"

#include <gtest/gtest.h>

#include "support/game_scene.h"

namespace {

// Checks how the launch language is chosen and how long its holder lives. On launch, Config takes
// the saved name or else maps the device language, then sets both curLanguage and the localization
// library's current language. The first holder stays in Config::Instance across scene loads, and a
// later one removes itself without choosing. Preferences, the device override and curLanguage are
// global, so the tests set them up before each launch.
class ConfigTest : public ::testing::Test {
 protected:
  Config* Launch() { return game->CreateObject("Config")->AddComponent<Config>(); }
  test::GameScene game;
};

TEST_F(ConfigTest, LanguageFromTheDeviceOrTheSavedChoice) {
  struct Case {
    const char* device;
    const char* saved;  // nullptr: nothing stored
    Language expected;
  };
  // A saved name wins over the device language. Without one, a device language that has no
  // default, such as French or Russian, gives English, as does an empty name.
  const Case cases[] = {
      {"French", nullptr, Language::English},
      {"Chinese", nullptr, Language::ChineseSimplified},
      {"ChineseSimplified", nullptr, Language::ChineseSimplified},
      {"ChineseTraditional", nullptr, Language::ChineseTraditional},
      {"German", nullptr, Language::German},
      {"Russian", nullptr, Language::English},
      {"", nullptr, Language::English},
      {"German", "Japanese", Language::Japanese},
      {"Chinese", "Korean", Language::Korean},
  };
  for (const Case& c : cases) {
    game.Relaunch();
    auto& prefs = engine::Prefs::Global();
    // A key left from an earlier round would win over the device language under test.
    prefs.DeleteKey("Language");
    if (c.saved) prefs.SetString("Language", c.saved);
    engine::Device::SetDisplayLanguageOverride(c.device);
    Config* config = Launch();
    EXPECT_EQ(Config::curLanguage, c.expected) << c.device << " / " << (c.saved ? c.saved : "-");
    EXPECT_EQ(engine::Localization::CurrentLanguage(), ToString(c.expected));
    EXPECT_EQ(prefs.HasKey("Language"), c.saved != nullptr) << "the launch choice is never saved";
    // The holder must be gone before the next round, or the next Launch() would make a second
    // holder that destroys itself and chooses nothing. The frame carries out the destruction.
    game->Destroy(config->gameObject());
    game.Frame();
  }
}

TEST_F(ConfigTest, ANameOutsideTheLanguagesReadsAsEnglish) {
  // Starting from Hindi shows that the update really falls back to English and does not just keep
  // the old value.
  Config::curLanguage = Language::Hindi;
  engine::Localization::SetLanguage("Klingon");
  Config::UpdateLanguage();
  EXPECT_EQ(Config::curLanguage, Language::English);
}

TEST_F(ConfigTest, FirstHolderSurvivesScenesAndASecondDestroysItself) {
  engine::Device::SetDisplayLanguageOverride("German");
  Config* first = Launch();
  EXPECT_EQ(Config::Instance, first);
  game->LoadScene("NextScene");
  EXPECT_EQ(Config::Instance, first);
  EXPECT_FALSE(first->isDestroyed());

  // The device still says German, so a second holder that made its own choice would change the
  // language back and fail the last check.
  engine::Localization::SetLanguage("English");
  Config::UpdateLanguage();
  Launch();
  game.Frame();
  EXPECT_EQ(game.CountObjects("Config"), 1);
  EXPECT_EQ(Config::Instance, first);
  EXPECT_EQ(Config::curLanguage, Language::English) << "the second holder chose nothing";
}

}  // namespace
