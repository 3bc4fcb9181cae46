// Frames per second of the renderer at 540 x 960: the demo scene plus a crowd of
// boxes and cylinders and running figures, stepped and drawn every frame, with
// glFinish before the clock is read. Prints "fps: X".
//   bench_render [--shapes N] [--figures N] [--frames N] [--width W] [--height H]
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "render/demo_scene.h"
#include "render/renderer.h"
#include "render/window.h"

int main(int argc, char** argv) {
  int shapes = 1500, figures = 30, frames = 300, width = 540, height = 960;
  for (int i = 1; i + 1 < argc; i += 2) {
    const int v = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--shapes")) shapes = v;
    if (!std::strcmp(argv[i], "--figures")) figures = v;
    if (!std::strcmp(argv[i], "--frames")) frames = v;
    if (!std::strcmp(argv[i], "--width")) width = v;
    if (!std::strcmp(argv[i], "--height")) height = v;
  }
  render::WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  std::string error;
  auto window = render::Window::Open(options, &error);
  if (!window) {
    std::cerr << "no window: " << error << "\n";
    return 1;
  }
  auto renderer = render::Renderer::Create(&error);
  if (!renderer) {
    std::cerr << "no renderer: " << error << "\n";
    return 1;
  }
  engine::Scene scene;
  render::BuildDemoScene(scene);
  render::AddCrowd(scene, shapes, figures);

  // The figures walk round a circle, as the game moves its characters.
  std::vector<engine::Transform*> walkers;
  for (const auto& o : scene.objects())
    if (o->name == "Walker") walkers.push_back(&o->transform);
  const float dt = 1.0f / 60.0f;
  using Clock = std::chrono::steady_clock;
  double stepSeconds = 0, drawSeconds = 0, gpuSeconds = 0;
  auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  auto frame = [&] {
    auto t0 = Clock::now();
    window->PollEvents(&scene.ui);
    const float t = static_cast<float>(scene.time.time);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(walkers.size()) + t * 0.5f;
      walkers[i]->SetLocalPosition({8.0f * std::cos(a), 0, 2 + 6.0f * std::sin(a)});
      walkers[i]->SetEulerAngles({0, -a * engine::kRad2Deg, 0});
    }
    scene.Frame(dt);
    stepSeconds += since(t0);
    t0 = Clock::now();
    renderer->Draw(scene, window->drawableWidth(), window->drawableHeight());
    drawSeconds += since(t0);
    t0 = Clock::now();
    window->SwapBuffers();
    glFinish();
    gpuSeconds += since(t0);
  };
  for (int i = 0; i < 30; ++i) frame();  // warm-up: text atlas, buffers
  glFinish();
  stepSeconds = drawSeconds = gpuSeconds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  glFinish();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const render::RenderStats& st = renderer->stats();
  std::cout << "shapes: " << st.shapes << " (culled " << st.culled << "), triangles: " << st.triangles
            << " ui quads: " << st.uiQuads << " draw calls: " << st.drawCalls << "\n";
  std::cout << "per frame (ms): scene step " << 1000 * stepSeconds / frames << ", draw calls "
            << 1000 * drawSeconds / frames << ", swap + finish " << 1000 * gpuSeconds / frames << "\n";
  std::cout << "fps: " << static_cast<double>(frames) / seconds << "\n";
  return 0;
}
