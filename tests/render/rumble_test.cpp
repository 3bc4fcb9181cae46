// The vibration switch means something: a virtual gamepad (SDL's virtual joystick,
// whose rumble the test hears) rumbles when the player buys the first spot while the
// switch is on, and stays still on the same purchase while it is off. Through a real
// window and the desktop loop's vibrator. Needs a display (or SDL's offscreen driver).
#if defined(FTS_HAVE_RENDER)
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/player_controls.h"
#include "app/window_input.h"
#include "areas/build_area.h"
#include "core/data_manager.h"
#include "e2e/scene1_game.h"
#include "engine/device.h"
#include "render/hidden_window.h"
#include "render/window.h"
#include "store/rack.h"

namespace {

struct Rumbles {
  int count = 0;
  Uint16 strongest = 0;
};

int SDLCALL OnRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* r = static_cast<Rumbles*>(userdata);
  // A rumble of zero strength is a stop, not a rumble.
  if (low == 0 && high == 0) return 0;
  ++r->count;
  r->strongest = std::max({r->strongest, low, high});
  return 0;
}

class Rumble : public render_test::WindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    std::string error;
    ASSERT_TRUE(pad.Plug(&error, "Rumbling pad", &OnRumble, &rumbles)) << error;
    // The desktop loop's vibrator: the window rumbles its pads.
    engine::Device::SetVibrator([w = window.get()](float s, int ms) { w->Rumble(s, ms); });
    game.Load();
    game.CloseSelfOpeningPanels();
    Frames(0.2f);
    ASSERT_EQ(window->gamepadsConnected(), 1);
  }
  void TearDown() override { engine::Device::SetVibrator({}); }
  void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / e2e::kFrame); ++i) {
      const render::WindowEvents ev = window->PollEvents(&game.scene().ui);
      controls.Apply(ReadInput(ev, *window), &game.scene());
      game.Frame();
    }
  }

  Rumbles rumbles;
  e2e::Scene1Game game;
  PlayerControls controls;
  render_test::VirtualPad pad;  // unplugged before the rumbles it reports to go
};

TEST_P(Rumble, APurchaseRumblesThePadOnlyWhileTheSwitchIsOn) {
  const bool on = GetParam();
  // The switch, as the settings panel's button sets it.
  if (DataManager::isVibrationEnable != on) DataManager::UpdateAndSaveVibrationData();
  ASSERT_EQ(DataManager::isVibrationEnable, on);
  auto* rack = game.Find<Rack>("SunflowerRack0");
  ASSERT_NE(rack, nullptr);
  rumbles = {};
  game.onFrame = [this] { window->PollEvents(nullptr); };
  game.WalkTo(rack->buildArea->gameObject());
  ASSERT_TRUE(game.StepUntil([&] { return rack->areaData.areaState == AreaState::Build; }, 10));
  game.Step(0.2f);
  if (on) {
    EXPECT_GE(rumbles.count, 1) << "no rumble on a purchase";
    EXPECT_GT(rumbles.strongest, 20000) << "a rumble too weak to feel";
  } else {
    EXPECT_EQ(rumbles.count, 0) << "a rumble with the vibration switched off";
  }
}

INSTANTIATE_TEST_SUITE_P(Switch, Rumble, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
#endif
