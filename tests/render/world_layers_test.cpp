// The world drawn in two layers (the flat ground painted without depth, then what stands
// on it depth tested) makes the picture the plain way makes (every opaque shape depth
// tested), in the real built shop and on a fresh start; only what lies flat on the
// ground with nothing under it joins the ground layer, and the lawn leaves out just the
// cells a floor standing on it covers whole. Shapes whose faces are one colour are
// drawn flat and look as when interpolated.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/scene1_game.h"
#include "render/drawn_picture.h"
#include "render/renderer.h"
#include "render/world_pass.h"

namespace {

using engine::Quat;
using engine::ShapeKind;
using engine::Vec3;
using render::Mat4;
using render::ShapeInstance;

ShapeInstance At(Vec3 pos, Vec3 size, const Quat& rot = Quat::Identity()) {
  ShapeInstance s{};
  const Mat4 m = Mat4::TRS(pos, rot, size);
  std::copy(m.m, m.m + 16, s.model);
  return s;
}

constexpr int kBox = static_cast<int>(ShapeKind::Box);
constexpr int kPlane = static_cast<int>(ShapeKind::Plane);
constexpr int kSphere = static_cast<int>(ShapeKind::Sphere);

TEST(GroundLayer, OnlyWhatLiesFlatOnTheGroundJoinsIt) {
  struct Case {
    const char* what;
    int mesh;
    ShapeInstance shape;
    float top;  // negative: not in the ground layer
  };
  const Case cases[] = {
      {"the lawn", render::kGroundMesh, At({0, 0, 0}, {68, 0.02f, 68}), 0.0f},
      {"a shop floor", kBox, At({0, 0.015f, 12}, {34, 0.03f, 20}), 0.03f},
      {"a path", kBox, At({0, 0.01f, -8}, {6, 0.02f, 20}), 0.02f},
      {"a flat plane on the floor", kPlane, At({1, 0.03f, 1}, {2, 1, 2}), 0.03f},
      {"a rack standing on the floor", kBox, At({0, 0.5f, 0}, {2, 1, 1}), -1.0f},
      {"a low wall", kBox, At({0, 0.4f, 22}, {34, 0.8f, 0.3f}), -1.0f},
      {"a slab reaching under the ground", kBox, At({0, -0.1f, 0}, {4, 0.25f, 4}), -1.0f},
      {"a thin board floating above", kBox, At({0, 0.6f, 0}, {2, 0.02f, 2}), -1.0f},
      {"a plane stood on its edge", kPlane, At({0, 0.5f, 0}, {1, 1, 1}, Quat::AngleAxis(90, Vec3::Right())), -1.0f},
      {"a pebble", kSphere, At({0, 0.01f, 0}, {0.3f, 0.02f, 0.3f}), 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float top = render::GroundLayerTop(c.mesh, c.shape);
    if (c.top < 0) {
      EXPECT_LT(top, 0);
    } else {
      EXPECT_NEAR(top, c.top, 1e-4f);
    }
  }
}

TEST(GroundLayer, OnlyThinLowSeeThroughShapesLieOnIt) {
  EXPECT_TRUE(render::LiesOnTheGround(kPlane, At({0, 0.06f, 0}, {1.6f, 0.05f, 1.6f})));  // a pad
  EXPECT_FALSE(render::LiesOnTheGround(kPlane, At({0, 1.5f, 0}, {1.6f, 0.05f, 1.6f})));  // high up
  EXPECT_FALSE(render::LiesOnTheGround(kBox, At({0, 0.3f, 0}, {1, 0.6f, 1})));           // a glass box
  EXPECT_FALSE(render::LiesOnTheGround(kPlane, At({0, 0.2f, 0}, {1, 1, 1}, Quat::AngleAxis(90, Vec3::Forward()))));
}

TEST(GroundLayer, TheLawnLeavesOutOnlyTheCellsAFloorCoversWhole) {
  // A lawn 48 units across (cells of one unit) with its corner at (-24, -24).
  const ShapeInstance lawn = At({0, 0, 0}, {48, 0.02f, 48});
  std::vector<std::uint8_t> covered;
  auto count = [&covered] { return std::count(covered.begin(), covered.end(), 1); };
  ASSERT_TRUE(render::CoveredGroundCells(lawn, {{-24, -24, -14, -19}}, covered));
  EXPECT_EQ(count(), 10 * 5);
  EXPECT_EQ(covered[0], 1);
  EXPECT_EQ(covered[10], 0);
  EXPECT_EQ(covered[4 * 48 + 9], 1);
  EXPECT_EQ(covered[5 * 48], 0);
  // A floor off the cell lines covers only the cells wholly inside it.
  ASSERT_TRUE(render::CoveredGroundCells(lawn, {{-23.5f, -24, -14, -19.5f}}, covered));
  EXPECT_EQ(count(), 9 * 4);
  // Two floors side by side: a cell across their joint is drawn.
  ASSERT_TRUE(render::CoveredGroundCells(lawn, {{0, 0, 2.5f, 1}, {2.5f, 0, 5, 1}}, covered));
  EXPECT_EQ(count(), 4);
  // Beyond the lawn nothing is marked; a turned lawn is drawn whole.
  ASSERT_TRUE(render::CoveredGroundCells(lawn, {{30, 30, 40, 40}}, covered));
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(render::CoveredGroundCells(At({0, 0, 0}, {48, 0.02f, 48}, Quat::AngleAxis(30, Vec3::Up())),
                                          {{-24, -24, -14, -19}}, covered));
}

TEST(GroundLayer, OnlyABoxStandingOnTheLawnUnturnedHidesIt) {
  render::GroundRect r{};
  ASSERT_TRUE(render::RestingFootprint(kBox, At({0, 0.015f, 12}, {34, 0.03f, 20}), 0, &r));
  EXPECT_FLOAT_EQ(r.x0, -17);
  EXPECT_FLOAT_EQ(r.x1, 17);
  EXPECT_FLOAT_EQ(r.z0, 2);
  EXPECT_FLOAT_EQ(r.z1, 22);
  EXPECT_FALSE(render::RestingFootprint(kBox, At({0, 0.3f, 0}, {4, 0.02f, 4}), 0, &r));  // floating
  EXPECT_FALSE(render::RestingFootprint(kBox, At({0, 0.015f, 0}, {4, 0.03f, 4}, Quat::AngleAxis(20, Vec3::Up())), 0,
                                        &r));  // turned: its outline is no rectangle along x and z
  EXPECT_FALSE(render::RestingFootprint(kSphere, At({0, 0.01f, 0}, {4, 0.02f, 4}), 0, &r));   // round
  EXPECT_FALSE(render::RestingFootprint(kBox, At({0, 0.01f, 0}, {4, 0.02f, 4}), 0.02f, &r));  // not above the lawn
}

using render_test::DrawAndRead;
using render_test::Picture;

class WorldLayers : public render_test::RendererTest {
 protected:
  // The picture drawn both ways: the ground layer must have been used, and the two may
  // differ only in slivers (a foot's lowest hair behind a floor's edge).
  // Returns the lawn's cells left out, under the floors.
  int ExpectSamePictureBothWays() {
    const int w = window->drawableWidth(), h = window->drawableHeight();
    renderer->SetPlainWorld(false);
    DrawAndRead(*renderer, game.scene(), w, h);  // texts rasterized
    const Picture layered = DrawAndRead(*renderer, game.scene(), w, h);
    EXPECT_GT(renderer->stats().groundLayer, 0);
    const int cellsLeftOut = renderer->stats().lawnCellsLeftOut;
    renderer->SetPlainWorld(true);
    const Picture plain = DrawAndRead(*renderer, game.scene(), w, h);
    EXPECT_EQ(renderer->stats().groundLayer, 0);
    renderer->SetPlainWorld(false);
    EXPECT_LE(render_test::Compare(layered, plain, 12).over, w * h / 500) << "of " << w * h << " pixels";
    return cellsLeftOut;
  }
  e2e::Scene1Game game;
};

TEST_F(WorldLayers, TheBuiltShopLooksAsWhenEveryShapeIsDepthTested) {
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveAllStaffHired();
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(20);  // customers in, staff at work
  EXPECT_GT(ExpectSamePictureBothWays(), 0);
}

// Boxes and planes drawn by the flat program (their colour taken from one corner) make
// the picture of the same world with every colour interpolated: at most a rounding step
// apart anywhere.
TEST_F(WorldLayers, FacesOfOneColourDrawnFlatLookAsWhenInterpolated) {
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveAllStaffHired();
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(20);
  const int w = window->drawableWidth(), h = window->drawableHeight();
  DrawAndRead(*renderer, game.scene(), w, h);
  const Picture flat = DrawAndRead(*renderer, game.scene(), w, h);
  EXPECT_GT(renderer->stats().flatShaded, 50);  // the floors, fields, racks and walls
  renderer->SetFlatFaces(false);
  const Picture interpolated = DrawAndRead(*renderer, game.scene(), w, h);
  EXPECT_EQ(renderer->stats().flatShaded, 0);
  renderer->SetFlatFaces(true);
  EXPECT_EQ(render_test::Compare(flat, interpolated, 1).over, 0) << "of " << w * h << " pixels";
}

TEST_F(WorldLayers, AFreshStartLooksAsWhenEveryShapeIsDepthTested) {
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(2);
  ExpectSamePictureBothWays();
}

}  // namespace
#endif
