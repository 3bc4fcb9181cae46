// The gallery's pictures of the world: --open-panel stack:GOOD puts a stack of that good
// in the player's hands in the real Scene1 (and unknown goods are refused with the
// usage); --open-panel theft sends a thief in, and the picture is ready once he runs
// with the counter's money and the camera's shot has arrived on him; --open-panel
// look:SPOT points a close camera at that spot of the shop played: an area, or a staff
// circle while it is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/command_line.h"
#include "app/panel_control.h"
#include "characters/item.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "engine/camera.h"
#include "engine/prefs.h"
#include "staff/thief.h"
#include "ui/edge_arrow.h"
#include "ui/screen_point.h"

namespace {

TEST(LookPictures, AStackOfEachGoodLandsInThePlayersHands) {
  for (const char* good : {"Sunflower", "Honey", "SunflowerOil", "Corn", "CornFlour", "Wool", "Bread"}) {
    SCOPED_TRACE(good);
    const std::string name = std::string("stack:") + good;
    ASSERT_TRUE(ParseCommandLine({"--screenshot", "stack.png", "--open-panel", name}).options.has_value());
    e2e::Scene1Game game;
    game.Load();
    game.CloseSelfOpeningPanels();
    ASSERT_TRUE(OpenPanelByName(name));
    ASSERT_TRUE(PanelReadyForPicture(name));
    game.Step(1.5f);
    PlayerController* player = PlayerController::Instance;
    ASSERT_NE(player, nullptr);
    ASSERT_GE(player->handItemList.size(), 3u);
    for (const Item* item : player->handItemList) EXPECT_EQ(ToString(item->itemType), good);
    EXPECT_TRUE(player->animator->GetBool("IsCarry"));
  }
  for (const char* bad : {"stack:", "stack:honey", "stack:Money", "stack"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(IsPanelName(bad));
    EXPECT_FALSE(ParseCommandLine({"--screenshot", "s.png", "--open-panel", bad}).options.has_value());
  }
}

TEST(LookPictures, ATheftIsReadyOnceTheThiefRunsWithTheMoneyInTheCamerasShot) {
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveAllStaffHired();
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(60.0f);  // the cashiers serve, so the counters hold money to take
  ASSERT_TRUE(OpenPanelByName("theft"));
  EXPECT_FALSE(PanelReadyForPicture("theft")) << "ready before the thief has come in";
  ASSERT_TRUE(game.StepUntil([] { return PanelReadyForPicture("theft"); }, 60.0f));
  bool running = false;
  for (const auto& o : game.scene().objects())
    if (const Thief* t = o->isDestroyed() ? nullptr : o->GetComponent<Thief>()) running |= t->IsOnTheRun();
  EXPECT_TRUE(running);
}

// Opens the look named `name` and checks that, two seconds on, the spot it names lies
// close by on the live camera's line of sight.
void ExpectLookAt(e2e::Scene1Game& game, const std::string& name) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(IsPanelName(name));
  ASSERT_TRUE(ParseCommandLine({"--screenshot", "look.png", "--open-panel", name}).options.has_value());
  ASSERT_TRUE(OpenPanelByName(name));
  game.Step(2.0f);
  const MainManager* main = MainManager::Instance();
  ASSERT_TRUE(main && main->mainBrain && main->mainBrain->liveCamera());
  const engine::Transform& camera = main->mainBrain->liveCamera()->gameObject()->transform;
  const engine::GameObject* target = game.FindAny(name.substr(5));
  ASSERT_NE(target, nullptr);
  const engine::Vec3 toSpot = target->transform.Position() - camera.Position();
  const engine::Vec3 forward = camera.Rotation() * engine::Vec3::Forward();
  const float along = toSpot.x * forward.x + toSpot.y * forward.y + toSpot.z * forward.z;
  const engine::Vec3 off = toSpot - forward * along;
  EXPECT_GT(along, 0.0f);
  EXPECT_LT(along, 16.0f);
  EXPECT_LT(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 0.1f);
}

TEST(LookPictures, ALookAtASpotPointsTheCameraAtThatAreaOfTheShopPlayed) {
  e2e::Scene1Game game;
  game.LoadShop("Scene2");
  game.CloseSelfOpeningPanels();
  for (const char* name : {"look:MilkRack0", "look:CowField0"}) ExpectLookAt(game, name);
  // A spot the shop does not have opens nothing; a look at nothing is no panel.
  EXPECT_FALSE(OpenPanelByName("look:SunflowerOilRack0"));
  for (const char* bad : {"look:", "look"}) EXPECT_FALSE(IsPanelName(bad)) << bad;
}

TEST(LookPictures, ALookAtTheStaffCirclesShowsThoseOnTheMapWithTheirPins) {
  {
    // Staff to hire and to train: both circles stand on the map.
    e2e::Scene1Game game;
    e2e::Scene1Game::SaveEveryAreaBuilt();
    e2e::Scene1Game::SaveHired("Employee0");
    engine::Prefs::Global().SetInt("Scene1/Employee1Unlock", 1);
    game.Load();
    game.CloseSelfOpeningPanels();
    ASSERT_TRUE(IsPanelName("look:StaffCircles"));
    ASSERT_TRUE(OpenPanelByName("look:StaffCircles"));
    game.Step(2.0f);
    for (const char* circle : {"HireCircle", "UpgradeCircle"}) {
      const engine::GameObject* c = game.FindAny(circle);
      ASSERT_TRUE(c && c->activeInHierarchy()) << circle;
      // The circle and its pin's head, in the picture clear of the side bars.
      for (const float height : {0.0f, 1.6f}) {
        const ScreenPoint p = WorldToScreen(game.scene(), c->transform.Position() + engine::Vec3{0, height, 0});
        EXPECT_TRUE(p.Inside(0)) << circle << " at " << p.at.x << ", " << p.at.y;
        EXPECT_GT(p.at.x, kEdgeArrowInsetX) << circle;
        EXPECT_LT(p.at.x, engine::kReferenceWidth - kEdgeArrowInsetX) << circle;
      }
    }
  }
  // Nobody unlocked yet: no circle is shown, so there is nothing to look at.
  e2e::Scene1Game game;
  game.Load();
  game.CloseSelfOpeningPanels();
  EXPECT_FALSE(OpenPanelByName("look:StaffCircles"));
}

}  // namespace
