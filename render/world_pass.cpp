#include "render/world_pass.h"

#include <algorithm>
#include <cstdint>

#include "render/gl.h"
#include "render/gl_program.h"

namespace render {

namespace {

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
out vec4 vColor;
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
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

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

}  // namespace

WorldPass::~WorldPass() {
  for (auto* set : {&meshes_, &lowMeshes_})
    for (ShapeMesh& m : *set) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
    }
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (program_) glDeleteProgram(program_);
}

bool WorldPass::Init(std::string* error) {
  program_ = BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  viewProjLoc_ = glGetUniformLocation(program_, "uViewProj");
  lightLoc_ = glGetUniformLocation(program_, "uLightDir");
  shadowLoc_ = glGetUniformLocation(program_, "uShadow");
  dimLoc_ = glGetUniformLocation(program_, "uDim");
  glGenBuffers(1, &instanceBuffer_);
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
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, shade)));
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int a = 2; a <= 6; ++a) {
      glEnableVertexAttribArray(static_cast<GLuint>(a));
      glVertexAttribDivisor(static_cast<GLuint>(a), 1);
    }
  }
  glBindVertexArray(0);
  return true;
}

void WorldPass::DrawKind(const ShapeMesh& m, std::size_t first, std::size_t count) {
  if (count == 0) return;
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::uintptr_t base = first * sizeof(ShapeInstance);
  for (int a = 0; a < 5; ++a)
    glVertexAttribPointer(static_cast<GLuint>(2 + a), 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                          reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(a) * 16));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
  triangles_ += m.indexCount / 3 * static_cast<int>(count);
}

void WorldPass::Draw(const FrameData& frame, const Mat4& viewProjection, float dim) {
  drawCalls_ = 0;
  triangles_ = 0;
  const std::size_t total = frame.ShapeCount();
  if (total == 0) return;
  // One buffer per frame: opaque meshes in draw order, the shadows, then the see-through ones.
  std::size_t firstOpaque[kMeshCount], firstTransparent[kMeshCount];
  std::size_t at = 0;
  for (int k : kOrder) {
    firstOpaque[k] = at;
    at += frame.opaque[k].size();
  }
  const std::size_t firstShadow = at;
  at += frame.shadows.size();
  for (int k : kOrder) {
    firstTransparent[k] = at;
    at += frame.transparent[k].size();
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (total > capacity_) capacity_ = total + total / 2;
  // Fresh storage each frame, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ShapeInstance)), nullptr, GL_STREAM_DRAW);
  auto upload = [](std::size_t first, const std::vector<ShapeInstance>& list) {
    if (list.empty()) return;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(ShapeInstance)),
                    static_cast<GLsizeiptr>(list.size() * sizeof(ShapeInstance)), list.data());
  };
  for (int i = 0; i < kMeshCount; ++i) {
    upload(firstOpaque[i], frame.opaque[i]);
    upload(firstTransparent[i], frame.transparent[i]);
  }
  upload(firstShadow, frame.shadows);

  glUseProgram(program_);
  glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, viewProjection.m);
  const engine::Vec3 light = engine::Vec3{0.45f, -1.0f, 0.5f}.Normalized();
  glUniform3f(lightLoc_, light.x, light.y, light.z);
  glUniform1i(shadowLoc_, 0);
  glUniform1f(dimLoc_, dim);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise in engine space; the view's z flip mirrors that.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  for (int i : kOrder) {
    const std::size_t n = frame.opaque[i].size(), detailed = std::min(n, frame.opaqueDetailed[i]);
    DrawKind(meshes_[i], firstOpaque[i], detailed);
    DrawKind(lowMeshes_[i], firstOpaque[i] + detailed, n - detailed);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!frame.shadows.empty()) {
    glUniform1i(shadowLoc_, 1);
    DrawKind(meshes_[kShadowMesh], firstShadow, frame.shadows.size());
    glUniform1i(shadowLoc_, 0);
  }
  for (int i : kOrder) DrawKind(meshes_[i], firstTransparent[i], frame.transparent[i].size());
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace render
