/*
 * Draws the 3D world of a frame in layers from one shared instance buffer. Prepare sorts the
 * frame's shapes into phases, groups neighbours with the same mesh into runs and uploads them.
 * DrawGround then paints the near-flat ground shapes from lowest to highest without depth,
 * followed by shadows and pads; DrawStanding draws the rest with depth testing. Init must succeed
 * before Prepare, and DrawGround must come before DrawStanding, since its paint would otherwise
 * cover what stands. With plain_ set, the ground layer is skipped and everything goes through
 * DrawStanding. Neither draw method clears the depth buffer.
 */
#include "render/world_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "render/gl.h"
#include "render/gl_program.h"

namespace render {

namespace {

// The world's vertex shader; its colour goes out under the qualifier given before it
// (see WithColorQualifier).
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float aShade;
uniform mat4 uViewProj;
uniform vec3 uLightDir;  // the way the sunlight travels, engine space
uniform int uShadow;     // 1: soft shadow discs, their alpha shaded by the mesh
uniform float uDim;      // an open panel's dimming of the whole world
COLOR_QUALIFIER out vec4 vColor;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  gl_Position = uViewProj * (m * vec4(aPos, 1.0));
  if (uShadow == 1) {
    vColor = vec4(iColor.rgb * uDim, iColor.a * aShade);
    return;
  }
  vec3 a0 = m[0].xyz, a1 = m[1].xyz, a2 = m[2].xyz;
  // Normals go through the cofactor matrix, which handles non-uniform scale.
  vec3 n = mat3(cross(a1, a2), cross(a2, a0), cross(a0, a1)) * aNormal;
  if (dot(cross(a0, a1), a2) < 0.0) n = -n;
  float len = length(n);
  n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
  // A warm sun with soft wrap-around, a cool sky from above and a little warm bounce
  // from the ground, so sides facing away still read.
  float sun = clamp(dot(n, -uLightDir) * 0.8 + 0.2, 0.0, 1.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 light = vec3(0.36, 0.39, 0.46) + vec3(0.12, 0.13, 0.15) * sky + vec3(0.05, 0.04, 0.02) * (1.0 - sky) +
               vec3(0.60, 0.56, 0.48) * sun;
  vColor = vec4(min(iColor.rgb * aShade * light, vec3(1.0)) * uDim, iColor.a);
}
)";

const char* kFragment = R"(
COLOR_QUALIFIER in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A box's faces and a plane are flat with one shade: every corner of a triangle gets
// the same colour, so the flat program, which takes it from one corner instead of
// interpolating it across the triangle, draws the same pixels for less of the software
// rasterizer's work a pixel.
bool OneColourFaces(int mesh) {
  // Other meshes, kGroundMesh among them, answer false and keep the interpolating program. Init
  // stores the answer in each mesh's flat field, which DrawPhase reads.
  return mesh == static_cast<int>(engine::ShapeKind::Box) || mesh == static_cast<int>(engine::ShapeKind::Plane);
}

// The shader source with its colour passed flat or interpolated.
std::string WithColorQualifier(const char* source, bool flat) {
  // Only the first mark is replaced, so a source may hold it just once, and it must hold it:
  // without one, find gives npos and replace throws. Both shaders of a program need the same
  // choice, because their vColor declarations have to agree.
  std::string text = source;
  const std::string mark = "COLOR_QUALIFIER";
  text.replace(text.find(mark), mark.size(), flat ? "flat" : "");
  return text;
}

// Opaque draw order: small objects first, the ground last (depth rejects it behind them).
constexpr int kOrder[kMeshCount] = {static_cast<int>(engine::ShapeKind::Box),
                                    static_cast<int>(engine::ShapeKind::Cylinder),
                                    static_cast<int>(engine::ShapeKind::Sphere),
                                    static_cast<int>(engine::ShapeKind::Cone),
                                    static_cast<int>(engine::ShapeKind::Capsule),
                                    kPetalsMesh,
                                    kShadowMesh,
                                    static_cast<int>(engine::ShapeKind::Plane),
                                    kGroundMesh};

// These two meshes have no thickness along their own y axis, so their y scale adds nothing to
// their height.
bool FlatInOwnY(int mesh) { return mesh == kGroundMesh || mesh == static_cast<int>(engine::ShapeKind::Plane); }

// Half the height of the instance's world box (every mesh fits the unit box).
float HalfHeight(int mesh, const float* m) {
  // m[1], m[5] and m[9] are the world y parts of the model's three axes, and half the sum of their
  // sizes bounds a unit box however it is turned. An upright box with y scale 0.2 gives 0.1; a
  // level plane gives 0 whatever its m[5].
  return 0.5f * (std::fabs(m[1]) + (FlatInOwnY(mesh) ? 0.0f : std::fabs(m[5])) + std::fabs(m[9]));
}

// How far below the ground a ground-layer shape may reach (a rounding hair).
constexpr float kBelowGround = 0.005f;
// Pads: see-through, at most this thick and their top at most this high.
constexpr float kPadThickness = 0.05f, kPadTop = 0.3f;

// How far a floor's bottom may be above the lawn and still rest on it.
constexpr float kResting = 0.005f;

bool Near0(float v, float scale) { return std::fabs(v) <= 1e-5f * std::max(scale, 1.0f); }

// Every shape mesh's vertices: position, normal and shade, read from the bound vertex buffer.
void PointAtMeshVertices() {
  // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, along with the
  // bound vertex array, so both must be bound before this is called.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, shade)));
}

// The per-instance attributes (the model's matrix columns and colour) step once per instance.
void PointAtInstances(GLuint buffer) {
  // Only the enable flags and divisors are set here. DrawKind sets the pointers for each run,
  // because they depend on where the run starts in the buffer.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (int a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
}

}  // namespace

// Gives the x/z rectangle a box hides on a lawn whose top is at groundTop. It must never claim too
// much, as lawn cells inside the rectangle are not drawn at all. *out is written only when the
// result is true.
bool RestingFootprint(int mesh, const ShapeInstance& instance, float groundTop, GroundRect* out) {
  if (mesh != static_cast<int>(engine::ShapeKind::Box)) return false;
  const float* m = instance.model;
  const float sx = std::fabs(m[0]), sy = std::fabs(m[5]), sz = std::fabs(m[10]);
  const float scale = std::max(sx, std::max(sy, sz));
  // Any tilt, shear or turn puts something off the diagonal and the box is refused, since its
  // footprint would no longer be the plain rectangle computed below. A quarter turn about y is
  // refused too.
  for (int i : {1, 2, 4, 6, 8, 9})
    if (!Near0(m[i], scale)) return false;
  const float bottom = m[13] - 0.5f * sy, top = m[13] + 0.5f * sy;
  // With the lawn at 0, a box 0.1 high centred at 0.05 has its bottom at 0 and is accepted;
  // centred at 0.06 its bottom is at 0.01, above the 0.005 allowed, and the lawn could show under
  // it. A top level with the lawn hides nothing.
  if (bottom > groundTop + kResting || top <= groundTop) return false;
  *out = {m[12] - 0.5f * sx, m[14] - 0.5f * sz, m[12] + 0.5f * sx, m[14] + 0.5f * sz};
  return true;
}

// Builds the lawn's triangles without the covered cells, using few triangles where a whole patch
// is open. covered holds one byte per cell, row by row in z. *leftOut is added to, not reset, so
// the caller sets it to 0 first.
std::vector<std::uint16_t> LawnIndices(const std::vector<std::uint8_t>& covered, int* leftOut) {
  constexpr int kSplit = kGroundCells / kGroundShadeCells, kPatches = kGroundShadeCells;
  // The fan for an open patch starts from its middle, which falls on a grid vertex only when the
  // split is even.
  static_assert(kSplit % 2 == 0, "a patch's middle is a vertex of the grid");
  // How much of each patch is covered: 0 none, 1 some, 2 all.
  std::vector<int> state(static_cast<std::size_t>(kPatches) * kPatches, 0);
  for (int pz = 0; pz < kPatches; ++pz)
    for (int px = 0; px < kPatches; ++px) {
      int n = 0;
      for (int z = pz * kSplit; z < (pz + 1) * kSplit; ++z)
        for (int x = px * kSplit; x < (px + 1) * kSplit; ++x)
          n += covered[static_cast<std::size_t>(z) * kGroundCells + x] != 0;
      state[static_cast<std::size_t>(pz) * kPatches + px] = n == 0 ? 0 : n == kSplit * kSplit ? 2 : 1;
    }
  // Patches outside the grid and wholly covered ones answer false: neither draws cells along the
  // shared side, so there are no extra corners to match.
  auto drawnCellByCell = [&](int px, int pz) {
    return px >= 0 && pz >= 0 && px < kPatches && pz < kPatches &&
           state[static_cast<std::size_t>(pz) * kPatches + px] == 1;
  };
  std::vector<std::uint16_t> out;
  std::vector<std::uint16_t> rim;
  for (int pz = 0; pz < kPatches; ++pz)
    for (int px = 0; px < kPatches; ++px) {
      const int x0 = px * kSplit, z0 = pz * kSplit, x1 = x0 + kSplit, z1 = z0 + kSplit;
      const int s = state[static_cast<std::size_t>(pz) * kPatches + px];
      // Partly covered patches emit two triangles per open cell. Wholly covered ones pass through
      // here as well, emitting nothing but still adding their cells to the count.
      if (s != 0) {
        for (int z = z0; z < z1; ++z)
          for (int x = x0; x < x1; ++x) {
            if (covered[static_cast<std::size_t>(z) * kGroundCells + x]) {
              ++*leftOut;
              continue;
            }
            const std::uint16_t a = GroundVertex(x, z), b = GroundVertex(x, z + 1), c = GroundVertex(x + 1, z + 1),
                                d = GroundVertex(x + 1, z);
            out.insert(out.end(), {a, b, c, a, c, d});
          }
        continue;
      }
      // The rim in the cells' own winding: up the west side, east along the north, down
      // the east side, west along the south; a side beside a patch drawn cell by cell
      // takes in every corner along it.
      rim.clear();
      // If an open patch ran one long edge beside a neighbour's short ones, the neighbour's extra
      // vertices would meet no vertex on this side and rounding could leave pinholes along the
      // seam.
      const bool west = drawnCellByCell(px - 1, pz), north = drawnCellByCell(px, pz + 1),
                 east = drawnCellByCell(px + 1, pz), south = drawnCellByCell(px, pz - 1);
      // Each loop stops before its last corner, which the next side pushes first, so no corner
      // appears twice. With a split of 4 and no cell-by-cell neighbours the rim has 4 corners;
      // each such neighbour adds 3 more.
      for (int z = z0; z < z1; z += west ? 1 : kSplit) rim.push_back(GroundVertex(x0, z));
      for (int x = x0; x < x1; x += north ? 1 : kSplit) rim.push_back(GroundVertex(x, z1));
      for (int z = z1; z > z0; z -= east ? 1 : kSplit) rim.push_back(GroundVertex(x1, z));
      for (int x = x1; x > x0; x -= south ? 1 : kSplit) rim.push_back(GroundVertex(x, z0));
      const std::uint16_t middle = GroundVertex(x0 + kSplit / 2, z0 + kSplit / 2);
      // The modulo joins the last rim corner to the first and closes the fan. A plain patch with a
      // split of 4 thus takes 4 triangles instead of the 32 its 16 cells would need.
      for (std::size_t i = 0; i < rim.size(); ++i) out.insert(out.end(), {middle, rim[i], rim[(i + 1) % rim.size()]});
    }
  return out;
}

// Marks the lawn cells that the rectangles hide. A false result means the lawn is turned or
// mirrored, so its cells do not line up with world x and z; covered is then left as it was.
bool CoveredGroundCells(const ShapeInstance& ground, const std::vector<GroundRect>& rects,
                        std::vector<std::uint8_t>& covered) {
  const float* m = ground.model;
  const float scale = std::max(std::fabs(m[0]), std::fabs(m[10]));
  if (!(m[0] > 0 && m[10] > 0) || !Near0(m[2], scale) || !Near0(m[8], scale)) return false;
  const float cellX = m[0] / kGroundCells, cellZ = m[10] / kGroundCells;
  const float x0 = m[12] - 0.5f * m[0], z0 = m[14] - 0.5f * m[10];
  // The grid is cleared even when there are no rectangles, so an uncovered lawn still gives a
  // full-sized grid of zeros and a true result.
  covered.assign(static_cast<std::size_t>(kGroundCells) * kGroundCells, 0);
  for (const GroundRect& r : rects) {
    // The cells wholly inside r: from the first whose near edge is inside to the last
    // whose far edge is.
    const int ax = std::max(0, static_cast<int>(std::ceil((r.x0 - x0) / cellX)));
    // With cells 0.5 wide starting at -10, a rectangle from -1.2 to 1.3 gives 17.6 rounded up to
    // 18 and 22.6 rounded down to 22: cells 18 to 21, spanning -1 to 1. Partly covered cells stay
    // drawn. Clamping makes the range empty for a rectangle off the lawn.
    const int bx = std::min(kGroundCells, static_cast<int>(std::floor((r.x1 - x0) / cellX)));
    const int az = std::max(0, static_cast<int>(std::ceil((r.z0 - z0) / cellZ)));
    const int bz = std::min(kGroundCells, static_cast<int>(std::floor((r.z1 - z0) / cellZ)));
    for (int z = az; z < bz; ++z)
      for (int x = ax; x < bx; ++x) covered[static_cast<std::size_t>(z) * kGroundCells + x] = 1;
  }
  return true;
}

// Returns the height by which the ground layer is sorted, or -1 for a shape that must be drawn
// with depth. Ground level is y = 0 here.
float GroundLayerTop(int mesh, const ShapeInstance& instance) {
  const float* m = instance.model;
  const float half = HalfHeight(mesh, m);
  const float top = m[13] + half, bottom = m[13] - half;
  // A shape just below the ground, say with its top at -0.001, is reported as 0, because Prepare
  // reads a negative value as a refusal.
  return bottom >= -kBelowGround && top <= kGroundLayerTop ? std::max(top, 0.0f) : -1.0f;
}

// Decides whether a see-through shape can be painted with the ground, before anything standing.
// One 0.04 thick and centred at 0.1 reaches from 0.08 to 0.12 and passes; one 0.06 thick fails at
// any height.
bool LiesOnTheGround(int mesh, const ShapeInstance& instance) {
  const float* m = instance.model;
  const float half = HalfHeight(mesh, m);
  return 2 * half <= kPadThickness && m[13] - half >= -kBelowGround && m[13] + half <= kPadTop;
}

// The GL context that made these objects must be current here.
WorldPass::~WorldPass() {
  for (auto* set : {&meshes_, &lowMeshes_})
    for (ShapeMesh& m : *set) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
    }
  // Only the vertex array and index buffer belong to the holed lawn. Its vertices are the ground
  // mesh's buffer, already deleted in the loop above.
  if (holedLawn_.vao) glDeleteVertexArrays(1, &holedLawn_.vao);
  if (holedLawn_.ebo) glDeleteBuffers(1, &holedLawn_.ebo);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  for (const Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
}

// Needs a current GL context. When a program fails to build it returns false before any buffer is
// made, and the destructor frees a first program that did build.
bool WorldPass::Init(std::string* error) {
  for (int flat = 0; flat < 2; ++flat) {
    // programs_[0] interpolates the colour and programs_[1] passes it flat; DrawPhase and
    // UseProgram rely on these positions.
    Program& p = programs_[flat];
    p.id = BuildProgram(WithColorQualifier(kVertex, flat).c_str(), WithColorQualifier(kFragment, flat).c_str(), error);
    if (!p.id) return false;
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.light = glGetUniformLocation(p.id, "uLightDir");
    p.shadow = glGetUniformLocation(p.id, "uShadow");
    p.dim = glGetUniformLocation(p.id, "uDim");
  }
  glGenBuffers(1, &instanceBuffer_);
  // The first kMeshCount rounds build the high-detail meshes, the second the low-detail ones.
  for (int i = 0; i < 2 * kMeshCount; ++i) {
    const int k = i % kMeshCount;
    const Detail detail = i < kMeshCount ? Detail::High : Detail::Low;
    const Mesh mesh = BuildMesh(k, detail);
    ShapeMesh& m = detail == Detail::High ? meshes_[k] : lowMeshes_[k];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    PointAtMeshVertices();
    glGenBuffers(1, &m.ebo);
    // The index buffer binding is stored in the bound vertex array, so drawing later needs only
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(mesh.indices.size());
    m.flat = OneColourFaces(k);
    // This rebinds GL_ARRAY_BUFFER, so it has to follow the vertex upload and pointers above.
    PointAtInstances(instanceBuffer_);
  }
  // The holed lawn reads the lawn's vertices through an index buffer of its own.
  glGenVertexArrays(1, &holedLawn_.vao);
  glBindVertexArray(holedLawn_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, meshes_[kGroundMesh].vbo);
  PointAtMeshVertices();
  glGenBuffers(1, &holedLawn_.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, holedLawn_.ebo);
  PointAtInstances(instanceBuffer_);
  glBindVertexArray(0);
  return true;
}

// Fills holedLawn_ with the given lawn minus the cells under floors resting on it. It succeeds
// even with no floors, and the lawn is then still drawn with the cheaper open patches. On false
// the caller draws the ordinary mesh.
bool WorldPass::HoleTheLawn(const Flat& lawn) {
  rects_.clear();
  for (const Flat& f : flats_) {
    GroundRect r;
    // Only shapes from flats_ count, and a footprint needs a top above the lawn's. Such floors are
    // painted after the lawn, so they fill the gaps left for them.
    if (&f != &lawn && RestingFootprint(f.mesh, *f.instance, lawn.top, &r)) rects_.push_back(r);
  }
  if (!CoveredGroundCells(*lawn.instance, rects_, covered_)) return false;
  // The indices are rebuilt and uploaded only when the covered cells change; otherwise the buffer
  // and cellsLeftOut_ from the earlier frame still hold.
  if (covered_ != coveredDrawn_) {
    coveredDrawn_ = covered_;
    cellsLeftOut_ = 0;
    holedIndices_ = LawnIndices(covered_, &cellsLeftOut_);
    // Binding the vertex array also binds its index buffer, which the upload below writes to.
    glBindVertexArray(holedLawn_.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(holedIndices_.size() * sizeof(std::uint16_t)),
                 holedIndices_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    holedLawn_.indexCount = static_cast<int>(holedIndices_.size());
  }
  return true;
}

// Draws count instances starting at index first of the whole buffer. A ShapeInstance must begin
// with the 16 floats of its matrix followed by 4 of colour, read as five vec4s 16 bytes apart.
void WorldPass::DrawKind(const ShapeMesh& m, std::size_t first, std::size_t count) {
  if (count == 0) return;
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // OpenGL 3.3 has no base instance for draws, so the attribute pointers are moved to the run's
  // first instance instead.
  const std::uintptr_t base = first * sizeof(ShapeInstance);
  for (int a = 0; a < 5; ++a)
    glVertexAttribPointer(static_cast<GLuint>(2 + a), 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                          reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(a) * 16));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
  // A mesh of 36 indices drawn 5 times adds 12 * 5 = 60.
  triangles_ += m.indexCount / 3 * static_cast<int>(count);
}

// Stages an instance and extends the last run if it uses the same mesh. Order is kept, as the
// ground layer depends on it: meshes A, A, B, A make three runs, not two. Runs hold mesh pointers,
// so the meshes must stay in place until drawn.
void WorldPass::Add(Phase phase, const ShapeMesh& mesh, const ShapeInstance& instance) {
  std::vector<Run>& runs = runs_[phase];
  std::vector<ShapeInstance>& staged = staged_[phase];
  if (runs.empty() || runs.back().mesh != &mesh) runs.push_back({&mesh, staged.size(), 0});
  ++runs.back().count;
  staged.push_back(instance);
}

// Sorts, stages and uploads a whole frame, and must run before its two draw methods. The entries
// in flats_ point into frame and are used only during this call.
void WorldPass::Prepare(const FrameData& frame, const Mat4& viewProjection, float dim) {
  drawCalls_ = 0;
  triangles_ = 0;
  groundLayer_ = 0;
  flatShaded_ = 0;
  for (int p = 0; p < kPhaseCount; ++p) {
    runs_[p].clear();
    staged_[p].clear();
  }
  flats_.clear();
  std::uint32_t order = 0;
  for (int k : kOrder) {
    const std::vector<ShapeInstance>& list = frame.opaque[k];
    // The first opaqueDetailed[k] instances of a list get the high-detail mesh and the rest the
    // low one; the min keeps the split within the list.
    const std::size_t detailed = std::min(list.size(), frame.opaqueDetailed[k]);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool low = i >= detailed;
      const float top = plain_ ? -1.0f : GroundLayerTop(k, list[i]);
      if (top >= 0) {
        flats_.push_back({top, k, low, order++, &list[i]});
        continue;
      }
      Add(kStandingPhase, low ? lowMeshes_[k] : meshes_[k], list[i]);
    }
  }
  // Lowest first, so each layer is painted over the ones under it.
  std::sort(flats_.begin(), flats_.end(),
            [](const Flat& a, const Flat& b) { return a.top != b.top ? a.top < b.top : a.order < b.order; });
  // The lowest lawn is drawn without the cells the floors on it cover.
  const Flat* lawn = nullptr;
  for (const Flat& f : flats_)
    if (f.mesh == kGroundMesh) {
      // This points into flats_, which must not grow or be sorted again while it is in use.
      lawn = &f;
      break;
    }
  const bool holed = lawn && HoleTheLawn(*lawn);
  if (!holed) cellsLeftOut_ = 0;
  // Forgetting the last cover makes the next holed frame rebuild. Without this, an identical cover
  // would skip the recount and leave cellsLeftOut_ at the 0 just set.
  if (!holed) coveredDrawn_.clear();
  for (const Flat& f : flats_) {
    const ShapeMesh& mesh = holed && &f == lawn ? holedLawn_ : f.low ? lowMeshes_[f.mesh] : meshes_[f.mesh];
    Add(kGroundPhase, mesh, *f.instance);
  }
  groundLayer_ = static_cast<int>(flats_.size());
  for (const ShapeInstance& s : frame.shadows) Add(kShadowPhase, meshes_[kShadowMesh], s);
  for (int k : kOrder)
    for (const ShapeInstance& s : frame.transparent[k])
      Add(!plain_ && LiesOnTheGround(k, s) ? kPadPhase : kSeeThroughPhase, meshes_[k], s);

  // One buffer per frame, the phases one after another.
  std::size_t total = 0;
  for (const auto& staged : staged_) total += staged.size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Growing by half again avoids frequent increases: a frame of 100 instances reserves 150. The
  // capacity never shrinks.
  if (total > capacity_) capacity_ = total + total / 2;
  // Fresh storage each frame, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ShapeInstance)), nullptr, GL_STREAM_DRAW);
  std::size_t at = 0;
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!staged_[p].empty())
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(ShapeInstance)),
                      static_cast<GLsizeiptr>(staged_[p].size() * sizeof(ShapeInstance)), staged_[p].data());
    // Runs were numbered within their own phase and now become positions in the shared buffer. If
    // the phases before hold 10 and 4 instances, a run starting at 2 moves to 16.
    for (Run& r : runs_[p]) r.first += at;
    at += staged_[p].size();
  }

  const engine::Vec3 light = engine::Vec3{0.45f, -1.0f, 0.5f}.Normalized();
  // Uniforms belong to a program, so both need the frame's values.
  for (const Program& p : programs_) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.m);
    glUniform3f(p.light, light.x, light.y, light.z);
    glUniform1i(p.shadow, 0);
    glUniform1f(p.dim, dim);
  }
  // The loop bound programs without going through Use, so the remembered one is dropped.
  current_ = nullptr;
}

// Draws a phase's runs in the order they were added. UseProgram must be called first, as it sets
// the culling and the shadow switch.
void WorldPass::DrawPhase(Phase phase) {
  for (const Run& r : runs_[phase]) {
    // The shadow discs keep the interpolating program their pass chose.
    if (phase != kShadowPhase) {
      // Counted while drawing, so flatShaded_, like drawCalls_ and triangles_, is complete only
      // after both draw methods have run.
      const bool flat = flatFaces_ && r.mesh->flat;
      Use(programs_[flat ? 1 : 0]);
      if (flat) flatShaded_ += static_cast<int>(r.count);
    }
    DrawKind(*r.mesh, r.first, r.count);
  }
}

void WorldPass::Use(const Program& program) {
  if (current_ == &program) return;
  glUseProgram(program.id);
  current_ = &program;
}

void WorldPass::UseProgram(bool shadow) {
  // Always bound anew: the interface's pass uses programs of its own between the layers.
  glUseProgram(programs_[0].id);
  current_ = &programs_[0];
  // Only the interpolating program ever has its shadow switch turned on; the flat one keeps the 0
  // from Prepare.
  glUniform1i(programs_[0].shadow, shadow ? 1 : 0);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise in engine space; the view's z flip mirrors that.
  glFrontFace(GL_CW);
}

void WorldPass::DrawGround() {
  if (plain_) return;
  UseProgram(false);
  // Turning the depth test off also stops depth writes, so paint order alone decides what shows
  // and the ground never hides a standing shape drawn later.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  DrawPhase(kGroundPhase);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!runs_[kShadowPhase].empty()) {
    UseProgram(true);
    DrawPhase(kShadowPhase);
    // The switch must go back to 0, or pads drawn by the same program would be coloured as shadow
    // discs.
    UseProgram(false);
  }
  DrawPhase(kPadPhase);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void WorldPass::DrawStanding() {
  UseProgram(false);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawPhase(kStandingPhase);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through shapes are still hidden by solid ones but write no depth, so they do not hide each
  // other. They are blended in staged order, not sorted by distance.
  glDepthMask(GL_FALSE);
  if (plain_ && !runs_[kShadowPhase].empty()) {
    UseProgram(true);
    DrawPhase(kShadowPhase);
    UseProgram(false);
  }
  DrawPhase(kSeeThroughPhase);
  // Clearing the depth buffer obeys this mask, so leaving it off would make a later clear do
  // nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace render
