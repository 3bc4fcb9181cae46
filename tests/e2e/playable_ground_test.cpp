// The playable ground has an edge that is seen and stops the figure: holding any of
// the eight directions, with the keys or with the joystick, from the start and from
// the street, never walks the player off the ground (out of the map's rectangle).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/scene1_game.h"

namespace {

using e2e::Scene1Game;

// The map's rectangle, read once the game's files are in place.
SceneDescription Map() {
  Scene1Game files;
  return Scene1Game::Description();
}

TEST(PlayableGround, NoHeldDirectionWalksThePlayerOffTheGround) {
  const SceneDescription d = Map();
  struct Start {
    const char* name;
    engine::Vec3 at;
  };
  const Start starts[] = {{"the start", d.playerPos}, {"the street", {20.5f, 0, 9}}};
  for (const Start& start : starts)
    for (bool keys : {true, false})
      for (int dir = 0; dir < 8; ++dir) {
        const std::string what =
            std::string(start.name) + (keys ? ", keys, " : ", joystick, ") + std::to_string(dir * 45) + " degrees";
        Scene1Game g;
        g.Load();
        g.CloseSelfOpeningPanels();
        if (start.at.x != d.playerPos.x || start.at.z != d.playerPos.z) g.WalkTo(start.at);
        const float a = static_cast<float>(dir) * 45.0f * engine::kDeg2Rad;
        // Screen directions for the keys; the same on the stick's screen axes.
        const engine::Vec2 screen{std::cos(a), std::sin(a)};
        float worst = 0;  // how far past the edge the figure got
        for (int frame = 0; frame < 60 * 14; ++frame) {
          if (keys)
            PlayerController::keyboardDirection = screen;
          else
            g.Steer(engine::Quat::Euler(0, -30, 0) * engine::Vec3{screen.x, 0, screen.y});
          g.Frame();
          const engine::Vec3 p = g.playerPos();
          worst = std::max({worst, d.mapMin.x - p.x, p.x - d.mapMax.x, d.mapMin.z - p.z, p.z - d.mapMax.z});
        }
        PlayerController::keyboardDirection = {};
        g.Release();
        EXPECT_LE(worst, 0.0f) << what << ": the player walked off the ground, to (" << g.playerPos().x << ", "
                               << g.playerPos().z << ")";
      }
}

// What stops the figure is seen: a fence runs along every side of the ground.
TEST(PlayableGround, AFenceIsSeenAlongEverySide) {
  Scene1Game g;
  g.Load();
  const SceneDescription d = Scene1Game::Description();
  ASSERT_GT(d.mapMax.x - d.mapMin.x, 10.0f);
  int near[4] = {0, 0, 0, 0};  // posts by the south, north, west and east sides
  for (const auto& o : g.scene().objects()) {
    if (o->isDestroyed() || o->name != "FencePost" || !o->activeInHierarchy()) continue;
    const engine::Vec3 p = o->transform.Position();
    near[0] += std::fabs(p.z - d.mapMin.z) < 0.3f;
    near[1] += std::fabs(p.z - d.mapMax.z) < 0.3f;
    near[2] += std::fabs(p.x - d.mapMin.x) < 0.3f;
    near[3] += std::fabs(p.x - d.mapMax.x) < 0.3f;
  }
  for (int side = 0; side < 4; ++side) EXPECT_GE(near[side], 10) << "side " << side;
}

}  // namespace
