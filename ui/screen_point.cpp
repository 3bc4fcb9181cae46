/*
 * Turns a world point into camera space, then scales it by the view's half extents to reference
 * units. Callers should read the flags before the position, which stays unset when no active main
 * camera exists.
 */
#include "ui/screen_point.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/ui.h"

bool ScreenPoint::Inside(float margin) const {
  return found && ahead && at.x >= margin && at.x <= engine::kReferenceWidth - margin && at.y >= margin &&
         at.y <= engine::kReferenceHeight - margin;
}

ScreenPoint WorldToScreen(engine::Scene& scene, engine::Vec3 world) {
  ScreenPoint p;
  const engine::Camera* cam = nullptr;
  for (const engine::Camera* c : scene.FindObjectsOfType<engine::Camera>())
    if (c->isMain && c->isActiveAndEnabled()) {
      cam = c;
      break;
    }
  if (!cam) return p;
  const engine::Transform& t = cam->gameObject()->transform;
  return WorldToScreenFrom(t.Position(), t.Rotation(), cam->fieldOfView, world);
}

ScreenPoint WorldToScreenFrom(engine::Vec3 position, engine::Quat rotation, float fovY, engine::Vec3 world) {
  ScreenPoint p;
  p.found = true;
  const engine::Vec3 local = rotation.Inverse() * (world - position);
  const float halfHeight = std::tan(fovY * 0.5f * engine::kDeg2Rad);
  const float halfWidth = halfHeight * engine::kReferenceWidth / engine::kReferenceHeight;
  const float centreX = engine::kReferenceWidth * 0.5f, centreY = engine::kReferenceHeight * 0.5f;
  // This limit also keeps the divisions by local.z below away from zero.
  p.ahead = local.z > 0.1f;
  if (!p.ahead) {
    // Behind the camera: only its direction on the screen's plane means anything,
    // pushed far out so it reads as off screen.
    const float len = std::sqrt(local.x * local.x + local.y * local.y);
    const float k = len > 1e-4f ? 1e5f / len : 0.0f;
    // A point straight behind has no sideways direction, so it is sent straight down.
    p.at = {centreX + local.x * k, centreY + (len > 1e-4f ? local.y * k : -1e5f)};
    return p;
  }
  // At local.x = local.z * halfWidth the result is centreX + centreX, the right edge; at local.x =
  // 0 it is the centre.
  p.at = {centreX + centreX * local.x / (local.z * halfWidth), centreY + centreY * local.y / (local.z * halfHeight)};
  return p;
}
