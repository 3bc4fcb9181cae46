// Draws the demo scene in a real window and checks the picture. Needs a display (or
// SDL's offscreen driver); skips when no OpenGL 3.3 window can be opened. Set
// FTS_SCREENSHOT_DIR to keep the PNG.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <set>

#include "alloc_counter.h"
#include "engine/scene.h"
#include "render/demo_scene.h"
#include "render/reference_mapping.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/window.h"

namespace {

struct Rgb {
  int r, g, b;
};

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(RenderDemo, ScreenshotShowsTheWorldAndThePanel) {
  render::WindowOptions options;
  options.vsync = false;
  std::string error;
  auto window = render::Window::Open(options, &error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  auto renderer = render::Renderer::Create(&error);
  ASSERT_NE(renderer, nullptr) << error;

  engine::Scene scene;
  const render::DemoScene demo = render::BuildDemoScene(scene);
  const int w = window->drawableWidth(), h = window->drawableHeight();
  for (int i = 0; i < 10; ++i) {
    window->PollEvents(&scene.ui);
    scene.Frame(1.0f / 30.0f);
    renderer->Draw(scene, w, h);
    if (i < 9) window->SwapBuffers();
  }
  EXPECT_GT(renderer->stats().shapes, 30);
  EXPECT_GT(renderer->stats().uiQuads, 20);
  {
    // Once its texts are cached, an unchanged frame is drawn without heap allocations.
    render_test::AllocationCount count;
    renderer->Draw(scene, w, h);
    renderer->Draw(scene, w, h);
    EXPECT_EQ(count.count(), 0);
    EXPECT_EQ(renderer->stats().textsRasterized, 0);
  }

  const char* dir = std::getenv("FTS_SCREENSHOT_DIR");
  const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + "render_demo.png";
  ASSERT_TRUE(render::SaveScreenshot(path, w, h, &error)) << error;

  int pw = 0, ph = 0, channels = 0;
  unsigned char* png = stbi_load(path.c_str(), &pw, &ph, &channels, 3);
  ASSERT_NE(png, nullptr) << path;
  ASSERT_EQ(pw, w);
  ASSERT_EQ(ph, h);
  auto at = [&](int x, int y) {
    const unsigned char* p = png + (static_cast<std::size_t>(y) * pw + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  std::set<int> colours;
  for (int y = 0; y < ph; y += 7)
    for (int x = 0; x < pw; x += 7) {
      const Rgb c = at(x, y);
      colours.insert(c.r << 16 | c.g << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 50u) << "the picture is (nearly) one colour";

  const engine::Color skyF = render::Renderer::SkyColor();
  const Rgb sky{static_cast<int>(skyF.r * 255 + 0.5f), static_cast<int>(skyF.g * 255 + 0.5f),
                static_cast<int>(skyF.b * 255 + 0.5f)};
  EXPECT_LT(Distance(at(4, 4), sky), 6) << "the top corner shows the sky";

  // Inside the panel, away from its texts.
  const auto mapping = render::ReferenceMapping::ForWindow(w, h);
  const engine::Vec3 panel = demo.panel->transform.Position();
  for (const engine::Vec2 offset : {engine::Vec2{-400, -120}, engine::Vec2{400, 120}}) {
    const engine::Vec2 px = mapping.ToWindow({panel.x + offset.x, panel.y + offset.y});
    const Rgb c = at(static_cast<int>(px.x), static_cast<int>(px.y));
    EXPECT_GT(Distance(c, sky), 120) << "panel at " << px.x << "," << px.y;
  }
  // The ground is drawn below the UI's top part.
  EXPECT_GT(Distance(at(w / 2, h * 6 / 10), sky), 60);
  stbi_image_free(png);
}

}  // namespace
#endif
