// Pictures the renderer draws in the hidden window, read back for the tests that draw a
// scene two ways and compare, and the fixture that gives such a test its renderer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "render/gl.h"
#include "render/hidden_window.h"
#include "render/renderer.h"

namespace render_test {

struct Picture {
  std::vector<unsigned char> rgba;
};

// Draws `scene` at w x h and reads the picture back.
inline Picture DrawAndRead(render::Renderer& renderer, const engine::Scene& scene, int w, int h) {
  renderer.Draw(scene, w, h);
  Picture p{std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  return p;
}

struct PictureDifference {
  int largest = 0;  // the largest difference of one colour channel
  int over = 0;     // the pixels differing by more than the tolerance in some channel
};

inline PictureDifference Compare(const Picture& a, const Picture& b, int tolerance) {
  PictureDifference diff;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    diff.largest = std::max(diff.largest, d);
    if (d > tolerance) ++diff.over;
  }
  return diff;
}

// The hidden window with a renderer in it (destroyed before the window goes).
class RendererTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    std::string error;
    renderer = render::Renderer::Create(&error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  std::unique_ptr<render::Renderer> renderer;
};

}  // namespace render_test
