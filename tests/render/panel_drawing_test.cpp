// The real shop with a panel open, drawn in a real window the fast way (the dimming
// folded into the world's colours, large boxes as a rim around a solid inside drawn
// before the world) and again the plain way (every layer blended whole): the two
// pictures must match. Needs a display (or SDL's offscreen driver); skips without one.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/panel_control.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "render/gl.h"
#include "render/hidden_window.h"
#include "render/renderer.h"
#include "render/window.h"

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
};

Shot Draw(render::Renderer& renderer, const engine::Scene& scene, int w, int h) {
  renderer.Draw(scene, w, h);
  Shot s{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
  return s;
}

// The largest difference of one channel, and how many pixels differ by more than `tolerance`.
std::pair<int, int> Compare(const Shot& a, const Shot& b, int tolerance) {
  int largest = 0, over = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    largest = std::max(largest, d);
    if (d > tolerance) ++over;
  }
  return {largest, over};
}

class PanelDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = render_test::OpenHiddenWindow(&error);
    if (!window) GTEST_SKIP() << "no display: " << error;
    renderer = render::Renderer::Create(&error);
    ASSERT_NE(renderer, nullptr) << error;
    game.Load();
  }
  e2e::Scene1Game game;
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
};

TEST_F(PanelDrawing, EveryPanelLooksAsWhenEachLayerIsBlendedWhole) {
  const int w = window->drawableWidth(), h = window->drawableHeight();
  // The calendar opens by itself on a fresh start; the others are opened as their buttons do.
  ASSERT_TRUE(game.StepUntil([] { return MainManager::curUIPanel == UIPanel::SignIn; }, 5));
  for (const char* panel : {"signin", "staff", "settings", "quests", "help", "none"}) {
    SCOPED_TRACE(panel);
    if (std::string(panel) != "signin") {
      CloseOpenPanel();
      game.Step(0.5f);
      if (std::string(panel) != "none") {
        ASSERT_TRUE(OpenPanelByName(panel));
      }
    }
    game.Step(1.0f);  // popped to its full size
    renderer->SetPlainInterface(false);
    Draw(*renderer, game.scene(), w, h);  // texts rasterized
    const Shot fast = Draw(*renderer, game.scene(), w, h);
    const render::RenderStats stats = renderer->stats();
    renderer->SetPlainInterface(true);
    const Shot plain = Draw(*renderer, game.scene(), w, h);
    const int plainCalls = renderer->stats().drawCalls;
    const auto [largest, over] = Compare(fast, plain, 3);
    EXPECT_EQ(over, 0) << "largest difference " << largest;
    // Quads of a kind that overlap nothing of another kind in between share a draw call.
    EXPECT_LT(stats.drawCalls, plainCalls);
    if (std::string(panel) == "none") {
      EXPECT_EQ(stats.dim, 1.0f) << "no panel, no dimming";
    } else {
      // The panel's dimming and its large boxes took the fast way.
      EXPECT_LT(stats.dim, 0.6f);
      EXPECT_GT(stats.uiSolidQuads, 0);
    }
  }
  renderer->SetPlainInterface(false);
}

}  // namespace
#endif
