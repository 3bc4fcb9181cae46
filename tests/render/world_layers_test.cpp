// The world drawn in two layers (the flat ground painted without depth, then what stands
// on it depth tested) makes the picture the plain way makes (every opaque shape depth
// tested), in the real built shop and on a fresh start; only what lies flat on the
// ground with nothing under it joins the ground layer, and the lawn leaves out just the
// cells a floor standing on it covers whole. Shapes whose faces are one colour are
// drawn flat and look as when interpolated.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "e2e/scene1_game.h"
#include "render/drawn_picture.h"
#include "render/meshes.h"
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

// The lawn's triangles for a pattern of covered cells, checked as a picture would show
// them: every uncovered cell's points lie in exactly one triangle and no covered cell's
// in any, each triangle lies inside one shaded half of one patch and winds as the grid
// does, and no corner of a triangle sits inside another's edge (where a crack would open).
void ExpectLawnCoversExactlyTheUncoveredCells(const std::vector<std::uint8_t>& covered, const char* name) {
  SCOPED_TRACE(name);
  constexpr int n = render::kGroundCells, split = render::kGroundCells / render::kGroundShadeCells;
  int leftOut = 0;
  const std::vector<std::uint16_t> tris = render::LawnIndices(covered, &leftOut);
  EXPECT_EQ(leftOut, std::count(covered.begin(), covered.end(), 1));
  ASSERT_EQ(tris.size() % 3, 0u);
  auto gx = [](std::uint16_t v) { return static_cast<double>(v % (n + 1)); };
  auto gz = [](std::uint16_t v) { return static_cast<double>(v / (n + 1)); };
  auto cross = [&](std::uint16_t a, std::uint16_t b, double px, double pz) {
    return (gx(b) - gx(a)) * (pz - gz(a)) - (gz(b) - gz(a)) * (px - gx(a));
  };
  // The grid's own winding, which the lawn's triangles keep.
  const std::vector<std::uint16_t> grid = render::BuildMesh(render::kGroundMesh).indices;
  const double winding = cross(grid[0], grid[1], gx(grid[2]), gz(grid[2])) > 0 ? 1.0 : -1.0;
  std::vector<bool> used((n + 1) * (n + 1), false);
  for (std::uint16_t v : tris) used[v] = true;
  for (std::size_t t = 0; t < tris.size(); t += 3) {
    const std::uint16_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
    EXPECT_GT(winding * cross(a, b, gx(c), gz(c)), 0) << "triangle " << t / 3 << " winds the other way or is flat";
    // One patch, one half: every corner on the same side of the patch's diagonal.
    const double cx = (gx(a) + gx(b) + gx(c)) / 3, cz = (gz(a) + gz(b) + gz(c)) / 3;
    const int px = static_cast<int>(cx) / split, pz = static_cast<int>(cz) / split;
    const bool above = cz - pz * split > cx - px * split;
    for (std::uint16_t v : {a, b, c}) {
      const double u = gx(v) - px * split, w = gz(v) - pz * split;
      EXPECT_TRUE(u >= 0 && u <= split && w >= 0 && w <= split) << "triangle " << t / 3 << " leaves its patch";
      EXPECT_TRUE(above ? w >= u : u >= w) << "triangle " << t / 3 << " crosses its patch's diagonal";
    }
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
      for (std::uint16_t v = 0; v < used.size(); ++v)
        if (used[v] && v != p && v != q && cross(p, q, gx(v), gz(v)) == 0) {
          const double along = (gx(v) - gx(p)) * (gx(q) - gx(p)) + (gz(v) - gz(p)) * (gz(q) - gz(p));
          const double length = (gx(q) - gx(p)) * (gx(q) - gx(p)) + (gz(q) - gz(p)) * (gz(q) - gz(p));
          EXPECT_FALSE(along > 0 && along < length) << "a corner inside the edge of triangle " << t / 3;
        }
  }
  const double samples[4][2] = {{0.23, 0.31}, {0.77, 0.58}, {0.31, 0.86}, {0.69, 0.13}};
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x)
      for (const auto& s : samples) {
        int inside = 0;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
          const double px = x + s[0], pz = z + s[1];
          inside += winding * cross(tris[t], tris[t + 1], px, pz) > 0 &&
                    winding * cross(tris[t + 1], tris[t + 2], px, pz) > 0 &&
                    winding * cross(tris[t + 2], tris[t], px, pz) > 0;
        }
        ASSERT_EQ(inside, covered[static_cast<std::size_t>(z) * n + x] ? 0 : 1) << "cell " << x << ", " << z;
      }
}

TEST(GroundLayer, TheLawnIsDrawnInLargePatchesWithoutCracksAndWithoutTheCoveredCells) {
  constexpr int n = render::kGroundCells;
  auto with = [](std::initializer_list<std::array<int, 4>> rects) {  // cells x0, z0, x1, z1 (exclusive)
    std::vector<std::uint8_t> covered(n * n, 0);
    for (const auto& r : rects)
      for (int z = r[1]; z < r[3]; ++z)
        for (int x = r[0]; x < r[2]; ++x) covered[static_cast<std::size_t>(z) * n + x] = 1;
    return covered;
  };
  ExpectLawnCoversExactlyTheUncoveredCells(with({}), "nothing covered");
  ExpectLawnCoversExactlyTheUncoveredCells(with({{5, 3, 21, 18}}), "a floor off the patch lines");
  ExpectLawnCoversExactlyTheUncoveredCells(with({{8, 8, 16, 16}, {15, 30, 17, 47}}), "whole patches and a strip");
  ExpectLawnCoversExactlyTheUncoveredCells(with({{0, 0, 1, 1}, {47, 47, 48, 48}}), "two corner cells");
  ExpectLawnCoversExactlyTheUncoveredCells(with({{0, 0, 48, 48}}), "everything covered");
  // A patch with nothing covered beside patches with nothing covered is a fan of four.
  int leftOut = 0;
  EXPECT_EQ(render::LawnIndices(with({}), &leftOut).size(),
            3u * 4 * render::kGroundShadeCells * render::kGroundShadeCells);
  EXPECT_EQ(leftOut, 0);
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
