// A gamepad through a real window into the running Scene1: a virtual pad is plugged in
// (SDL's virtual joystick, announced as any pad is), its stick and D-pad walk the
// player through the floating joystick, B / Back close panels, Start opens the
// settings, and pulling it out mid-walk lets go. Needs a display (or SDL's offscreen
// driver); skips without one.
#if defined(FTS_HAVE_RENDER)
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/panel_control.h"
#include "app/player_controls.h"
#include "app/window_input.h"
#include "e2e/scene1_game.h"
#include "render/hidden_window.h"
#include "render/window.h"

namespace {

TEST(StickTilt, DeadZoneThenGrowsToTheRim) {
  EXPECT_EQ(render::TiltFromStick(0, 0), (engine::Vec2{0, 0}));
  EXPECT_EQ(render::TiltFromStick(5000, -3000), (engine::Vec2{0, 0}));  // resting slack
  const engine::Vec2 up = render::TiltFromStick(0, -32768);             // SDL's y points down
  EXPECT_NEAR(up.x, 0, 1e-5f);
  EXPECT_NEAR(up.y, 1, 1e-3f);
  const engine::Vec2 half = render::TiltFromStick(19660, 0);  // 60% out: halfway past the dead zone
  EXPECT_NEAR(half.x, 0.5f, 0.01f);
  const engine::Vec2 corner = render::TiltFromStick(32767, 32767);  // never longer than 1
  EXPECT_NEAR(corner.Length(), 1, 1e-4f);
  EXPECT_GT(corner.x, 0);
  EXPECT_LT(corner.y, 0);
}

class GamepadPlay : public render_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    game.Load();
    game.CloseSelfOpeningPanels();
  }
  // One frame as the desktop loop runs it: the window's events, the controls, the scene.
  void Frame() {
    const render::WindowEvents ev = window->PollEvents(&game.scene().ui);
    controls.Apply(ReadInput(ev, *window), &game.scene());
    game.Frame();
  }
  void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / e2e::kFrame); ++i) Frame();
  }
  void Press(SDL_GameControllerButton b) {
    pad.SetButton(b, true);
    Frames(0.1f);
    pad.SetButton(b, false);
    Frames(0.4f);
  }
  // Walks for `seconds` and returns the player's move over the ground (x, z), from
  // when the figure has turned to its heading.
  engine::Vec3 Walked(float seconds) {
    Frames(0.2f);
    const engine::Vec3 from = game.playerPos();
    Frames(seconds);
    engine::Vec3 d = game.playerPos() - from;
    d.y = 0;
    return d;
  }
  static float Cosine(engine::Vec3 a, engine::Vec3 b) {
    return (a.x * b.x + a.z * b.z) / std::max(1e-6f, a.Length() * b.Length());
  }

  e2e::Scene1Game game;
  PlayerControls controls;
  render_test::VirtualPad pad;
};

TEST_F(GamepadPlay, StickAndDpadWalkLikeTheJoystickAndButtonsWorkThePanels) {
  // Plugged in while the game runs.
  std::string error;
  ASSERT_TRUE(pad.Plug(&error)) << error;
  Frames(0.1f);
  ASSERT_EQ(window->gamepadsConnected(), 1);
  const GestureController* knob = GestureController::InstanceIfExists();
  ASSERT_NE(knob, nullptr);

  // The stick pushed up: the joystick is dragged and the player walks.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Frames(0.1f);
  const engine::Vec3 stickUp = Walked(0.6f);
  EXPECT_EQ(knob->downType, DownType::Move);
  EXPECT_GT(knob->Vertical(), 0);
  EXPECT_NEAR(knob->Horizontal(), 0, 1);
  EXPECT_GT(stickUp.Length(), 0.5f);
  // Let go: the joystick is released and the player stops.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frames(0.1f);
  EXPECT_EQ(knob->downType, DownType::Up);
  EXPECT_LT(Walked(0.3f).Length(), 0.01f);

  // A mouse drag up the screen walks the same way the stick did.
  const render::ReferenceMapping m = window->inputMapping();
  const engine::Vec2 a = m.ToWindow(e2e::kStickCentre),
                     b = m.ToWindow({e2e::kStickCentre.x, e2e::kStickCentre.y + 150});
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN, e.button.button = SDL_BUTTON_LEFT, e.button.x = int(a.x), e.button.y = int(a.y);
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEMOTION, e.motion.x = int(b.x), e.motion.y = int(b.y), e.motion.state = SDL_BUTTON_LMASK;
  SDL_PushEvent(&e);
  const engine::Vec3 mouseUp = Walked(0.6f);
  e = {};
  e.type = SDL_MOUSEBUTTONUP, e.button.button = SDL_BUTTON_LEFT, e.button.x = int(b.x), e.button.y = int(b.y);
  SDL_PushEvent(&e);
  Frames(0.1f);
  EXPECT_GT(Cosine(stickUp, mouseUp), 0.99f) << "stick and mouse walk different ways";

  // The D-pad down walks back the other way.
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  const engine::Vec3 dpadDown = Walked(0.6f);
  EXPECT_EQ(knob->downType, DownType::Move);
  EXPECT_LT(Cosine(stickUp, dpadDown), -0.99f);
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  Frames(0.1f);
  EXPECT_EQ(knob->downType, DownType::Up);

  // Start opens the settings; B closes them; Start again, and Back closes them too.
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  // With a panel open the stick does not drag the joystick.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames(0.2f);
  EXPECT_EQ(knob->downType, DownType::Up);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  // Start does nothing while a panel other than the game owns the screen.
  OpenPanelByName("quests");
  Frames(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::MainQuests);
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::MainQuests);
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);

  // Pulled out mid-walk: the joystick lets go.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames(0.3f);
  EXPECT_EQ(knob->downType, DownType::Move);
  pad.Unplug();
  Frames(0.1f);
  EXPECT_EQ(window->gamepadsConnected(), 0);
  EXPECT_EQ(knob->downType, DownType::Up);
}

}  // namespace
#endif
