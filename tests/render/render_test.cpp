// Draws the demo scene in a real window and checks the picture. Needs a display (or
// SDL's offscreen driver); skips when no OpenGL 3.3 window can be opened. Set
// FTS_SCREENSHOT_DIR to keep the PNG.
#if defined(FTS_HAVE_RENDER)
#include <SDL.h>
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

using engine::GameObject;

// Channels run from 0 to 255 but are held as int, so that the subtractions in Distance can go
// below zero before abs.
struct Rgb {
  int r, g, b;
};

// Adds up the three channel differences: 0 for equal colours, 765 for black against white. {10,
// 20, 30} against {12, 20, 27} gives 2 + 0 + 3 = 5.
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
    // The tenth frame is not swapped, nor are the two draws below. OpenGL leaves the back buffer
    // undefined after a swap, so the picture must be saved before another one.
    if (i < 9) window->SwapBuffers();
  }
  EXPECT_GT(renderer->stats().shapes, 30);
  EXPECT_GT(renderer->stats().uiQuads, 20);
  {
    // Once its texts are cached, an unchanged frame is drawn without heap allocations.
    render_test::AllocationCount count;
    // The scene does not advance between these draws, so they repeat the loop's last frame with
    // its texts already cached. One allocation in either draw fails the check.
    renderer->Draw(scene, w, h);
    renderer->Draw(scene, w, h);
    EXPECT_EQ(count.count(), 0);
    EXPECT_EQ(renderer->stats().textsRasterized, 0);
  }

  const char* dir = std::getenv("FTS_SCREENSHOT_DIR");
  // TempDir() already ends in a separator, so only the directory from the environment gets one
  // added.
  const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + "render_demo.png";
  ASSERT_TRUE(render::SaveScreenshot(path, w, h, &error)) << error;

  int pw = 0, ph = 0, channels = 0;
  // The last argument makes stb_image return three bytes a pixel whatever the file holds, which
  // the stride in at() relies on. The pixels belong to the test until stbi_image_free.
  unsigned char* png = stbi_load(path.c_str(), &pw, &ph, &channels, 3);
  ASSERT_NE(png, nullptr) << path;
  ASSERT_EQ(pw, w);
  ASSERT_EQ(ph, h);
  // Row 0 is the top of the picture. With pw = 100, pixel (2, 1) starts at byte (1 * 100 + 2) * 3
  // = 306. There is no bounds check, so callers must stay inside the picture.
  auto at = [&](int x, int y) {
    const unsigned char* p = png + (static_cast<std::size_t>(y) * pw + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  std::set<int> colours;
  for (int y = 0; y < ph; y += 7)
    for (int x = 0; x < pw; x += 7) {
      const Rgb c = at(x, y);
      // Each channel fits in 8 bits, so packing gives every colour its own number: {1, 2, 3}
      // becomes 0x010203.
      colours.insert(c.r << 16 | c.g << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 50u) << "the picture is (nearly) one colour";

  const engine::Color skyF = render::Renderer::SkyColor();
  // Adding 0.5 before the cast rounds to the nearest byte instead of cutting off: 0.5 * 255 =
  // 127.5 becomes 128.
  const Rgb sky{static_cast<int>(skyF.r * 255 + 0.5f), static_cast<int>(skyF.g * 255 + 0.5f),
                static_cast<int>(skyF.b * 255 + 0.5f)};
  EXPECT_LT(Distance(at(4, 4), sky), 6) << "the top corner shows the sky";

  // Inside the panel, away from its texts.
  const auto mapping = render::ReferenceMapping::ForWindow(w, h);
  const engine::Vec3 panel = demo.panel->transform.Position();
  // The offsets are added in reference units, before ToWindow, so the two points on opposite sides
  // of the panel's position stay on the same spots at any window size.
  for (const engine::Vec2 offset : {engine::Vec2{-400, -120}, engine::Vec2{400, 120}}) {
    const engine::Vec2 px = mapping.ToWindow({panel.x + offset.x, panel.y + offset.y});
    const Rgb c = at(static_cast<int>(px.x), static_cast<int>(px.y));
    EXPECT_GT(Distance(c, sky), 120) << "panel at " << px.x << "," << px.y;
  }
  // The ground is drawn below the UI's top part.
  EXPECT_GT(Distance(at(w / 2, h * 6 / 10), sky), 60);
  stbi_image_free(png);
}

// Takes the pointer events routed to it.
class PointerProbe : public engine::Component, public engine::PointerHandler {
 public:
  void OnPointerDown(engine::Vec2 p) override { downs.push_back(p); }
  void OnDrag(engine::Vec2 p) override { drags.push_back(p); }
  void OnPointerUp(engine::Vec2 p) override { ups.push_back(p); }
  // One entry per event in order of arrival, so the sizes count the events. Positions are in
  // reference units, not window pixels.
  std::vector<engine::Vec2> downs, drags, ups;
};

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union in which motion and button overlap, so only the member that matches the
  // type may be filled.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = 0;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.x = x, e.button.y = y, e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
  }
  SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down, where
// the mouse events carry pixels.
void PushFinger(Uint32 type, float x, float y, SDL_FingerID finger) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = finger;
  SDL_PushEvent(&e);
}

TEST(WindowInput, MouseTouchAndKeysReachTheApp) {
  render::WindowOptions options;
  options.vsync = false;
  std::string error;
  auto window = render::Window::Open(options, &error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  engine::Scene scene;
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* pad = scene.CreateObject("Pad", &canvas->transform);
  pad->transform.SetLocalPosition({540, 960, 0});
  auto* rect = pad->AddComponent<engine::UIRect>();
  // Centred on (540, 960), this size reaches from 0 to 1080 and from 0 to 1920, so every point
  // pressed below lands on the pad.
  rect->size = {1080, 1920};
  rect->raycastTarget = true;
  auto* probe = pad->AddComponent<PointerProbe>();
  window->PollEvents(&scene.ui);  // drain what the window system queued at start

  const render::ReferenceMapping m = window->inputMapping();
  // The points are chosen in reference units and turned into window pixels, so the test does not
  // depend on the window's size. Reference y grows upwards, which puts low 500 units under the
  // centre.
  const engine::Vec2 centre = m.ToWindow({540, 960}), low = m.ToWindow({540, 460});
  PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(centre.x), static_cast<int>(centre.y));
  PushMouse(SDL_MOUSEMOTION, static_cast<int>(low.x), static_cast<int>(low.y));
  PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(low.x), static_cast<int>(low.y));
  window->PollEvents(&scene.ui);
  scene.Frame(1.0f / 60.0f);
  ASSERT_EQ(probe->downs.size(), 1u);
  // The press was cut to whole pixels on its way in, so the position that comes back may be off by
  // a little; hence the tolerance of 3 units.
  EXPECT_NEAR(probe->downs[0].x, 540, 3);
  EXPECT_NEAR(probe->downs[0].y, 960, 3);
  ASSERT_EQ(probe->drags.size(), 1u);
  EXPECT_NEAR(probe->drags[0].y, 460, 3);
  EXPECT_EQ(probe->ups.size(), 1u);
  EXPECT_FALSE(window->pointerHeld());

  // A finger in the lower quarter; a second finger is ignored while the first is down.
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.75f, 7);
  PushFinger(SDL_FINGERDOWN, 0.1f, 0.1f, 8);
  // The ignored finger's release must be ignored too. If it ended the first finger's press,
  // pointerHeld() would be false below.
  PushFinger(SDL_FINGERUP, 0.1f, 0.1f, 8);
  EXPECT_EQ(window->PollEvents(&scene.ui).escapePresses, 0);
  EXPECT_TRUE(window->pointerHeld());
  PushFinger(SDL_FINGERUP, 0.5f, 0.75f, 7);
  window->PollEvents(&scene.ui);
  scene.Frame(1.0f / 60.0f);
  ASSERT_EQ(probe->downs.size(), 2u);
  // The finger is 0.75 of the way down and reference y counts from the bottom: (1 - 0.75) * 1920 =
  // 480.
  EXPECT_NEAR(probe->downs[1].y, 480, 3);
  EXPECT_EQ(probe->ups.size(), 2u);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Both events are reported by the same poll; the quit does not hide the Escape press queued
  // before it.
  const render::WindowEvents events = window->PollEvents(&scene.ui);
  EXPECT_EQ(events.escapePresses, 1);
  EXPECT_TRUE(events.quit);
  EXPECT_EQ(window->MoveDirection(), (engine::Vec2{0, 0}));
}

}  // namespace
#endif
