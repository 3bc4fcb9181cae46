// What the front end draws for a scene object: a low-poly shape (mesh renderer),
// a trail behind a moving object, and a one-shot particle effect. The game only
// switches them on and off; the front end reads them.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {

enum class ShapeKind { Box, Cylinder, Sphere, Cone, Plane, Capsule };

class MeshRenderer : public Component {
 public:
  ShapeKind shape = ShapeKind::Box;
  Vec3 size = Vec3::One();  // local size of the shape before the object's scale
  Vec3 offset;              // local offset of the shape's centre
  Color color;
  std::string material;  // optional look name the front end may know ("grass", "wood", ...)
};

class TrailRenderer : public Component {
 public:
  Color color{1, 0.9f, 0.3f, 1};
  float time = 0.3f;  // seconds a point of the trail stays visible
};

class ParticleEffect : public Component {
 public:
  Color color{1, 1, 0.4f, 1};
  float duration = 1.0f;
  void Play();
  bool isPlaying() const;
  double playedAt() const { return playedAt_; }

 private:
  double playedAt_ = -1e9;
};

}  // namespace engine
