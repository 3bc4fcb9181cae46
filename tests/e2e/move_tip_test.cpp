// The "drag to move" hint on the real Scene1, fed through the desktop loop's controls:
// it goes the first time the player walks, whether by the walking keys, a gamepad's
// stick or a finger on the joystick, and stays while nothing has walked yet (keys held
// over an open panel walk nobody).
#include <gtest/gtest.h>

#include <string>

#include "app/player_controls.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"

namespace {

using e2e::Scene1Game;

enum class Walk { Keys, GamepadStick, Finger };

struct WalkCase {
  Walk by;
  const char* name;
};

class MoveTipOnScene : public ::testing::TestWithParam<WalkCase> {
 protected:
  void SetUp() override {
    g.Load();
    g.CloseSelfOpeningPanels();
  }
  void TearDown() override { PlayerController::keyboardDirection = {}; }
  bool TipShown() const { return g.FindAny("MoveTip") != nullptr; }
  // One second of frames with this input applied before each, as the desktop loop does.
  void Hold(const PlayerInput& input) {
    for (int i = 0; i < 60; ++i) {
      controls.Apply(input, &g.scene());
      g.Frame();
    }
  }
  Scene1Game g;
  PlayerControls controls;
};

TEST_P(MoveTipOnScene, GoesOnceThePlayerWalks) {
  ASSERT_TRUE(TipShown()) << "a fresh start shows no hint";
  Hold(PlayerInput{});
  ASSERT_TRUE(TipShown()) << "the hint went while nobody walked";
  const engine::Vec3 start = g.playerPos();
  PlayerInput input;
  switch (GetParam().by) {
    case Walk::Keys:
      input.keyDirection = {0, 1};
      break;
    case Walk::GamepadStick:
      input.gamepadTilt = {0, 1};
      break;
    case Walk::Finger:
      break;
  }
  if (GetParam().by == Walk::Finger) {
    for (int i = 0; i < 60; ++i) {
      g.Steer({0, 0, 1});
      g.Frame();
    }
    g.Release();
  } else {
    Hold(input);
    Hold(PlayerInput{});
  }
  EXPECT_GT(e2e::FlatDistance(g.playerPos(), start), 1.0f) << "the player did not walk";
  EXPECT_FALSE(TipShown()) << "the hint stayed after walking by " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Scene1, MoveTipOnScene,
                         ::testing::Values(WalkCase{Walk::Keys, "keys"}, WalkCase{Walk::GamepadStick, "gamepad"},
                                           WalkCase{Walk::Finger, "finger"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveTip, StaysWhileKeysAreHeldOverAnOpenPanel) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();
  g.Tap(g.FindAny("SettingBtn"));
  g.Step(0.5f);
  ASSERT_NE(MainManager::curUIPanel, UIPanel::Main);
  PlayerControls controls;
  PlayerInput keys;
  keys.keyDirection = {1, 0};
  for (int i = 0; i < 60; ++i) {
    controls.Apply(keys, &g.scene());
    g.Frame();
  }
  PlayerController::keyboardDirection = {};
  EXPECT_NE(g.FindAny("MoveTip"), nullptr) << "keys over a panel walked nobody, yet the hint went";
}

}  // namespace
