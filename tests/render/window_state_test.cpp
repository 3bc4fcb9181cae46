// The window's size and full-screen state: kept in the data folder across a restart,
// F11 back to the same size, the 9:16 picture letterboxed. The live-window tests need
// a display (or SDL's offscreen driver) and skip without one.
#include "app/window_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "render/reference_mapping.h"

#if defined(FTS_HAVE_RENDER)
#include <SDL.h>

#include "engine/scene.h"
#include "render/demo_scene.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/window.h"
#endif

namespace fs = std::filesystem;

namespace {

class DataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fts-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& text) { std::ofstream(WindowStatePath(dir), std::ios::trunc) << text; }
  std::string dir;
};

TEST_F(DataDir, AFirstStartGetsTheDefaultAndASavedStateReadsBack) {
  std::string warning;
  EXPECT_EQ(LoadWindowState(dir, &warning), WindowState{});
  EXPECT_EQ(warning, "");
  const WindowState saved{720, 1100, true};
  ASSERT_TRUE(SaveWindowState(dir, saved));
  EXPECT_EQ(LoadWindowState(dir, &warning), saved);
  EXPECT_EQ(warning, "");
}

TEST_F(DataDir, ADamagedFileGivesTheDefaultAndSaysWhatWasWrong) {
  struct Case {
    const char* text;
    WindowState expected;
    const char* said;
  } cases[] = {
      {"{ not json", {}, "not a JSON object"},
      {"[540, 960]", {}, "not a JSON object"},
      {R"({"width": "wide", "height": 800, "fullscreen": false})", {540, 800, false}, "\"width\" is not a whole"},
      {R"({"width": 600, "height": 99999, "fullscreen": true})", {600, 960, true}, "\"height\" is out of range"},
      {R"({"width": 600, "height": 800, "fullscreen": 1})", {600, 800, false}, "\"fullscreen\" is not true"},
  };
  for (const Case& c : cases) {
    Write(c.text);
    std::string warning;
    EXPECT_EQ(LoadWindowState(dir, &warning), c.expected) << c.text;
    EXPECT_NE(warning.find(WindowStatePath(dir)), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.said), std::string::npos) << c.text << " -> " << warning;
  }
}

TEST(Letterbox, KeepsTheNineBySixteenPictureCentred) {
  struct Case {
    int width, height;
    render::PictureRect expected;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},       // the default window: no bars
      {1920, 1080, {656, 0, 608, 1080}},  // landscape: bars left and right
      {540, 1200, {0, 120, 540, 960}},    // taller: bars above and below
      {1080, 1920, {0, 0, 1080, 1920}},   // the same window on a 2x HiDPI screen
      {0, 960, {0, 0, 0, 0}},             // a minimized window
  };
  for (const Case& c : cases) {
    const render::PictureRect r = render::FitPortrait(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
  }
}

TEST(Letterbox, PointerInputLandsInsideThePictureNotTheBars) {
  // Landscape: the picture's corners map to the reference corners, the bars fall outside.
  const render::ReferenceMapping wide = render::ReferenceMapping::ForPicture(1920, 1080);
  EXPECT_NEAR(wide.ToReference(656, 1080).x, 0, 2);
  EXPECT_NEAR(wide.ToReference(656, 1080).y, 0, 2);
  EXPECT_NEAR(wide.ToReference(1264, 0).x, 1080, 2);
  EXPECT_NEAR(wide.ToReference(1264, 0).y, 1920, 2);
  EXPECT_LT(wide.ToReference(100, 540).x, 0);
  // Tall: bars above and below.
  const render::ReferenceMapping tall = render::ReferenceMapping::ForPicture(540, 1200);
  EXPECT_NEAR(tall.ToReference(270, 600).y, 960, 1);
  EXPECT_NEAR(tall.ToReference(0, 1080).y, 0, 1);
  EXPECT_GT(tall.ToReference(270, 50).y, 1920);
  const engine::Vec2 back = tall.ToWindow({540, 960});
  EXPECT_NEAR(back.x, 270, 0.01f);
  EXPECT_NEAR(back.y, 600, 0.01f);
}

#if defined(FTS_HAVE_RENDER)
void PushF11() {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  key.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&key);
}

// Pumps the window until the window system has done what was asked.
void Settle(render::Window& window) {
  for (int i = 0; i < 20; ++i) {
    window.PollEvents(nullptr);
    SDL_Delay(10);
  }
}

std::unique_ptr<render::Window> OpenAs(const WindowState& state, std::string* error) {
  render::WindowOptions options;
  options.vsync = false;
  options.width = state.width;
  options.height = state.height;
  options.fullscreen = state.fullscreen;
  return render::Window::Open(options, error);
}

TEST_F(DataDir, TheWindowSizeAndFullScreenSurviveARestartAndF11GoesBackToTheSize) {
  std::string error, warning;
  auto window = OpenAs(LoadWindowState(dir, &warning), &error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  // A first start: the default size (shrunk on a desktop too small for it).
  EXPECT_NEAR(static_cast<double>(window->windowedWidth()) / window->windowedHeight(), 9.0 / 16.0, 0.01);
  EXPECT_LE(window->windowedHeight(), 960);
  EXPECT_FALSE(window->fullscreen());

  // The player drags the window to 500 x 700 (it fits SDL's offscreen display too),
  // then presses F11.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 500, 700);
  Settle(*window);
  EXPECT_EQ(window->windowedWidth(), 500);
  EXPECT_EQ(window->windowedHeight(), 700);
  PushF11();
  EXPECT_TRUE(window->PollEvents(nullptr).fullscreenToggled);
  Settle(*window);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(window->windowedWidth(), 500) << "the full-screen size is not the window's size";
  ASSERT_TRUE(SaveWindowState(dir, {window->windowedWidth(), window->windowedHeight(), window->fullscreen()}));
  window.reset();

  // The next start reopens full screen; F11 returns to 500 x 700.
  const WindowState loaded = LoadWindowState(dir, &warning);
  EXPECT_EQ(loaded, (WindowState{500, 700, true}));
  window = OpenAs(loaded, &error);
  ASSERT_TRUE(window) << error;
  Settle(*window);
  EXPECT_TRUE(window->fullscreen());
  PushF11();
  Settle(*window);
  EXPECT_FALSE(window->fullscreen());
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 700);
  // Pointer input follows the letterbox of the new shape: 500 x 700 is wider than 9:16.
  const render::ReferenceMapping m = window->inputMapping();
  EXPECT_NEAR(m.ToReference(250, 350).x, 540, 2);
  EXPECT_NEAR(m.ToReference(250, 350).y, 960, 2);
  EXPECT_GT(m.originX, 0);
  EXPECT_EQ(warning, "");
}

TEST(WindowSize, ASizeTooLargeForTheDesktopShrinksAsAWhole) {
  struct Case {
    int w, h, maxW, maxH, expectW, expectH;
  } cases[] = {
      {540, 960, 1920, 1040, 540, 960},  // fits
      {540, 960, 1366, 728, 409, 728},   // a small laptop screen: 9:16 kept
      {2000, 900, 1000, 2000, 1000, 450},
      {540, 960, 0, 0, 540, 960},  // the desktop's size is unknown
  };
  for (const Case& c : cases) {
    const render::WindowSize s = render::ShrinkToFit(c.w, c.h, c.maxW, c.maxH);
    EXPECT_EQ(s.width, c.expectW) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
    EXPECT_EQ(s.height, c.expectH) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
  }
  // A real window asked for more than any desktop opens inside the usable area.
  std::string error;
  auto window = OpenAs({9000, 16000, false}, &error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  EXPECT_LE(window->windowedWidth(), usable.w);
  EXPECT_LE(window->windowedHeight(), usable.h);
  EXPECT_NEAR(static_cast<double>(window->windowedWidth()) / window->windowedHeight(), 9.0 / 16.0, 0.01);
}

// A landscape window shows the portrait picture between black bars, not stretched:
// the sky spans exactly the picture's width.
TEST(Letterbox, ALandscapeWindowDrawsThePictureBetweenBlackBars) {
  std::string error;
  auto window = OpenAs({960, 540, false}, &error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  auto renderer = render::Renderer::Create(&error);
  ASSERT_NE(renderer, nullptr) << error;
  engine::Scene scene;
  render::BuildDemoScene(scene);
  scene.Frame(1.0f / 30.0f);
  const int w = window->drawableWidth(), h = window->drawableHeight();
  renderer->DrawLetterboxed(scene, w, h);
  const std::vector<std::uint8_t> rgba = render::ReadPixels(w, h);
  if (const char* dir = std::getenv("FTS_SCREENSHOT_DIR"))
    render::WritePng(std::string(dir) + "/letterbox.png", rgba, w, h);
  auto isBlack = [&](int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  const render::PictureRect picture = render::FitPortrait(w, h);
  ASSERT_GT(picture.x, 0);
  for (int y : {2, h / 2, h - 3}) {
    EXPECT_TRUE(isBlack(picture.x / 2, y)) << "left bar at y " << y;
    EXPECT_TRUE(isBlack(w - picture.x / 2, y)) << "right bar at y " << y;
  }
  // The top row of the picture is sky from its first column to its last.
  EXPECT_FALSE(isBlack(picture.x + 1, 2));
  EXPECT_FALSE(isBlack(picture.x + picture.width - 2, 2));
  EXPECT_TRUE(isBlack(picture.x - 2, 2));
  EXPECT_TRUE(isBlack(picture.x + picture.width + 1, 2));
}
#endif

}  // namespace
