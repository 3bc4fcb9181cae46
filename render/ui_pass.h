// The UI pass: world-space canvases as camera-facing quads (far first), then screen
// canvases by sorting and hierarchy order; vector sprites and atlas texts in one vertex
// stream, one draw call per run of one shader. Used by the Renderer.
//
// Software GL pays for every pixel of every layer, so large panels are drawn without
// overdraw: each quad gets a depth by its place in the drawing order (later is nearer),
// the solid inside of a large opaque box is drawn first with depth writes (and the
// world behind it then fails the depth test), and only the thin rim and the see-through
// quads are blended, in order, tested against that depth. A full-screen black dimming
// layer is not drawn at all: everything before it is darkened by its share instead
// (exact for black: dimmed(x) = x * (1 - a)), through dim() for the world and the sky.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/frame_data.h"
#include "render/icon_atlas.h"
#include "render/label_layout.h"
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
  // Builds the frame's quads (and rasterizes missing texts); draws nothing.
  // viewProjection, cameraPosition/rotation and fovY place the world-space canvases.
  void Prepare(const FrameData& frame, const Mat4& viewProjection, const engine::Vec3& cameraPosition,
               const engine::Quat& cameraRotation, float fovY, const ReferenceMapping& mapping, TextRenderer& text);
  // What the world and the sky are multiplied by for the dimming layers of this frame
  // (1: none open).
  float dim() const { return dim_; }
  // The largest rectangle of whole pixels that the solid insides colour in the end
  // (x0, y0, x1, y1 from the bottom left, the ends excluded), when it is worth leaving
  // out of what is drawn before them.
  bool HiddenRect(int width, int height, int rect[4]) const;
  // The solid insides, into colour and depth; before the world, so it is hidden there.
  void DrawOpaque();
  // Everything else, blended in order over the world and tested against the insides.
  void DrawBlended(TextRenderer& text);

  // Every quad whole and blended in the order added, a dimming layer drawn as one: the
  // plain way, which the pictures are checked against.
  void SetPlain(bool plain) { plain_ = plain; }
  int solidQuads() const { return static_cast<int>(opaque_.size() / 4); }
  int drawCalls() const { return drawCalls_; }
  int hiddenQuads() const { return hiddenQuads_; }
  int quads() const { return static_cast<int>((vertices_.size() + opaque_.size()) / 4); }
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
  enum Program { kTextProgram, kBoxProgram, kFigureProgram, kSolidProgram, kProgramCount };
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
  void AddStem(const WorldLabelBox& label, const Placement& place);
  void AddImage(const UiElement& e, const Placement& place, engine::Vec2 mn, engine::Vec2 mx);
  void AddText(const UiElement& e, const Placement& place, engine::Vec2 mn, engine::Vec2 mx, bool hasRect,
               TextRenderer& text);
  // A quad centred at (cx, cy) with half size (hw, hh), turned by `radians`, in element-local units.
  void AddQuad(const UiElement& e, const Placement& place, float cx, float cy, float hw, float hh, float radians,
               const float uv[4], const engine::Color& premultiplied, const float shape[4], int program, int page);
  // What the inside of a box drawn as a rim is: nothing (an outline's), one opaque
  // colour drawn before the world, or one colour blended in order with the rest.
  enum class Inside { kEmpty, kSolid, kFlat };
  // A box part drawn as its rim (a band `edge` local units wide along its sides and
  // squares of `corner` at its corners, for the curve) and the cross inside them.
  void AddSlicedBox(const UiElement& e, const Placement& place, float cx, float cy, float hw, float hh, float radians,
                    float corner, float edge, const engine::Color& premultiplied, const float shape[4], Inside inside);
  // A point of the element (its own units, after the part's turn) in clip space.
  void ToClip(const UiElement& e, const Placement& place, float lx, float ly, float out[4]) const;
  // A full-screen black layer: true, with its opacity, when it can be drawn as a dimming.
  bool IsDimmingLayer(const UiElement& e, const Placement& place, float* alpha) const;
  void AddToBatch(int program, int page);
  // Leaves out the quads a nearer solid inside hides whole.
  void LeaveOutHidden();
  // Regroups the blended quads into as few draw calls as leave the picture the same.
  void MergeBatches();
  void Upload(unsigned int vbo, std::size_t& capacity, const std::vector<Vertex>& vertices);
  const std::string& TermText(const std::string& key);

  unsigned int programs_[kProgramCount] = {}, vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
  unsigned int opaqueVao_ = 0, opaqueVbo_ = 0;
  int texLoc_ = -1;
  std::size_t vertexCapacity_ = 0, opaqueCapacity_ = 0, indexQuads_ = 0;
  std::vector<Vertex> vertices_;  // blended, in drawing order
  std::vector<Vertex> opaque_;    // solid insides
  // Each quad's place in the drawing order (blended and solid counted together), turned
  // into its depth once the frame's count is known.
  std::vector<std::uint32_t> blendedOrder_, opaqueOrder_;
  std::uint32_t nextOrder_ = 0;
  float dim_ = 1;
  bool plain_ = false;
  std::vector<Batch> batches_;
  // MergeBatches' working lists, kept to spare the allocations each frame.
  struct QuadPlace {
    float x0, y0, x1, y1;  // its bounds on the screen, in normalised device units
    int kind;              // the batch kind it needs (program and texture page)
    int level;             // its place among the quads it must follow
  };
  std::vector<QuadPlace> places_;
  struct Hider {
    float bounds[4];  // on the screen, in normalised device units: x0, y0, x1, y1
    float area;
    std::uint32_t order;
  };
  std::vector<Hider> hiders_;
  std::vector<std::pair<int, int>> kinds_;  // program and page of each kind, by first use
  std::vector<std::uint32_t> mergedOrder_;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<Vertex> merged_;
  std::vector<int> order_;
  std::vector<float> depth_;
  WorldLabelLayout layout_;  // this frame's labels that keep apart
  std::vector<int> placed_;  // by canvas: its index in labels_, or -1
  std::unordered_map<std::string, std::string> terms_;
  int termsRevision_ = -1;
  int drawCalls_ = 0;
  int hiddenQuads_ = 0;  // left out this frame, behind a nearer solid inside
  IconAtlas icons_;
};

}  // namespace render
