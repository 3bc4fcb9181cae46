// Frames per second of the real game at 540 x 960: Scene1 with every area built, the
// staff hired and the full customer population walking, drawn by the front end.
// glFinish before the clock is read. Prints "fps: X". Flags: --frames N --width W --height H.
// With --screens the same shop is then drawn with each panel open in turn (the panel
// popped to its size first), "screen NAME: X fps" for each (with the processor time of
// its frames, all threads), and the slowest last:
// "slowest screen: NAME X fps". --screen NAME (repeatable) draws only the screens named.
// Before the fps line it prints where a frame's wall time went (the game's update, the
// renderer's draw calls, the swap, which waits for the rasterizer) and the processor
// time of all the process's threads a frame, steadier than the wall clock on a loaded
// machine. --plain-world draws the world the plain way (every opaque shape depth
// tested), to time the two ways side by side.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/panel_control.h"
#include "core/main_manager.h"
#include "core/scene_data.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "render/renderer.h"
#include "render/window.h"
#include "scene/game_scenes.h"
#include "scene/scene_description.h"
#include "store/customer.h"

namespace {

// Every area built with stocked racks, the staff hired, so the shop is at full size.
void WriteBuiltSave() {
  auto text = engine::Resources::LoadText("scenes/Scene1");
  std::string error;
  auto d = text ? ParseSceneDescription(*text, "scenes/Scene1.json", &error) : std::nullopt;
  if (!d) return;
  for (const auto& a : d->areas) {
    if (a.type == AreaType::RecycleCan) continue;
    AreaData rec;
    rec.areaState = AreaState::Build;
    rec.getCount = a.Key().find("Rack") != std::string::npos ? 8 : 0;
    SceneData::SetString(a.Key(), rec.ToJson());
  }
  for (const char* key : {"Employee0", "Employee1", "Cashier0", "Cashier1"}) {
    SceneData::SetInt(key, 3);
    SceneData::SetInt(std::string(key) + "Unlock", 1);
  }
  SceneData::SetInt("Novice", 5);
}

// Every screen a player can have in front of them in the first shop: the shop itself and
// each panel (the settings' pages, the staff's two, the blind box's three, the money tip
// over the upgrades, a rewarded ad's overlay).
const std::vector<std::string> kScreens = {
    "none",  "signin", "settings", "languages", "controls",      "staff",          "upgrade",  "tip", "quests",
    "tasks", "help",   "event",    "blindbox",  "blindbox-draw", "blindbox-prize", "moneyman", "ad"};

// Processor seconds of every thread of this process so far: on a loaded machine a steadier
// measure of a frame's work than the wall clock.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, width = 540, height = 960;
  bool screens = false, plainWorld = false;
  std::vector<std::string> chosen;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--screens")) {
      screens = true;
      continue;
    }
    if (!std::strcmp(argv[i], "--plain-world")) {
      plainWorld = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (!std::strcmp(argv[i], "--screen")) chosen.emplace_back(argv[i + 1]), screens = true;
    const int v = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--frames")) frames = v;
    if (!std::strcmp(argv[i], "--width")) width = v;
    if (!std::strcmp(argv[i], "--height")) height = v;
    ++i;
  }
  Options options;
  options.dataDir = (std::filesystem::temp_directory_path() / ("fts-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(options.dataDir);
  SetupResult setup = SetUpGame(options);
  if (!setup.ok) {
    std::cerr << setup.error << "\n";
    return 1;
  }
  WriteBuiltSave();
  render::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.vsync = false;
  std::string error;
  auto window = render::Window::Open(wo, &error);
  if (!window) {
    std::cerr << "no window: " << error << "\n";
    return 1;
  }
  auto renderer = render::Renderer::Create(&error);
  if (!renderer) {
    std::cerr << "no renderer: " << error << "\n";
    return 1;
  }
  renderer->SetPlainWorld(plainWorld);
  {
    engine::Scene scene(1);
    scene.LoadScene(kGameSceneName);
    // Let the shop fill up: the calendar closed, customers spawned and walking.
    for (int i = 0; i < 60 * 40; ++i) {
      scene.Frame(1.0f / 60.0f);
      if (i == 30) CloseOpenPanel();
    }
    using Clock = std::chrono::steady_clock;
    // Wall seconds spent in each part of a frame: the game's update, the renderer's
    // walk and draw calls, and the swap (where the rasterizer's work is waited for).
    double inUpdate = 0, inDraw = 0, inSwap = 0;
    auto frame = [&] {
      window->PollEvents(nullptr);
      const auto t0 = Clock::now();
      scene.Frame(1.0f / 60.0f);
      const auto t1 = Clock::now();
      renderer->Draw(scene, window->drawableWidth(), window->drawableHeight());
      const auto t2 = Clock::now();
      window->SwapBuffers();
      const auto t3 = Clock::now();
      inUpdate += std::chrono::duration<double>(t1 - t0).count();
      inDraw += std::chrono::duration<double>(t2 - t1).count();
      inSwap += std::chrono::duration<double>(t3 - t2).count();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm-up: text atlas, buffers
    glFinish();
    inUpdate = inDraw = inSwap = 0;
    const double cpuStart = ProcessCpuSeconds();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    glFinish();
    const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const render::RenderStats& st = renderer->stats();
    std::cout << "customers: " << scene.FindObjectsOfType<Customer>().size() << ", shapes: " << st.shapes << " (culled "
              << st.culled << "), in the ground layer: " << st.groundLayer
              << " (lawn cells left out under floors: " << st.lawnCellsLeftOut << "), triangles: " << st.triangles
              << ", ui quads: " << st.uiQuads << ", draw calls: " << st.drawCalls << "\n";
    const double perFrame = 1000.0 / static_cast<double>(std::max(frames, 1));
    std::cout << "ms a frame: update " << inUpdate * perFrame << ", draw " << inDraw * perFrame << ", swap "
              << inSwap * perFrame << "; processor ms a frame, all threads (the rasterizer's too) "
              << cpuSeconds * perFrame << "\n";
    std::cout << "fps: " << static_cast<double>(frames) / seconds << "\n";
    if (screens) {
      std::string slowest;
      double slowestFps = 0;
      for (const std::string& name : chosen.empty() ? kScreens : chosen) {
        // Back to the bare shop (a page inside a panel closes to its panel first), then
        // the panel opened and popped to its size.
        for (int k = 0; k < 4 && MainManager::curUIPanel != UIPanel::Main; ++k) {
          CloseOpenPanel();
          for (int i = 0; i < 30; ++i) frame();
        }
        if (name != "none" && !OpenPanelByName(name)) {
          std::cerr << "unknown screen " << name << "\n";
          return 1;
        }
        for (int i = 0; i < 60; ++i) frame();
        glFinish();
        const double screenCpu = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) frame();
        glFinish();
        const double fps = static_cast<double>(frames) / std::chrono::duration<double>(Clock::now() - t0).count();
        std::cout << "screen " << name << ": " << fps << " fps (ui quads " << renderer->stats().uiQuads
                  << ", texts rasterized in the last frame " << renderer->stats().textsRasterized
                  << ", processor ms a frame " << (ProcessCpuSeconds() - screenCpu) * perFrame << ")\n";
        if (slowest.empty() || fps < slowestFps) slowest = name, slowestFps = fps;
      }
      std::cout << "slowest screen: " << slowest << " " << slowestFps << " fps\n";
    }
  }
  renderer.reset();
  std::filesystem::remove_all(options.dataDir);
  return 0;
}
