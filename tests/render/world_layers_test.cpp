// The world drawn in two layers (the flat ground painted without depth, then what stands
// on it depth tested) makes the picture the plain way makes (every opaque shape depth
// tested), in the real built shop and on a fresh start; and only what lies flat on the
// ground with nothing under it joins the ground layer.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/scene1_game.h"
#include "render/gl.h"
#include "render/hidden_window.h"
#include "render/renderer.h"
#include "render/window.h"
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

struct Shot {
  std::vector<unsigned char> rgba;
};

Shot Draw(render::Renderer& renderer, const engine::Scene& scene, int w, int h) {
  renderer.Draw(scene, w, h);
  Shot s{std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
  return s;
}

// How many pixels differ by more than `tolerance` in some channel.
int PixelsApart(const Shot& a, const Shot& b, int tolerance) {
  int over = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    if (d > tolerance) ++over;
  }
  return over;
}

class WorldLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = render_test::OpenHiddenWindow(&error);
    if (!window) GTEST_SKIP() << "no display: " << error;
    renderer = render::Renderer::Create(&error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  // The picture drawn both ways: the ground layer must have been used, and the two may
  // differ only in slivers (a foot's lowest hair behind a floor's edge).
  void ExpectSamePictureBothWays() {
    const int w = window->drawableWidth(), h = window->drawableHeight();
    renderer->SetPlainWorld(false);
    Draw(*renderer, game.scene(), w, h);  // texts rasterized
    const Shot layered = Draw(*renderer, game.scene(), w, h);
    EXPECT_GT(renderer->stats().groundLayer, 0);
    renderer->SetPlainWorld(true);
    const Shot plain = Draw(*renderer, game.scene(), w, h);
    EXPECT_EQ(renderer->stats().groundLayer, 0);
    renderer->SetPlainWorld(false);
    EXPECT_LE(PixelsApart(layered, plain, 12), w * h / 500) << "of " << w * h << " pixels";
  }
  e2e::Scene1Game game;
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
};

TEST_F(WorldLayers, TheBuiltShopLooksAsWhenEveryShapeIsDepthTested) {
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveAllStaffHired();
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(20);  // customers in, staff at work
  ExpectSamePictureBothWays();
}

TEST_F(WorldLayers, AFreshStartLooksAsWhenEveryShapeIsDepthTested) {
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(2);
  ExpectSamePictureBothWays();
}

}  // namespace
#endif
