// One depth-first walk of the scene per frame: composes world poses, skips inactive or
// faded-out subtrees, and gathers shapes (bobbing runners, particle bursts, trail dots)
// and UI elements into FrameData. Used by the Renderer; needs no GL.
#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene.h"
#include "render/frame_data.h"

namespace render {

class SceneWalker {
 public:
  void Collect(const engine::Scene& scene, FrameData& out);

  // Particles drawn per playing effect, and the longest remembered trail.
  static constexpr int kParticlesPerBurst = 14;
  static constexpr int kMaxTrailPoints = 24;

 private:
  enum Kinds : std::uint32_t {
    kMesh = 1,
    kCanvas = 2,
    kImage = 4,
    kText = 8,
    kSlider = 16,
    kFade = 32,
    kAnimator = 64,
    kParticles = 128,
    kTrail = 256,
    kCamera = 512,
    kRect = 1024,
  };
  struct TrailPoint {
    engine::Vec3 position;
    double time;
  };
  struct Trail {
    TrailPoint points[kMaxTrailPoints];
    int count = 0;
    long long seenFrame = 0;
  };
  // A world pose composed the way engine::Transform does (position through the
  // parent's rotation and per-axis scale; scales multiply per axis), so what is drawn
  // is where the game thinks things are.
  struct Pose {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale = engine::Vec3::One();
    Pose Child(const engine::Transform& t) const;
    Mat4 Matrix() const { return Mat4::TRS(position, rotation, scale); }
  };
  struct Context {
    Pose world;
    Pose canvasLocal;  // pose inside the current world-space canvas
    int canvas = -1;
    float alpha = 1;
    float sliderFill = -1;  // set for the children of a slider
  };

  std::uint32_t KindsOf(const engine::Component* c);
  void Visit(const engine::GameObject* obj, const Context& parent, FrameData& out);
  void AddParticles(const engine::ParticleEffect& p, const engine::Vec3& origin, FrameData& out);
  void AddTrail(const engine::TrailRenderer& t, const engine::Vec3& position, FrameData& out);

  std::unordered_map<std::type_index, std::uint32_t> kinds_;
  std::unordered_map<std::uint64_t, Trail> trails_;  // by object id
  long long frame_ = 0;
  double now_ = 0;
  double gameTime_ = 0;
};

}  // namespace render
