// The real shop with a panel open, drawn in a real window the fast way (the dimming
// folded into the world's colours, large boxes as a rim around a solid inside drawn
// before the world) and again the plain way (every layer blended whole): the two
// pictures must match. Needs a display (or SDL's offscreen driver); skips without one.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <string>

#include "app/panel_control.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "render/drawn_picture.h"
#include "render/renderer.h"

namespace {

using render_test::DrawAndRead;
using render_test::Picture;

class PanelDrawing : public render_test::RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    game.Load();
  }
  e2e::Scene1Game game;
};

TEST_F(PanelDrawing, EveryPanelLooksAsWhenEachLayerIsBlendedWhole) {
  const int w = window->drawableWidth(), h = window->drawableHeight();
  // The calendar opens by itself on a fresh start; the others are opened as their buttons do.
  ASSERT_TRUE(game.StepUntil([] { return MainManager::curUIPanel == UIPanel::SignIn; }, 5));
  int settingsQuads = 0;
  for (const char* panel :
       {"signin", "staff", "settings", "controls", "languages", "upgrade", "quests", "tasks", "help", "none"}) {
    SCOPED_TRACE(panel);
    if (std::string(panel) != "signin") {
      // A page inside a panel closes to its panel first.
      for (int k = 0; k < 3 && MainManager::curUIPanel != UIPanel::Main; ++k) {
        CloseOpenPanel();
        game.Step(0.5f);
      }
      if (std::string(panel) != "none") {
        ASSERT_TRUE(OpenPanelByName(panel));
      }
    }
    game.Step(1.0f);  // popped to its full size
    renderer->SetPlainInterface(false);
    DrawAndRead(*renderer, game.scene(), w, h);  // texts rasterized
    const Picture fast = DrawAndRead(*renderer, game.scene(), w, h);
    const render::RenderStats stats = renderer->stats();
    renderer->SetPlainInterface(true);
    const Picture plain = DrawAndRead(*renderer, game.scene(), w, h);
    const int plainCalls = renderer->stats().uiDrawCalls;
    const render_test::PictureDifference diff = render_test::Compare(fast, plain, 3);
    EXPECT_EQ(diff.over, 0) << "largest difference " << diff.largest;
    // Quads of a kind that overlap nothing of another kind in between share a draw call.
    EXPECT_LT(stats.uiDrawCalls, plainCalls);
    if (std::string(panel) == "none") {
      EXPECT_EQ(stats.dim, 1.0f) << "no panel, no dimming";
      EXPECT_EQ(stats.worldHolePixels, 0);
    } else {
      // The panel's dimming and its large boxes took the fast way, and the
      // world is not drawn under its inside.
      EXPECT_LT(stats.dim, 0.6f);
      EXPECT_GT(stats.uiSolidQuads, 0);
      EXPECT_GT(stats.worldHolePixels, w * h / 4);
    }
    if (std::string(panel) == "settings") settingsQuads = stats.uiQuads;
    // A page opened over the settings hides most of them: what it hides is left out.
    if (std::string(panel) == "controls") {
      EXPECT_GT(stats.uiHiddenQuads, settingsQuads / 2);
    }
  }
  renderer->SetPlainInterface(false);
}

}  // namespace
#endif
