// The UI pass: world-space canvases as camera-facing quads (far first), then screen
// canvases by sorting and hierarchy order; vector sprites and atlas texts in one vertex
// stream, one draw call per run of one shader. Used by the Renderer.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "render/frame_data.h"
#include "render/icon_atlas.h"
#include "render/mat4.h"
#include "render/reference_mapping.h"
#include "render/sprites.h"
#include "render/text.h"

namespace render {

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool Init(std::string* error);
  // viewProjection, cameraPosition/rotation and fovY place the world-space canvases.
  void Draw(const FrameData& frame, const Mat4& viewProjection, const engine::Vec3& cameraPosition,
            const engine::Quat& cameraRotation, float fovY, const ReferenceMapping& mapping, TextRenderer& text);

  int drawCalls() const { return drawCalls_; }
  int quads() const { return static_cast<int>(vertices_.size() / 4); }
  const IconAtlas& icons() const { return icons_; }

 private:
  struct Vertex {
    float clip[4];
    float uv[2];
    float local[2];
    float half[2];
    float color[4];  // premultiplied
    float shape[4];  // kind, corner radius, line width, fill share
  };
  enum Program { kTextProgram, kBoxProgram, kFigureProgram, kProgramCount };
  static constexpr int kIconPage = 1 << 20;  // the icon atlas, in the batches' page numbers
  struct Batch {
    int program;
    int page;  // text atlas page or kIconPage, -1 while the batch holds no texture
    std::size_t firstQuad, quadCount;
  };
  // Where a canvas's reference units go: the screen, or a billboard in the world.
  struct Placement {
    bool world = false;
    const ReferenceMapping* mapping = nullptr;
    const Mat4* viewProjection = nullptr;
    engine::Vec3 anchor, right, up;  // world: anchor + right * x + up * y (already scaled)
    float pixelsPerUnit = 1;         // screen pixels per reference unit at the canvas
    bool mirrored = false;           // screen: right-to-left layout
  };

  void AddElement(const UiElement& e, const Placement& place, TextRenderer& text);
  void AddImage(const UiElement& e, const Placement& place, engine::Vec2 mn, engine::Vec2 mx);
  void AddText(const UiElement& e, const Placement& place, engine::Vec2 mn, engine::Vec2 mx, bool hasRect,
               TextRenderer& text);
  // A quad centred at (cx, cy) with half size (hw, hh), turned by `radians`, in element-local units.
  void AddQuad(const UiElement& e, const Placement& place, float cx, float cy, float hw, float hh, float radians,
               const float uv[4], const engine::Color& premultiplied, const float shape[4], int program, int page);
  const std::string& TermText(const std::string& key);

  unsigned int programs_[kProgramCount] = {}, vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
  int texLoc_ = -1;
  std::size_t vertexCapacity_ = 0, indexQuads_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<int> order_;
  std::vector<float> depth_;
  std::unordered_map<std::string, std::string> terms_;
  int termsRevision_ = -1;
  int drawCalls_ = 0;
  IconAtlas icons_;
};

}  // namespace render
