/*
 * Builds column-major pose, view and projection matrices and applies them to points and vectors.
 * The builders start from the identity that a default Mat4 holds and write over what differs. A
 * product applies its right operand first, so a full chain reads projection * view * pose.
 */
#include "render/mat4.h"

#include <cmath>

namespace render {

using engine::Quat;
using engine::Vec3;

// Scale multiplies whole rotation columns, so it acts before the rotation. The quaternion must
// have unit length, since nothing here normalizes it.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
              wz = w * z;
  Mat4 r;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::Translation(const Vec3& t) { return TRS(t, Quat::Identity(), Vec3::One()); }
Mat4 Mat4::Scale(const Vec3& s) { return TRS(Vec3{}, Quat::Identity(), s); }

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovYDegrees * engine::kDeg2Rad * 0.5f);
  Mat4 r;
  r.m[0] = t / aspect;
  r.m[5] = t;
  r.m[10] = (f + n) / (n - f);
  r.m[11] = -1;
  r.m[14] = 2 * f * n / (n - f);
  // Clears the identity's 1 so that w becomes just -z. With n = 1 and f = 3, m[10] is -2 and m[14]
  // is -3: z = -1 gives depth -1, and z = -3 gives 3 / 3 = 1.
  r.m[15] = 0;
  return r;
}

Mat4 Mat4::Ortho(float l, float r, float b, float t) {
  Mat4 o;
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = -1;
  o.m[12] = -(r + l) / (r - l);
  o.m[13] = -(t + b) / (t - b);
  return o;
}

Mat4 Mat4::ViewFromCamera(const Vec3& p, const Quat& q) {
  // Inverse of the rigid camera pose, then z negated: the camera looks down +z in
  // engine space and down -z in OpenGL eye space.
  const Mat4 pose = TRS(Vec3{}, q, Vec3::One());
  Mat4 v;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) v.m[c * 4 + r] = pose.m[r * 4 + c];  // transpose
  const Vec3 t = v.TransformVector(p);
  v.m[12] = -t.x;
  v.m[13] = -t.y;
  v.m[14] = -t.z;
  // Runs after the translation is written, because m[14] must flip too: an unrotated camera at z =
  // 5 sees a point at z = 8 at eye z = -3.
  for (int c = 0; c < 4; ++c) v.m[c * 4 + 2] = -v.m[c * 4 + 2];
  return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Takes w as 1 and drops the resulting w, so a perspective projection needs the Vec4 product and a
// divide.
Vec3 Mat4::TransformPoint(const Vec3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformVector(const Vec3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace render
