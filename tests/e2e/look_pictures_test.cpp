// The gallery's pictures of the world: --open-panel stack:GOOD puts a stack of that good
// in the player's hands in the real Scene1 (and unknown goods are refused with the
// usage); --open-panel theft sends a thief in, and the picture is ready once he runs
// with the counter's money and the camera's shot has arrived on him; --open-panel
// look:AREA points a close camera at that spot of the shop played.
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
#include "staff/thief.h"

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

TEST(LookPictures, ALookAtASpotPointsTheCameraAtThatAreaOfTheShopPlayed) {
  e2e::Scene1Game game;
  game.LoadShop("Scene2");
  game.CloseSelfOpeningPanels();
  for (const char* name : {"look:MilkRack0", "look:CowField0"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(IsPanelName(name));
    ASSERT_TRUE(ParseCommandLine({"--screenshot", "look.png", "--open-panel", name}).options.has_value());
    ASSERT_TRUE(OpenPanelByName(name));
    game.Step(2.0f);
    const MainManager* main = MainManager::Instance();
    ASSERT_TRUE(main && main->mainBrain && main->mainBrain->liveCamera());
    const engine::Transform& camera = main->mainBrain->liveCamera()->gameObject()->transform;
    const engine::Vec3 spot = game.FindAny(std::string(name).substr(5))->transform.Position();
    // The spot lies on the camera's line of sight, close by.
    const engine::Vec3 toSpot = spot - camera.Position();
    const engine::Vec3 forward = camera.Rotation() * engine::Vec3::Forward();
    const float along = toSpot.x * forward.x + toSpot.y * forward.y + toSpot.z * forward.z;
    const engine::Vec3 off = toSpot - forward * along;
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(along, 16.0f);
    EXPECT_LT(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 0.1f);
  }
  // A spot the shop does not have opens nothing; a look at nothing is no panel.
  EXPECT_FALSE(OpenPanelByName("look:SunflowerOilRack0"));
  for (const char* bad : {"look:", "look"}) EXPECT_FALSE(IsPanelName(bad)) << bad;
}

}  // namespace
