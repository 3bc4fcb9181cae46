// The model kit: every named model draws its parts around the thing it stands for,
// figures walk and carry, machines move only while they work, standing things cast a
// soft shadow and flat or floating ones do not; and in the real built shop every
// figure is drawn whole by the kit, with its shadow under it.
#if defined(FTS_HAVE_RENDER)
#include "render/kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/scene1_game.h"
#include "render/scene_walker.h"

namespace {

using render::FrameData;
using render::ShapeInstance;
using render::kit::Model;
using render::kit::Subject;

float Across(const ShapeInstance& s) {
  return std::sqrt(s.model[0] * s.model[0] + s.model[1] * s.model[1] + s.model[2] * s.model[2]);
}

std::vector<ShapeInstance> All(const FrameData& f) {
  std::vector<ShapeInstance> all;
  for (const auto& list : f.opaque) all.insert(all.end(), list.begin(), list.end());
  for (const auto& list : f.transparent) all.insert(all.end(), list.begin(), list.end());
  return all;
}

FrameData DrawOne(Model m, const Subject& s) {
  FrameData f;
  f.Clear();
  render::kit::Draw(m, s, f);
  return f;
}

Subject FigureAt(engine::Vec3 at) {
  Subject s;
  s.world = render::Mat4::Translation(at + engine::Vec3{0, 0.55f, 0});  // the body sits 0.55 up
  s.size = {0.55f, 0.9f, 0.45f};
  s.color = {0.2f, 0.5f, 0.9f, 1};
  s.seed = 7;
  return s;
}

TEST(ModelKit, EachNamedModelDrawsItsPartsAroundItsPlace) {
  struct Case {
    const char* name;
    float reach;  // how far from the object's place its parts may lie
    std::size_t fewest;
  };
  const Case cases[] = {
      {"figure.player", 1.7f, 10},
      {"figure.employee", 1.7f, 10},
      {"figure.cashier", 1.7f, 10},
      {"figure.customer", 1.7f, 10},
      {"figure.thief", 1.7f, 10},
      {"good.sunflower", 0.3f, 3},
      {"good.corn", 0.3f, 3},
      {"good.honey", 0.3f, 3},
      {"good.wool", 0.3f, 3},
      {"good.oil", 0.3f, 3},
      {"good.flour", 0.3f, 3},
      {"good.bread", 0.3f, 3},
      {"good.milk", 0.3f, 3},
      {"tree", 4.0f, 4},
      {"bush", 1.0f, 3},
      {"flowers", 1.2f, 3},
      {"machine", 2.5f, 3},
      {"fence", 3.5f, 4},
      {"path", 3.5f, 3},
      {"rack", 1.2f, 5},
      {"soil", 1.0f, 3},
      {"sheep", 1.2f, 8},
      {"hive", 1.2f, 4},
  };
  const engine::Vec3 place{3, 0, -2};
  for (const Case& c : cases) {
    const Model m = render::kit::ModelNamed(c.name);
    ASSERT_NE(m, Model::Plain) << c.name;
    Subject s = FigureAt(place);
    if (std::string(c.name).rfind("figure.", 0) != 0) {
      s.world = render::Mat4::Translation(place);
      s.size = std::string(c.name) == "fence" ? engine::Vec3{6, 1, 0.2f} : engine::Vec3{1, 1, 1};
    }
    const auto parts = All(DrawOne(m, s));
    EXPECT_GE(parts.size(), c.fewest) << c.name;
    for (const ShapeInstance& p : parts) {
      const engine::Vec3 at{p.model[12], p.model[13], p.model[14]};
      EXPECT_LT((at - place).Length(), c.reach + 0.6f) << c.name;
    }
  }
  EXPECT_EQ(render::kit::ModelNamed(""), Model::Plain);
  EXPECT_EQ(render::kit::ModelNamed("no such look"), Model::Plain);
  EXPECT_TRUE(All(DrawOne(Model::Part, FigureAt(place))).empty());
}

// A good held upright in a stack is no taller than the step between two places in the
// hands, so each one shows whole instead of sinking into the one above it.
TEST(ModelKit, AGoodStackedInTheHandsFitsItsPlace) {
  constexpr float kHandStep = 0.25f;
  for (const char* name : {"good.honey", "good.milk"}) {
    Subject s;
    s.world = render::Mat4::Translation({});
    s.size = {1, 1, 1};
    float bottom = 1e9f, top = -1e9f;
    for (const ShapeInstance& p : All(DrawOne(render::kit::ModelNamed(name), s))) {
      // The vertical half extent of a unit shape under the part's matrix.
      const float half = 0.5f * (std::fabs(p.model[1]) + std::fabs(p.model[5]) + std::fabs(p.model[9]));
      bottom = std::min(bottom, p.model[13] - half);
      top = std::max(top, p.model[13] + half);
    }
    EXPECT_LE(top - bottom, kHandStep + 1e-4f) << name;
    EXPECT_GT(top - bottom, 0.5f * kHandStep) << name << " is hardly there";
  }
}

// The matrices of every part, to compare two poses.
std::vector<float> Pose(const FrameData& f) {
  std::vector<float> v;
  for (const ShapeInstance& p : All(f)) v.insert(v.end(), p.model, p.model + 16);
  return v;
}

TEST(ModelKit, ARunningFigureSwingsItsLimbsAndAStandingOneStandsStill) {
  Subject s = FigureAt({});
  s.stride = 0.3f;
  const auto still = Pose(DrawOne(Model::FigurePlayer, s));
  s.stride = 1.9f;
  EXPECT_EQ(Pose(DrawOne(Model::FigurePlayer, s)), still) << "a standing figure moved";
  s.running = true;
  const auto a = Pose(DrawOne(Model::FigurePlayer, s));
  s.stride = 0.3f + 3.14159f;
  const auto b = Pose(DrawOne(Model::FigurePlayer, s));
  EXPECT_NE(a, still);
  EXPECT_NE(a, b) << "the stride does not move the limbs";
}

TEST(ModelKit, ACarryingFigureHoldsItsHandsOutInFront) {
  // The hands are the small skin-coloured spheres; in front is +z.
  auto handsForward = [](bool carrying) {
    Subject s = FigureAt({});
    s.carrying = carrying;
    float z = 0;
    const FrameData f = DrawOne(Model::FigureEmployee, s);
    for (const ShapeInstance& p : f.opaque[static_cast<int>(engine::ShapeKind::Sphere)])
      if (std::fabs(Across(p) - 0.14f) < 1e-3f) z = std::max(z, p.model[14]);
    return z;
  };
  EXPECT_LT(handsForward(false), 0.1f);
  EXPECT_GT(handsForward(true), 0.25f);
}

TEST(ModelKit, AMachineMovesOnlyWhileItWorks) {
  Subject s;
  s.world = render::Mat4::Translation({0, 0.9f, 0});
  s.size = {3.2f, 1.8f, 2.2f};
  s.color = {0.9f, 0.8f, 0.4f, 1};
  s.time = 1.0f;
  const auto idle = Pose(DrawOne(Model::Machine, s));
  s.time = 1.3f;
  EXPECT_EQ(Pose(DrawOne(Model::Machine, s)), idle);
  s.working = true;
  const auto a = Pose(DrawOne(Model::Machine, s));
  s.time = 1.0f;
  EXPECT_NE(Pose(DrawOne(Model::Machine, s)), a);
}

TEST(ModelKit, StandingShapesCastAShadowFlatFloatingAndHugeOnesDoNot) {
  struct Case {
    const char* what;
    engine::Vec3 centre, size;
    bool shadow;
  };
  const Case cases[] = {
      {"a crate on the ground", {2, 0.5f, 1}, {1, 1, 1}, true},
      {"a counter", {0, 0.6f, 0}, {3, 1.2f, 1.2f}, true},
      {"a floor plate", {0, 0.02f, 0}, {4, 0.04f, 4}, false},
      {"a lamp in the air", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, false},
      {"a long wall", {0, 0.4f, 0}, {30, 0.8f, 0.3f}, false},
  };
  for (const Case& c : cases) {
    FrameData f;
    f.Clear();
    render::kit::PutShapeShadow(f, render::Mat4::TRS(c.centre, engine::Quat::Identity(), c.size));
    ASSERT_EQ(f.shadows.size(), c.shadow ? 1u : 0u) << c.what;
    if (c.shadow) {  // under the shape, at least as wide, lying on the ground
      const float* m = f.shadows[0].model;
      EXPECT_NEAR(m[12], c.centre.x, c.size.y);
      EXPECT_NEAR(m[14], c.centre.z, c.size.y);
      EXPECT_GE(m[0], c.size.x);
      EXPECT_LT(m[13], 0.1f);
    }
  }
}

TEST(ModelKit, InTheBuiltShopEveryFigureIsDrawnWholeWithItsShadow) {
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveAllStaffHired();
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(20.0f);
  render::SceneWalker walker;
  FrameData frame;
  walker.Collect(game.scene(), frame);

  int figures = 0, goods = 0;
  for (const auto& o : game.scene().objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    const auto* mr = o->GetComponent<engine::MeshRenderer>();
    if (!mr || !mr->enabled()) continue;
    if (mr->material.rfind("good.", 0) == 0) ++goods;
    if (mr->material.rfind("figure.", 0) != 0) continue;
    ++figures;
    const engine::Vec3 at = o->transform.Position();
    bool shadowed = false;
    for (const ShapeInstance& s : frame.shadows)
      shadowed |= std::fabs(s.model[12] - at.x) < 0.3f && std::fabs(s.model[14] - at.z) < 0.3f;
    EXPECT_TRUE(shadowed) << o->name << " at " << at.x << ", " << at.z;
  }
  EXPECT_GE(figures, 5) << "the player, the staff and a few customers";
  EXPECT_GT(goods, 0);
  // No part the kit draws itself shows as its old plain shape: no skin-coloured ball
  // the size of the old heads.
  for (const ShapeInstance& s : frame.opaque[static_cast<int>(engine::ShapeKind::Sphere)])
    EXPECT_FALSE(std::fabs(Across(s) - 0.45f) < 1e-3f && std::fabs(s.color[0] - 0.98f) < 1e-3f &&
                 std::fabs(s.color[1] - 0.8f) < 1e-3f);
}

}  // namespace
#endif
