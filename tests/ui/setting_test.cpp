// The settings panel: the panel protocol, the three switches and the language list.
#include "ui/setting.h"

#include <gtest/gtest.h>

#include "core/common_unit.h"
#include "core/config.h"
#include "support/game_scene.h"
#include "ui/language_btn.h"

namespace {

// Build is called by each test and not by SetUp, so a test can store flags first and see the panel
// start from them.
class SettingTest : public ::testing::Test {
 protected:
  // Settings, audio, bars and a settings panel with every language; started.
  void Build() {
    game.Settings();
    audio = game.Audio();
    main = game.Main();
    game->BeginBuild();
    engine::GameObject* canvasObj = game.UIObject("SettingCanvas");
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    setting = canvasObj->AddComponent<Setting>();
    setting->panelCanvas = canvas;
    // Canvas off, background hidden and scale 0 are the shut state; closing the panel has to end
    // in the same one.
    canvas->SetEnabled(false);
    setting->bg = game.UIObject("SettingBG", &canvasObj->transform);
    setting->bg->SetActive(false);
    setting->settingPanel = game.UIObject("SettingPanel", &canvasObj->transform);
    setting->settingPanel->transform.SetLocalScale({0, 0, 0});
    engine::Transform* panel = &setting->settingPanel->transform;
    // The knob has to be the button's first child, since Knob() takes the front of the list.
    auto makeSwitch = [&](const char* name) {
      engine::Button* btn = game.ButtonObject(name, panel);
      game.UIObject(std::string(name) + "Knob", &btn->gameObject()->transform);
      return btn;
    };
    setting->musicBtn = makeSwitch("Music");
    setting->soundBtn = makeSwitch("Sound");
    setting->vibrationBtn = makeSwitch("Vibration");
    setting->languageArrowTrans = &game.UIObject("Arrow", panel)->transform;
    // The shut list has its arrow at y scale -1 and its content at 0; opening takes both to 1.
    setting->languageArrowTrans->SetLocalScale({1, -1, 1});
    setting->languageBtnContentTrans = &game.UIObject("LanguageList", panel)->transform;
    setting->languageBtnContentTrans->SetLocalScale({1, 0, 1});
    for (int i = 0; i < kLanguageCount; ++i) {
      auto* entry =
          game.UIObject("Language" + std::to_string(i), setting->languageBtnContentTrans)->AddComponent<LanguageBtn>();
      // Entry i stands for language number i, so tests can index languageBtns by the enum's value.
      entry->language = static_cast<Language>(i);
      entry->languageText = game.TextObject("Name", &entry->gameObject()->transform);
      setting->languageBtns.push_back(entry);
    }
    game->EndBuild();
    game.Frame();
  }
  engine::Transform* Knob(engine::Button* btn) { return btn->transform()->children().front(); }
  const std::string& Sprite(engine::Button* btn) { return btn->gameObject()->GetComponent<engine::Image>()->sprite; }

  test::GameScene game;
  AudioManager* audio = nullptr;
  MainManager* main = nullptr;
  Setting* setting = nullptr;
};

TEST_F(SettingTest, SwitchesStartFromTheStoredFlags) {
  // Stored before Build, because the flag is read as the panel starts. Music has no flag stored
  // here and comes up on; the knob sits at x 70 for on and -70 for off.
  engine::Prefs::Global().SetInt("isVibrationEnable", 0);
  Build();
  EXPECT_EQ(Setting::Instance, setting);
  EXPECT_FLOAT_EQ(Knob(setting->musicBtn)->localPosition().x, 70);
  EXPECT_EQ(Sprite(setting->musicBtn), "switch_on");
  EXPECT_FLOAT_EQ(Knob(setting->vibrationBtn)->localPosition().x, -70);
  EXPECT_EQ(Sprite(setting->vibrationBtn), "switch_off");
}

TEST_F(SettingTest, OpensOnlyFromMainAndClosesOnlyItself) {
  Build();
  MainManager::curUIPanel = UIPanel::Task;
  setting->SettingBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Task);
  EXPECT_FALSE(setting->bg->activeSelf());
  // A refused tap must leave nothing behind: no pause, no background, no click.
  EXPECT_EQ(game->time.timeScale, 1.0f);
  EXPECT_EQ(game.Played("click"), 0);
  setting->SettingCloseBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Task) << "closing is ignored unless the panel owns the screen";

  MainManager::curUIPanel = UIPanel::Main;  // the task panel closed
  setting->SettingBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  EXPECT_TRUE(CommonUnit::isPauseGame);
  EXPECT_TRUE(setting->bg->activeSelf());
  EXPECT_TRUE(setting->panelCanvas->enabled());
  EXPECT_EQ(game.Played("click"), 1);
  // The opening plays although the game is paused, so it cannot depend on game time; 0.15 s is
  // enough for it to finish.
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(setting->settingPanel->transform.localScale().x, Common::UIScale_S);
  EXPECT_FLOAT_EQ(main->leftBar->localPosition().x, -200);

  setting->SettingCloseBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(CommonUnit::isPauseGame) << "the game continues at once";
  EXPECT_FALSE(setting->bg->activeSelf());
  // The canvas stays on while the panel shrinks and goes off only at scale 0, otherwise the
  // closing would not be seen.
  EXPECT_TRUE(setting->panelCanvas->enabled());
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(setting->settingPanel->transform.localScale().x, 0);
  EXPECT_FALSE(setting->panelCanvas->enabled());
  EXPECT_FLOAT_EQ(main->leftBar->localPosition().x, 100);
}

TEST_F(SettingTest, IgnoredDuringACameraShot) {
  Build();
  // A camera shot makes CVC the current panel, so the tap is refused just as it is under another
  // panel.
  main->StartCVC();
  setting->SettingBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  EXPECT_FALSE(setting->bg->activeSelf());
}

TEST_F(SettingTest, TappingMusicTwiceQuicklyEndsAtTheFinalValue) {
  Build();
  CommonUnit::PauseGame();  // the knob moves on unscaled time
  setting->MusicBtnOnclick();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::Prefs::Global().GetInt("isMusicEnable", -1), 0);
  EXPECT_TRUE(audio->BGMSource->mute());
  // Stops while the knob is still on its way to -70. The second tap has to replace that move; if
  // the first ran on, the knob could end at off while the flag says on.
  game.Step(0.05f);
  setting->MusicBtnOnclick();
  EXPECT_EQ(engine::Prefs::Global().GetInt("isMusicEnable", -1), 1);
  EXPECT_FALSE(audio->BGMSource->mute());
  game.Step(0.3f);
  EXPECT_FLOAT_EQ(Knob(setting->musicBtn)->localPosition().x, 70);
  EXPECT_EQ(Sprite(setting->musicBtn), "switch_on");
  EXPECT_EQ(game.Played("click"), 2);
}

TEST_F(SettingTest, SoundSwitchClickIsHeardOnlyWhenSwitchedOn) {
  Build();
  setting->SoundBtnOnclick();
  // The flag changes before the click is asked for: switching off silences its own click,
  // switching on lets it be heard.
  EXPECT_FALSE(DataManager::isSoundEnable);
  EXPECT_FALSE(audio->soundParent->activeSelf());
  EXPECT_EQ(game.Played("click"), 0);
  setting->SoundBtnOnclick();
  EXPECT_TRUE(audio->soundParent->activeSelf());
  EXPECT_EQ(game.Played("click"), 1);
  game.Step(0.2f);
  EXPECT_FLOAT_EQ(Knob(setting->soundBtn)->localPosition().x, 70);
}

TEST_F(SettingTest, VibrationSwitchStoresItsFlag) {
  Build();
  setting->VibrationBtnOnclick();
  game.Step(0.2f);
  EXPECT_FALSE(DataManager::isVibrationEnable);
  EXPECT_EQ(engine::Prefs::Global().GetInt("isVibrationEnable", -1), 0);
  EXPECT_FLOAT_EQ(Knob(setting->vibrationBtn)->localPosition().x, -70);
  EXPECT_EQ(Sprite(setting->vibrationBtn), "switch_off");
}

TEST_F(SettingTest, LanguageListOpensAndCloses) {
  Build();
  setting->LanguageBtnOnclick();
  EXPECT_TRUE(setting->isLanguageExtand);
  // Opening turns the arrow at once, before the list has grown.
  EXPECT_EQ(setting->languageArrowTrans->localScale(), (engine::Vec3{1, 1, 1}));
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(setting->languageBtnContentTrans->localScale().y, 1);
  setting->LanguageBtnOnclick();
  // 0.05 s into the closing the list is still shrinking; the next 0.1 s brings it to 0, and only
  // then is the arrow turned back.
  game.Step(0.05f);
  EXPECT_EQ(setting->languageArrowTrans->localScale().y, 1) << "the arrow flips once the list is shut";
  game.Step(0.1f);
  EXPECT_FLOAT_EQ(setting->languageBtnContentTrans->localScale().y, 0);
  EXPECT_EQ(setting->languageArrowTrans->localScale(), (engine::Vec3{1, -1, 1}));
}

TEST_F(SettingTest, ChoosingALanguageStoresItAndSurvivesARelaunch) {
  Build();
  setting->LanguageBtnOnclick();
  game.Step(0.15f);
  setting->languageBtns[static_cast<int>(Language::Japanese)]->LanguageBtnOnclick();
  EXPECT_EQ(engine::Prefs::Global().GetString("Language"), "Japanese");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Japanese");
  EXPECT_EQ(Config::curLanguage, Language::Japanese);
  EXPECT_FALSE(setting->isLanguageExtand);
  // Checks each entry, so the language shown before must have lost its highlight too.
  for (LanguageBtn* entry : setting->languageBtns)
    EXPECT_EQ(entry->languageText->color, entry->language == Language::Japanese
                                              ? engine::Color::FromBytes(255, 110, 110)
                                              : engine::Color::FromBytes(85, 54, 82));
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(setting->languageBtnContentTrans->localScale().y, 0);

  game.Relaunch();
  // Both other sources are set to something else, English as the current language and German as
  // the device's, so Japanese can only come from the stored choice.
  engine::Localization::SetLanguage("English");
  engine::Device::SetDisplayLanguageOverride("German");
  game->CreateObject("Config")->AddComponent<Config>();
  EXPECT_EQ(Config::curLanguage, Language::Japanese);
}

TEST_F(SettingTest, ChoosingTheShownLanguageOnlyStoresItAndClosesTheList) {
  Build();
  setting->LanguageBtnOnclick();
  // English is already the current language, so storing the key and shutting the list is all that
  // is left to do.
  setting->LanguageTypeBtnOnclick(Language::English);
  EXPECT_EQ(engine::Prefs::Global().GetString("Language"), "English");
  EXPECT_EQ(Config::curLanguage, Language::English);
  EXPECT_FALSE(setting->isLanguageExtand);
  // Entry 0 is English by the numbering in Build, and it keeps its highlight.
  EXPECT_EQ(setting->languageBtns[0]->languageText->color, engine::Color::FromBytes(255, 110, 110));
}

}  // namespace
