#include "engine/math.h"

#include <algorithm>

namespace engine {

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
  Vec3 a = axis.Normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::Euler(const Vec3& d) {
  // A turn of exactly +0 degrees is the identity, bit for bit, without its sine and
  // cosine (interface swings turn about one axis every frame).
  auto turn = [](float degrees, const Vec3& axis) {
    return Same(degrees, 0.0f) ? Identity() : AngleAxis(degrees, axis);
  };
  Quat qx = turn(d.x, Vec3::Right());
  Quat qy = turn(d.y, Vec3::Up());
  Quat qz = turn(d.z, Vec3::Forward());
  return (qy * qx * qz).Normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-10f) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r.SqrLength() < 1e-10f) {
    // Looking straight along the up axis: pick any right vector.
    r = Vec3::Cross(Vec3::Forward(), f).Normalized();
    if (r.SqrLength() < 1e-10f) r = Vec3::Right();
  }
  Vec3 u = Vec3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b0, float t) {
  t = Clamp01(t);
  Quat b = b0;
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(std::min(d, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz, so m12 = -sin x, (m02, m22) = cos x (sin y, cos y)
  // and (m10, m11) = cos x (sin z, cos z).
  Quat q = Normalized();
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float m02 = 2.0f * (q.x * q.z + q.w * q.y), m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float m10 = 2.0f * (q.x * q.y + q.w * q.z), m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float cosX = std::sqrt(m10 * m10 + m11 * m11);
  // atan2 keeps x exact near +-90 degrees, where asin loses precision.
  float ex = std::atan2(-m12, cosX) * kRad2Deg;
  float ey, ez;
  if (cosX > 1e-4f) {
    ey = std::atan2(m02, m22) * kRad2Deg;
    ez = std::atan2(m10, m11) * kRad2Deg;
  } else {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z), m20 = 2.0f * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-m20, m00) * kRad2Deg;
    ez = 0;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace engine
