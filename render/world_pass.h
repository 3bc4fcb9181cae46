// The 3D pass: the shape and kit meshes uploaded once, every instance drawn instanced by
// mesh under a warm sun and a cool sky; opaque first (the ground last, so depth rejects
// it behind objects), then the soft shadows darkening the ground, then see-through
// shapes blended. Used by the Renderer.
#pragma once

#include <array>
#include <string>

#include "render/frame_data.h"
#include "render/mat4.h"

namespace render {

class WorldPass {
 public:
  WorldPass() = default;
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  bool Init(std::string* error);
  // dim darkens every colour (an open panel's dimming layer).
  void Draw(const FrameData& frame, const Mat4& viewProjection, float dim = 1.0f);
  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }

 private:
  struct ShapeMesh {
    unsigned int vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  void DrawKind(const ShapeMesh& mesh, std::size_t firstInstance, std::size_t count);

  std::array<ShapeMesh, kMeshCount> meshes_{}, lowMeshes_{};
  unsigned int program_ = 0, instanceBuffer_ = 0;
  int viewProjLoc_ = -1, lightLoc_ = -1, shadowLoc_ = -1, dimLoc_ = -1;
  std::size_t capacity_ = 0;  // instances the buffer holds
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace render
