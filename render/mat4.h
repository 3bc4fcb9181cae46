// A small column-major 4x4 matrix for the front end: object poses, the camera's
// view and projection. Engine space is left-handed (z forward); ViewFromCamera()
// flips z so the result feeds OpenGL's right-handed clip space.
#pragma once

#include "engine/math.h"

namespace render {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

  static Mat4 Identity() { return {}; }
  // Translation * rotation * scale, the pose of a transform.
  static Mat4 TRS(const engine::Vec3& t, const engine::Quat& r, const engine::Vec3& s);
  static Mat4 Translation(const engine::Vec3& t);
  static Mat4 Scale(const engine::Vec3& s);
  // OpenGL perspective (right-handed eye space, depth -1..1); fovY in degrees.
  static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 Ortho(float left, float right, float bottom, float top);
  // Eye-space matrix for a camera at `position` with `rotation` (engine space).
  static Mat4 ViewFromCamera(const engine::Vec3& position, const engine::Quat& rotation);

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(const Vec4& v) const;
  engine::Vec3 TransformPoint(const engine::Vec3& p) const;
  engine::Vec3 TransformVector(const engine::Vec3& v) const;
  engine::Vec3 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
};

}  // namespace render
