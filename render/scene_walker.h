// One depth-first walk of the scene per frame: composes world poses, skips inactive or
// faded-out subtrees, and gathers shapes (plain ones with their shadows, the kit's models
// for shapes that name one, sparkling particle bursts and trails, the pop and puff of a
// model being built, hearts over a happy face) and UI elements into FrameData. Used by the Renderer; needs no GL.
#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/animator.h"
#include "engine/scene.h"
#include "render/frame_data.h"
#include "render/kit.h"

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
    const engine::Animator* animator = nullptr;  // the nearest enabled animator above (a figure's, a machine's)
    float stride = 0;                            // a running figure's walking phase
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

  kit::Model ModelOf(const std::string& material);

  std::unordered_map<std::type_index, std::uint32_t> kinds_;
  std::unordered_map<std::string, kit::Model> models_;  // by material
  void GrowingModel(const engine::GameObject* obj, Context& ctx, FrameData& out);
  void AddHearts(const engine::GameObject* obj, const engine::Vec3& anchor, FrameData& out);

  std::unordered_map<std::uint64_t, Trail> trails_;      // by object id
  std::unordered_map<std::uint64_t, double> growStart_;  // a built model's first growing frame, by object id
  long long frame_ = 0;
  double now_ = 0;
  double gameTime_ = 0;
};

}  // namespace render
