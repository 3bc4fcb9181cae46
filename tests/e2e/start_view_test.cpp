// Arriving in a shop, the first of its start spots on offer is seen whole, its pad and
// price clear of the side bars and the money counter, with the player in sight: in the
// real scene of each shop on a fresh save, as the game camera shows it. Once the player
// walks off, the camera is back on the player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "areas/area.h"
#include "areas/build_area.h"
#include "e2e/scene1_game.h"
#include "engine/physics.h"
#include "ui/screen_point.h"

namespace {

// The side bars' reach from the screen's sides with their names, and the money
// counter's from the top (reference units).
constexpr float kBarReach = 200, kCounterReach = 170;

// Whether `p` shows clear of the bars and the counter, saying where when not.
testing::AssertionResult ClearOfTheBars(engine::Scene& scene, engine::Vec3 p) {
  const ScreenPoint s = WorldToScreen(scene, p);
  if (s.ahead && s.at.x >= kBarReach && s.at.x <= engine::kReferenceWidth - kBarReach && s.at.y >= 0 &&
      s.at.y <= engine::kReferenceHeight - kCounterReach)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "shows at " << s.at.x << ", " << s.at.y;
}

TEST(StartView, EachShopsFirstSpotOnOfferIsSeenWholeOnArrivalAndTheCameraGoesBackToThePlayer) {
  for (const std::string shop : {"Scene1", "Scene2"}) {
    SCOPED_TRACE(shop);
    e2e::Scene1Game game;
    game.LoadShop(shop);
    game.CloseSelfOpeningPanels();
    game.Step(2.0f);
    const SceneDescription d = e2e::ShopDescription(shop);
    ASSERT_FALSE(d.startup.empty());
    const Area* first = game.Find(d.startup.front().target);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->areaData.areaState, AreaState::Wait) << "the first start spot is not on offer";
    ASSERT_NE(first->buildArea, nullptr);
    engine::Vec3 mn, mx;
    first->buildArea->gameObject()->GetComponent<engine::BoxCollider>()->Bounds(mn, mx);
    for (const engine::Vec3 corner : {engine::Vec3{mn.x, mn.y, mn.z}, engine::Vec3{mx.x, mn.y, mn.z},
                                      engine::Vec3{mn.x, mn.y, mx.z}, engine::Vec3{mx.x, mn.y, mx.z}})
      EXPECT_TRUE(ClearOfTheBars(game.scene(), corner)) << "a corner of " << first->gameObject()->name << "'s pad";
    EXPECT_TRUE(ClearOfTheBars(game.scene(), first->buildArea->canvasTrans->Position())) << "its price";
    EXPECT_TRUE(ClearOfTheBars(game.scene(), game.playerPos())) << "the player";

    // A few steps away from the spot: the camera is back on the player, in the middle.
    const engine::Vec3 away = game.playerPos() - first->gameObject()->transform.Position();
    game.Steer(away);
    game.Step(0.3f);
    game.Release();
    game.Step(2.0f);
    const ScreenPoint player = WorldToScreen(game.scene(), game.playerPos());
    EXPECT_NEAR(player.at.x, engine::kReferenceWidth / 2, 30) << "the camera did not go back to the player";
  }
}

}  // namespace
