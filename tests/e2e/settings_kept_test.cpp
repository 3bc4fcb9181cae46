// The settings of one's own in the running Scene1: the music volume dragged with the
// pointer and the sound volume moved by the focus keys, calmer motion, the text size
// and a key and a gamepad button of one's own are all kept across a restart, and shown
// again as they were; the volumes reach the sound (a switched-off sound is muted with
// its volume kept). Keys and buttons taken, fixed or clashing in the store are refused.
#include <optional>

#include "app/panel_control.h"
#include "app/player_controls.h"
#include "core/audio_manager.h"
#include "core/data_manager.h"
#include "e2e/scene1_game.h"
#include "engine/camera.h"
#include "engine/input_bindings.h"
#include "engine/prefs.h"
#include "ui/controls_section.h"
#include "ui/setting.h"

namespace {

// The volume the backend last gave the voice of `source`'s current sound.
std::optional<float> LastVolume(engine::Scene& scene, const std::string& clip) {
  engine::NullAudioBackend* audio = scene.audio.nullBackend();
  if (!audio) return std::nullopt;
  std::optional<std::uint64_t> voice;
  std::optional<float> volume;
  for (const auto& e : audio->events) {
    if (e.what == "play" && e.clip == clip) voice = e.voice, volume = e.volume;
    if (e.what == "volume" && voice && e.voice == *voice) volume = e.volume;
  }
  return volume;
}

// Loads the shop and opens the settings' Controls page, as a player does; null when
// the page is not there.
ControlsSection* OpenControlsPage(e2e::Scene1Game& game) {
  game.Load();
  game.CloseSelfOpeningPanels();
  OpenPanelByName("settings");
  game.Step(0.3f);
  ControlsSection* page = ControlsSection::InstanceIfExists();
  if (page) page->ControlsBtnOnclick();
  return page;
}

TEST(SettingsKept, VolumesCalmerMotionTextSizeAndKeysComeBackAfterARestart) {
  e2e::Scene1Game game;
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Tap(game.FindAny("SettingBtn"));
  game.Step(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  Setting* setting = Setting::Instance;
  ASSERT_TRUE(setting && setting->musicSlider && setting->soundSlider);

  // The music volume: pressed a quarter of the way along its slider.
  engine::Vec2 mn, mx;
  setting->musicSlider->gameObject()->GetComponent<engine::UIRect>()->ScreenRect(mn, mx);
  const engine::Vec2 at{mn.x + (mx.x - mn.x) * 0.25f, (mn.y + mx.y) / 2};
  game.scene().ui.PointerDown(at);
  game.scene().ui.PointerUp(at);
  game.Frame();
  EXPECT_NEAR(DataManager::musicVolume, 25, 1);
  const std::string bgm = AudioManager::Instance()->BGMSource->clip;
  ASSERT_TRUE(LastVolume(game.scene(), bgm));
  EXPECT_NEAR(*LastVolume(game.scene(), bgm), AudioManager::Instance()->BGMSource->volume, 1e-5f);
  const float musicAt25 = AudioManager::Instance()->BGMSource->volume;
  // Music off: muted, the volume kept.
  setting->MusicBtnOnclick();
  EXPECT_TRUE(AudioManager::Instance()->BGMSource->mute());
  EXPECT_EQ(DataManager::musicVolume, 25);
  setting->MusicBtnOnclick();
  EXPECT_FALSE(AudioManager::Instance()->BGMSource->mute());
  EXPECT_FLOAT_EQ(AudioManager::Instance()->BGMSource->volume, musicAt25);

  // The sound volume: the focus ring on its slider, two presses of the left arrow.
  PlayerControls controls;
  engine::UIFocus& focus = game.scene().ui.focus;
  for (int i = 0; i < 40 && focus.current() != setting->soundSlider->gameObject()->GetComponent<engine::Button>();
       ++i) {
    PlayerInput tab;
    tab.focusNext = 1;
    controls.Apply(tab, &game.scene());
    game.Frame();
  }
  PlayerInput left;
  left.focusMoves = {engine::FocusDirection::Left, engine::FocusDirection::Left};
  controls.Apply(left, &game.scene());
  game.Frame();
  EXPECT_EQ(DataManager::soundVolume, 80);
  const float clickVolume = AudioManager::Instance()->clickSource->volume;
  EXPECT_GT(clickVolume, 0);

  // Calmer motion, the text size, and walking up on K.
  game.Tap(setting->reduceMotionBtn->gameObject());
  EXPECT_TRUE(DataManager::isReduceMotion);
  game.Tap(game.FindAny("TextSizeBtn"));
  EXPECT_EQ(DataManager::textSize, 125);
  ControlsSection* page = ControlsSection::InstanceIfExists();
  ASSERT_NE(page, nullptr);
  page->ControlsBtnOnclick();
  page->KeyBtnOnclick(engine::InputAction::WalkUp);
  page->KeyPressed("K");
  EXPECT_EQ(engine::InputBindings::Key(engine::InputAction::WalkUp), "K");
  // And pressing the focused button on the gamepad's X.
  page->PadBtnOnclick(engine::InputAction::FocusPress);
  ASSERT_TRUE(page->isWaitingForPadButton());
  page->PadButtonPressed("X");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::FocusPress), "X");

  game.Restart();
  EXPECT_EQ(DataManager::musicVolume, 25);
  EXPECT_EQ(DataManager::soundVolume, 80);
  EXPECT_TRUE(DataManager::isReduceMotion);
  EXPECT_EQ(DataManager::textSize, 125);
  EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.25f);
  EXPECT_EQ(engine::InputBindings::Key(engine::InputAction::WalkUp), "K");
  EXPECT_EQ(engine::InputBindings::Key(engine::InputAction::WalkDown), "S");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::FocusPress), "X");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::Close), "B");
  // Shown as they were, and heard so.
  game.Step(0.5f);
  setting = Setting::Instance;
  EXPECT_FLOAT_EQ(setting->musicSlider->value, 25);
  EXPECT_EQ(setting->musicVolumeText->text, "25 %");
  EXPECT_FLOAT_EQ(setting->soundSlider->value, 80);
  EXPECT_EQ(setting->reduceMotionBtn->gameObject()->GetComponent<engine::Image>()->sprite, setting->switchSprites[1]);
  EXPECT_FLOAT_EQ(AudioManager::Instance()->BGMSource->volume, musicAt25);
  EXPECT_FLOAT_EQ(AudioManager::Instance()->clickSource->volume, clickVolume);
  // Calmer motion cuts camera shots.
  ASSERT_NE(MainManager::Instance()->mainBrain, nullptr);
  EXPECT_TRUE(MainManager::Instance()->mainBrain->cutEveryBlend);

  const auto* shownPad =
      ControlsSection::InstanceIfExists()->padTexts[static_cast<std::size_t>(engine::InputAction::FocusPress)];
  ASSERT_NE(shownPad, nullptr);
  EXPECT_EQ(shownPad->text, "X");

  // Reset gives every key and button its default back, and that too is kept.
  ControlsSection::InstanceIfExists()->ResetBtnOnclick();
  EXPECT_EQ(engine::InputBindings::Key(engine::InputAction::WalkUp), "W");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::FocusPress), "A");
  game.Restart();
  EXPECT_EQ(engine::InputBindings::Key(engine::InputAction::WalkUp), "W");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::FocusPress), "A");
}

TEST(SettingsKept, AGamepadButtonTakenOrKeptForItsOwnJobIsRefusedWithAMessage) {
  e2e::Scene1Game game;
  ControlsSection* page = OpenControlsPage(game);
  ASSERT_NE(page, nullptr);
  struct Case {
    engine::InputAction action;
    const char* button;
    const char* refusal;  // the term of the message, or none
  };
  const Case cases[] = {{engine::InputAction::Close, "RB", "StrButtonTaken"},            // focus next's
                        {engine::InputAction::FocusPress, "DPadUp", "StrButtonFixed"},   // always walks
                        {engine::InputAction::FocusNext, "Start", "StrButtonFixed"},     // opens the settings
                        {engine::InputAction::FocusPrevious, "Back", "StrButtonFixed"},  // always closes
                        {engine::InputAction::FocusNext, "Y", nullptr},                  // free
                        {engine::InputAction::Close, "RB", nullptr}};                    // free again now
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string before = engine::InputBindings::PadButton(c.action);
    page->PadBtnOnclick(c.action);
    ASSERT_TRUE(page->isWaitingForPadButton());
    EXPECT_FALSE(page->isWaitingForKey());
    page->PadButtonPressed(c.button);
    EXPECT_FALSE(page->isWaitingForPadButton());
    if (c.refusal) {
      EXPECT_EQ(engine::InputBindings::PadButton(c.action), before);
      EXPECT_NE(page->messageText->text.find(engine::Localization::Get(c.refusal)), std::string::npos)
          << page->messageText->text;
    } else {
      EXPECT_EQ(engine::InputBindings::PadButton(c.action), c.button);
      EXPECT_EQ(page->messageText->text, "");
    }
  }
  // The refusal names the action that has the button.
  page->PadBtnOnclick(engine::InputAction::FocusPress);
  page->PadButtonPressed("Y");
  EXPECT_NE(page->messageText->text.find(engine::Localization::Get("StrKeyFocusNext")), std::string::npos);
  // Walking has no button to give (the stick and the D-pad walk).
  page->PadBtnOnclick(engine::InputAction::WalkUp);
  EXPECT_FALSE(page->isWaitingForPadButton());
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::WalkUp), "");
  page->ResetBtnOnclick();
}

TEST(SettingsKept, StoredGamepadButtonsThatClashOrKeepTheirOwnJobReadAsTheDefaults) {
  e2e::Scene1Game game;
  game.Load();
  engine::Prefs::Global().SetString("PadClose", "DPadUp");  // the D-pad walks
  engine::Prefs::Global().SetString("PadFocusNext", "X");
  engine::Prefs::Global().SetString("PadFocusPrevious", "X");  // focus next's
  engine::Prefs::Global().SetString("PadWalkUp", "Y");         // walking has no button
  game.Restart();
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::Close), "B");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::FocusNext), "X");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::FocusPrevious), "LB");
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::WalkUp), "");
  EXPECT_EQ(engine::InputBindings::ActionOfPadButton("Y"), std::nullopt);
  engine::InputBindings::Reset();
}

TEST(SettingsKept, AKeyAlreadyTakenOrKeptForItsOwnJobIsRefusedWithAMessage) {
  e2e::Scene1Game game;
  ControlsSection* page = OpenControlsPage(game);
  ASSERT_NE(page, nullptr);
  struct Case {
    engine::InputAction action;
    const char* key;
    bool refused;
  };
  const Case cases[] = {{engine::InputAction::Close, "Tab", true},       // focus next's
                        {engine::InputAction::WalkLeft, "Space", true},  // always presses
                        {engine::InputAction::FocusPress, "Up", true},   // always walks
                        {engine::InputAction::FocusNext, "N", false},    // free
                        {engine::InputAction::FocusPrevious, "Shift+N", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string before = engine::InputBindings::Key(c.action);
    page->KeyBtnOnclick(c.action);
    ASSERT_TRUE(page->isWaitingForKey());
    page->KeyPressed(c.key);
    EXPECT_FALSE(page->isWaitingForKey());
    if (c.refused) {
      EXPECT_EQ(engine::InputBindings::Key(c.action), before);
      EXPECT_NE(page->messageText->text, "");
    } else {
      EXPECT_EQ(engine::InputBindings::Key(c.action), c.key);
      EXPECT_EQ(page->messageText->text, "");
    }
  }
  // The refusal names the action that has the key.
  page->KeyBtnOnclick(engine::InputAction::Close);
  page->KeyPressed("N");
  EXPECT_NE(page->messageText->text.find(engine::Localization::Get("StrKeyFocusNext")), std::string::npos);
  page->ResetBtnOnclick();
}

}  // namespace
