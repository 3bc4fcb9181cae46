// A pad that appears under a player standing still works at once: buying the field
// from the south edge of its purchase pad, the growing field pushes the figure onto
// its pick pad, and the sunflowers come into the player's hands without a step.
#include <gtest/gtest.h>

#include "areas/build_area.h"
#include "e2e/scene1_game.h"

namespace {

using e2e::Scene1Game;

TEST(PadUnderPlayer, TheFieldsPickPadAppearingUnderTheStillPlayerHandsOverItsSunflowers) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();
  auto* field = g.Find<Area>("SunflowerField0");
  ASSERT_NE(field, nullptr);
  engine::Transform* pick = field->gameObject()->transform.Find("Model/AreaGround0");
  ASSERT_NE(pick, nullptr);

  // The south edge of the purchase pad, on the side of the pick pad.
  const engine::Vec3 centre = field->buildArea->transform()->Position();
  const engine::Vec3 edge = centre + engine::Vec3{0, 0, -1.0f};
  g.WalkTo(Scene1Game::Description().playerPos);
  g.WalkPath(g.Route(edge, {field->buildArea->gameObject()}), 0.1f);
  ASSERT_TRUE(g.StepUntil([&] { return field->areaData.areaState == AreaState::Build; }, 10)) << "not bought";
  ASSERT_TRUE(g.player()->handItemList.empty());

  // Without touching the stick: the field grows, and the player ends on its pick pad.
  ASSERT_TRUE(g.StepUntil([&] { return !g.player()->handItemList.empty(); }, 5))
      << "nothing picked; the player stands at (" << g.playerPos().x << ", " << g.playerPos().z << ")";
  engine::Vec3 mn, mx;
  pick->gameObject()->GetComponent<engine::BoxCollider>()->Bounds(mn, mx);
  const engine::Vec3 at = g.playerPos();
  EXPECT_TRUE(at.x + 0.4f > mn.x && at.x - 0.4f < mx.x && at.z + 0.4f > mn.z && at.z - 0.4f < mx.z)
      << "the player is not on the pick pad";
}

}  // namespace
