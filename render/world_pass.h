// The 3D pass: the shape and kit meshes uploaded once, every instance drawn instanced by
// mesh under a warm sun and a cool sky.
//
// Software GL pays for every depth test, so the world is drawn in two layers. The ground
// layer is everything lying flat on the ground with nothing under it (the lawn, paths,
// floors), drawn lowest first with no depth test and no depth writes, each layer simply
// painted over the one below; then the soft shadows and the see-through pads lying on
// it, blended the same way. Everything standing on it follows with the depth test
// (small kinds first), then see-through shapes blended. The renderer draws the
// interface's solid insides between the two layers, so those insides cover the ground
// and hide the standing world behind them. SetPlain(true) draws it all the old way,
// every opaque shape depth tested (ground last) and the rest after it, for checking
// that both ways make the same picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/frame_data.h"
#include "render/mat4.h"

namespace render {

// A flat shape that belongs to the ground layer: the world-space top of its box when it
// lies flat on the ground (its bottom at most a hair below 0, its top at most
// kGroundLayerTop), else a negative number. `mesh` is a shape kind or a KitMesh; the
// ground grid and planes are flat in their own y.
float GroundLayerTop(int mesh, const ShapeInstance& instance);
// Below the shadows (which lie at 0.045) and so below every pad.
constexpr float kGroundLayerTop = 0.04f;
// A see-through shape lies flat on the ground (a pad) when it is this thin and this low.
bool LiesOnTheGround(int mesh, const ShapeInstance& instance);

// A floor's outline on the ground, in world x and z.
struct GroundRect {
  float x0, z0, x1, z1;
};
// The outline of a box resting flat on the ground at height groundTop (standing on it,
// not turned or tilted); false for anything else.
bool RestingFootprint(int mesh, const ShapeInstance& instance, float groundTop, GroundRect* out);
// Whether each cell of the ground grid `ground` (row by row in z) lies wholly inside
// one of `rects`; false (and nothing marked) when the grid is turned or mirrored.
bool CoveredGroundCells(const ShapeInstance& ground, const std::vector<GroundRect>& rects,
                        std::vector<std::uint8_t>& covered);
// The lawn's triangles, over the ground grid's vertices, leaving out the `covered` cells
// (kGroundCells a side, row by row in z). A patch of the shading grid with none of its
// cells covered is drawn as a fan of a few large triangles around its middle instead of
// its 32 small ones (the same shading: each triangle lies inside one of the patch's two
// shaded halves); a patch with some covered draws its other cells one by one, and the
// fans beside it take in the corners along that side, so no corner of one triangle lies
// on the edge of another and no crack opens between them. Adds the cells left out to
// *leftOut.
std::vector<std::uint16_t> LawnIndices(const std::vector<std::uint8_t>& covered, int* leftOut);

class WorldPass {
 public:
  WorldPass() = default;
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  bool Init(std::string* error);
  // Sorts the frame's instances into drawing order and uploads them; dim darkens every
  // colour (an open panel's dimming layer).
  void Prepare(const FrameData& frame, const Mat4& viewProjection, float dim = 1.0f);
  // The ground layer with its shadows and pads (nothing when plain).
  void DrawGround();
  // Everything standing (when plain, everything).
  void DrawStanding();
  // All three in one.
  void Draw(const FrameData& frame, const Mat4& viewProjection, float dim = 1.0f) {
    Prepare(frame, viewProjection, dim);
    DrawGround();
    DrawStanding();
  }
  void SetPlain(bool plain) { plain_ = plain; }
  // Boxes and planes drawn by the flat program (the default) or interpolated like the rest.
  void SetFlatFaces(bool flat) { flatFaces_ = flat; }
  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }
  // Instances drawn in the ground layer in the last frame (shadows and pads not counted).
  int groundLayerInstances() const { return groundLayer_; }
  // Cells of the lawn's grid left out in the last frame, wholly under a floor.
  int groundCellsLeftOut() const { return cellsLeftOut_; }
  // Instances drawn by the flat program in the last frame.
  int flatShaded() const { return flatShaded_; }

 private:
  struct ShapeMesh {
    unsigned int vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    bool flat = false;  // every triangle one colour: drawn by the flat program
  };
  // The world's program, with its colour interpolated (0) or flat (1), and its uniforms.
  struct Program {
    unsigned int id = 0;
    int viewProj = -1, light = -1, shadow = -1, dim = -1;
  };
  // A run of instances of one mesh, consecutive in the instance buffer.
  struct Run {
    const ShapeMesh* mesh = nullptr;
    std::size_t first = 0, count = 0;
  };
  enum Phase { kGroundPhase, kShadowPhase, kPadPhase, kStandingPhase, kSeeThroughPhase, kPhaseCount };
  // A ground-layer instance waiting to be sorted lowest first.
  struct Flat {
    float top;
    int mesh;
    bool low;
    std::uint32_t order;  // as collected: keeps equal heights in a steady order
    const ShapeInstance* instance;
  };

  void Add(Phase phase, const ShapeMesh& mesh, const ShapeInstance& instance);
  // The lowest lawn's triangles for this frame (LawnIndices), without the cells the
  // floors resting on it cover; false when its grid is turned (it is then drawn whole).
  bool HoleTheLawn(const Flat& lawn);
  void DrawPhase(Phase phase);
  void UseProgram(bool shadow);
  void Use(const Program& program);
  void DrawKind(const ShapeMesh& mesh, std::size_t firstInstance, std::size_t count);

  std::array<ShapeMesh, kMeshCount> meshes_{}, lowMeshes_{};
  std::array<Program, 2> programs_{};
  const Program* current_ = nullptr;  // the program in use, while drawing
  unsigned int instanceBuffer_ = 0;
  std::size_t capacity_ = 0;  // instances the buffer holds
  bool plain_ = false;
  bool flatFaces_ = true;
  // Kept from frame to frame, so a frame allocates nothing once warm.
  std::array<std::vector<Run>, kPhaseCount> runs_;
  std::array<std::vector<ShapeInstance>, kPhaseCount> staged_;
  std::vector<Flat> flats_;
  // The lawn in large patches, the covered cells left out: its own index buffer over the
  // lawn's vertices.
  ShapeMesh holedLawn_{};
  std::vector<std::uint16_t> holedIndices_;
  std::vector<GroundRect> rects_;
  std::vector<std::uint8_t> covered_, coveredDrawn_;
  int cellsLeftOut_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
  int groundLayer_ = 0;
  int flatShaded_ = 0;
};

}  // namespace render
