// The game played with the keyboard alone, and again with a gamepad alone, through a
// real window (no pointer event at all): from a fresh start the calendar that opens
// by itself is closed, the player walks to the first spot and buys it, and every
// panel of the side bars is opened with the focus ring, used and closed; the settings'
// switches, volume and Controls page work by keys (or buttons), a key given to walking
// walks, and a gamepad button given to closing closes.
// Needs a display (or SDL's offscreen driver); skips without one.
#if defined(FTS_HAVE_RENDER)
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

#include "app/panel_control.h"
#include "app/player_controls.h"
#include "app/window_input.h"
#include "areas/build_area.h"
#include "core/data_manager.h"
#include "e2e/scene1_game.h"
#include "engine/input_bindings.h"
#include "render/hidden_window.h"
#include "render/window.h"
#include "store/rack.h"
#include "ui/controls_section.h"

namespace {

class OneInputOnly : public render_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    game.Load();
    game.scene().ui.focus.Hide();
  }
  // One frame as the desktop loop runs it; counts the pointer events the window sent.
  void Frame() {
    const render::WindowEvents ev = window->PollEvents(nullptr);
    ASSERT_FALSE(window->pointerHeld());
    controls.Apply(ReadInput(ev, *window), &game.scene());
    game.Frame();
  }
  void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / e2e::kFrame); ++i) Frame();
  }
  static void Key(SDL_Keycode k, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Tap(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    Key(k, true, mod);
    Frame();
    Key(k, false, mod);
    Frames(0.1f);
  }
  void Button(SDL_GameControllerButton b) {
    pad.SetButton(b, true);
    Frames(0.05f);
    pad.SetButton(b, false);
    Frames(0.1f);
  }
  std::string Focused() {
    const engine::Button* b = game.scene().ui.focus.current();
    return b ? b->gameObject()->name : "nothing";
  }
  // Moves the ring forward (Tab or RB) until it stands on the named button.
  bool FocusOn(const std::string& name) {
    for (int i = 0; i < 60; ++i) {
      if (game.scene().ui.focus.shown() && Focused() == name) return true;
      Next();
    }
    return false;
  }
  // The Controls page, opened from the shop through the settings by the input under
  // test; null when a button on the way takes no focus.
  ControlsSection* OpenControlsPage() {
    for (const char* button : {"SettingBtn", "ControlsBtn"}) {
      if (!FocusOn(button)) {
        ADD_FAILURE() << "the focus ring never reached " << button;
        return nullptr;
      }
      Press();
      Frames(0.3f);
    }
    return ControlsSection::InstanceIfExists();
  }
  // One action by the input under test: the pad's button, or else the key.
  void Act(SDL_GameControllerButton button, SDL_Keycode key) {
    if (pad.plugged())
      Button(button);
    else
      Tap(key);
  }
  void Next() { Act(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDLK_TAB); }
  void Press() { Act(SDL_CONTROLLER_BUTTON_A, SDLK_RETURN); }
  void Close() { Act(SDL_CONTROLLER_BUTTON_B, SDLK_ESCAPE); }
  void Right() { Act(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT); }

  // Holds the walking input toward screen direction s (x right, y up): the four keys
  // (eight ways), or the stick.
  void Hold(engine::Vec2 s) {
    if (pad.plugged()) {
      pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(s.x * 32000));
      pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-s.y * 32000));
      return;
    }
    const float k = 0.38f;  // cos 67.5 degrees: the eight ways' borders
    const std::pair<SDL_Keycode, bool> want[] = {
        {walkKeys[0], s.y > k}, {walkKeys[1], s.y < -k}, {walkKeys[2], s.x < -k}, {walkKeys[3], s.x > k}};
    for (const auto& [key, on] : want) {
      if (held[key] == on) continue;
      Key(key, on);
      held[key] = on;
    }
  }
  void Stop() { Hold({0, 0}); }
  // Walks to the object the way a player steering by keys or stick would, along the
  // test's route past every other pad.
  void WalkTo(engine::GameObject* target) {
    for (const engine::Vec3& p : game.Route(target->transform.Position(), {target})) {
      int frames = 0;
      while (e2e::FlatDistance(game.playerPos(), p) > 0.35f && ++frames < 20 * 60) {
        engine::Vec3 d = p - game.playerPos();
        d.y = 0;
        // The player walks the screen direction turned by -30 degrees about up.
        const engine::Vec3 s = engine::Quat::Euler(0, 30, 0) * (d * (1.0f / std::max(1e-4f, d.Length())));
        Hold({s.x, s.z});
        Frame();
      }
      ASSERT_LT(frames, 20 * 60) << "the player did not get to (" << p.x << ", " << p.z << ")";
    }
    Stop();
    Frames(0.2f);
  }

  // Fresh start to the first purchase, then every side-bar panel: opened from its
  // button with the ring, used, closed.
  void PlayTheFirstMinute() {
    // The calendar opens by itself on a first start: closed with the close input.
    Frames(0.6f);
    for (int i = 0; i < 4 && MainManager::curUIPanel != UIPanel::Main; ++i) {
      Close();
      Frames(0.3f);
    }
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);
    auto* rack = game.Find<Rack>("SunflowerRack0");
    ASSERT_NE(rack, nullptr);
    WalkTo(rack->buildArea->gameObject());
    for (int i = 0; i < 600 && rack->areaData.areaState != AreaState::Build; ++i) Frame();
    ASSERT_EQ(rack->areaData.areaState, AreaState::Build) << "the first spot was not bought";
    Frames(1.0f);

    // The settings: a switch pressed, the music volume moved, the panel closed.
    ASSERT_TRUE(FocusOn("SettingBtn"));
    Press();
    Frames(0.3f);
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::Setting);
    ASSERT_TRUE(FocusOn("Switch"));
    const bool music = DataManager::isMusicEnable;
    Press();
    EXPECT_NE(DataManager::isMusicEnable, music);
    Press();
    EXPECT_EQ(DataManager::isMusicEnable, music);
    // The next volume slider (the sound's): at 100 % the right arrow leaves it there,
    // the left one takes it down a step.
    ASSERT_TRUE(FocusOn("Volume"));
    Right();
    EXPECT_EQ(DataManager::soundVolume, 100);
    if (pad.plugged())
      Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    else
      Tap(SDLK_LEFT);
    EXPECT_EQ(DataManager::soundVolume, 90) << "the slider did not move by keys";
    Close();
    Frames(0.3f);
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);

    // The other side-bar panels: each opened, walked through with the ring, closed.
    const std::pair<const char*, UIPanel> panels[] = {{"QuestsBtn", UIPanel::MainQuests},
                                                      {"TaskBtn", UIPanel::Task},
                                                      {"SignInBtn", UIPanel::SignIn},
                                                      {"HelpBtn", UIPanel::Help}};
    for (const auto& [button, panel] : panels) {
      SCOPED_TRACE(button);
      ASSERT_TRUE(FocusOn(button));
      Press();
      Frames(0.3f);
      ASSERT_EQ(MainManager::curUIPanel, panel);
      for (int i = 0; i < 3; ++i) Next();
      EXPECT_NE(game.scene().ui.focus.current(), nullptr);
      Close();
      Frames(0.3f);
      ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);
      EXPECT_EQ(Focused(), button);
    }
  }

  e2e::Scene1Game game;
  PlayerControls controls;
  render_test::VirtualPad pad;
  SDL_Keycode walkKeys[4] = {SDLK_w, SDLK_s, SDLK_a, SDLK_d};
  std::map<SDL_Keycode, bool> held;
};

TEST_F(OneInputOnly, TheKeyboardAlonePlaysToTheFirstPurchaseAndWorksEveryPanel) {
  PlayTheFirstMinute();
  // The Controls page: walking up given to I (pressed while its button waits), a key
  // already taken refused with a message, and I then walks.
  ControlsSection* page = OpenControlsPage();
  ASSERT_TRUE(page && page->isOpen());
  ASSERT_TRUE(FocusOn("KeyBtn"));  // the first: walking up
  Press();
  ASSERT_TRUE(page->isWaitingForKey());
  Tap(SDLK_s);  // walking down's key
  EXPECT_FALSE(page->isWaitingForKey());
  EXPECT_NE(page->messageText->text, "") << "a taken key was not refused with a message";
  EXPECT_EQ(engine::InputBindings::Key(engine::InputAction::WalkUp), "W");
  Press();
  Tap(SDLK_i);
  EXPECT_EQ(engine::InputBindings::Key(engine::InputAction::WalkUp), "I");
  EXPECT_EQ(page->messageText->text, "");
  Close();  // back to the settings
  Frames(0.3f);
  EXPECT_FALSE(page->isOpen());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  Close();
  Frames(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);
  const engine::Vec3 from = game.playerPos();
  Key(SDLK_i, true);
  Frames(0.5f);
  Key(SDLK_i, false);
  Frames(0.1f);
  EXPECT_GT(e2e::FlatDistance(game.playerPos(), from), 0.3f) << "the new walking key does not walk";
  engine::InputBindings::Reset();
}

TEST_F(OneInputOnly, AGamepadAlonePlaysToTheFirstPurchaseAndWorksEveryPanel) {
  std::string error;
  ASSERT_TRUE(pad.Plug(&error)) << error;
  Frames(0.1f);
  ASSERT_EQ(window->gamepadsConnected(), 1);
  PlayTheFirstMinute();
  // The Controls page: closing given to Y (pressed while its button waits), a button
  // already taken refused with a message, and Y then closes while B no longer does.
  ControlsSection* page = OpenControlsPage();
  ASSERT_TRUE(page && page->isOpen());
  ASSERT_TRUE(FocusOn("PadBtn"));  // the first: closing
  Press();
  ASSERT_TRUE(page->isWaitingForPadButton());
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);  // focus next's
  EXPECT_FALSE(page->isWaitingForPadButton());
  EXPECT_NE(page->messageText->text, "") << "a taken button was not refused with a message";
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::Close), "B");
  Press();
  Button(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(engine::InputBindings::PadButton(engine::InputAction::Close), "Y");
  EXPECT_EQ(page->messageText->text, "");
  Button(SDL_CONTROLLER_BUTTON_B);
  Frames(0.3f);
  EXPECT_TRUE(page->isOpen()) << "B still closes";
  Button(SDL_CONTROLLER_BUTTON_Y);  // back to the settings
  Frames(0.3f);
  EXPECT_FALSE(page->isOpen());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  Button(SDL_CONTROLLER_BUTTON_Y);
  Frames(0.3f);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  engine::InputBindings::Reset();
}

}  // namespace
#endif
