// What one frame draws, gathered from the scene graph by the SceneWalker and consumed
// by the world and UI passes: shape instances by kind, the camera, and the UI
// elements of every canvas in hierarchy order. Buffers are reused frame to frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/camera.h"
#include "engine/ui.h"
#include "engine/visuals.h"
#include "render/mat4.h"
#include "render/meshes.h"

namespace render {

struct ShapeInstance {
  float model[16];  // column-major world matrix (engine space)
  float color[4];
};

inline void AddInstance(std::vector<ShapeInstance>& list, const Mat4& m, const engine::Color& c) {
  ShapeInstance& s = list.emplace_back();
  for (int i = 0; i < 16; ++i) s.model[i] = m.m[i];
  s.color[0] = c.r;
  s.color[1] = c.g;
  s.color[2] = c.b;
  s.color[3] = c.a;
}

struct CanvasInfo {
  const engine::Canvas* canvas = nullptr;
  int sortingOrder = 0;
  bool worldSpace = false;
  engine::Vec3 anchor;      // world-space canvases: the canvas object's world position
  float unitScale = 1;      // world-space canvases: world units per reference unit
  float screenMargin = 0;   // world-space canvases: reference units kept clear at the left and right edges
  float topMargin = 0;      // world-space canvases: reference units kept clear at the top edge
  float sideReach = 0;      // world-space canvases: reference units kept between the label's edges and the sides
  float topReach = 0;       // world-space canvases: reference units kept between the label's top and the top edge
  bool keepApart = false;   // world-space canvases: laid out clear of the other such labels (label_layout.h)
  bool holdsPlace = false;  // of those: placed first, so the others give way to it
  bool mirrored = false;    // screen canvases: right-to-left layout (see engine::Canvas)
};

struct UiElement {
  enum class Kind : std::uint8_t { Image, Text, SliderFill };
  Kind kind = Kind::Image;
  const engine::Component* component = nullptr;  // the Image, Text or Slider
  const engine::UIRect* rect = nullptr;          // null: a point at the element's position
  // The element's pose in its canvas, in reference units: x' = a x + c y + e, y' = b x + d y + f.
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  float alpha = 1;  // fade groups times nothing else (colours apply their own alpha)
  float fill = 1;   // horizontal share shown (image fill amount, slider value)
  int canvas = 0;   // index into FrameData::canvases
};

constexpr std::size_t kAllDetailed = static_cast<std::size_t>(-1);

struct FrameData {
  // By mesh: the shape kinds, then the kit's meshes (see KitMesh).
  std::array<std::vector<ShapeInstance>, kMeshCount> opaque;
  std::array<std::vector<ShapeInstance>, kMeshCount> transparent;
  // How many opaque instances at the front of each list take the full-detail mesh
  // (set by culling; until then all of them).
  std::array<std::size_t, kMeshCount> opaqueDetailed{};
  std::vector<ShapeInstance> shadows;  // soft discs on the ground, drawn darkening what is under them
  std::vector<CanvasInfo> canvases;
  std::vector<UiElement> ui;  // hierarchy order (depth first)
  bool hasCamera = false;
  engine::Vec3 cameraPosition;
  engine::Quat cameraRotation;
  float fieldOfView = 40;
  double unscaledTime = 0;

  void Clear() {
    for (auto& v : opaque) v.clear();
    opaqueDetailed.fill(kAllDetailed);
    for (auto& v : transparent) v.clear();
    shadows.clear();
    canvases.clear();
    ui.clear();
    hasCamera = false;
  }
  std::size_t ShapeCount() const {
    std::size_t n = 0;
    for (const auto& v : opaque) n += v.size();
    for (const auto& v : transparent) n += v.size();
    return n + shadows.size();
  }
};

}  // namespace render
