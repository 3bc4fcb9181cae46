/*
 * Turns a touch on a pad into a call on the area above it and scales the pad between two sizes
 * worked out once on waking. Touches are dropped until the area is built, except for the recycle
 * can.
 */
#include "areas/area_ground.h"

#include <cmath>

#include "areas/area.h"
#include "core/common_unit.h"
#include "engine/scene.h"

namespace {
constexpr float kStandOnGrowth = 0.4f;  // world units wider and deeper while stood on

// Local scale that adds the growth in world units: size 1.6 at scale 2 gives 2.0 * 2 / 1.6 = 2.5.
// A flat size keeps its scale, which avoids dividing by zero.
float Enlarged(float size, float scale) { return size > 1e-6f ? (size + kStandOnGrowth) * scale / size : scale; }
}  // namespace

void AreaGround::Awake() {
  area = gameObject()->GetComponentInParent<Area>();
  if (!meshRenderer) meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
  const engine::Vec3 rest = transform()->localScale();
  scaleX = rest.x;
  scaleY = rest.y;
  scaleZ = rest.z;
  newScaleX = scaleX;
  newScaleZ = scaleZ;
  // Only pads on the pad layer grow; elsewhere the pad keeps its resting scale.
  if (gameObject()->layer != kPadLayer || !meshRenderer) return;
  const engine::Vec3 world = transform()->LossyScale();
  // A mirrored object has a negative scale, but the size must be positive.
  sizeX = std::fabs(meshRenderer->size.x * world.x);
  sizeZ = std::fabs(meshRenderer->size.z * world.z);
  newScaleX = Enlarged(sizeX, scaleX);
  newScaleZ = Enlarged(sizeZ, scaleZ);
}

bool AreaGround::Accepts() const {
  if (!area) return false;
  return area->areaType == AreaType::RecycleCan || area->areaData.areaState == AreaState::Build;
}

void AreaGround::Enter(Character* character) {
  if (!Accepts()) return;
  area->Enter(areaGroundNum, character);
  if (meshRenderer && meshRenderer->enabled()) {
    scaleTween_.Kill();
    // The target is a fixed scale, so stepping on and off quickly does not add up.
    scaleTween_ = scene()->tweens.Scale(transform(), engine::Vec3{newScaleX, scaleY, newScaleZ}, CommonUnit::UIAniDur);
  }
}

void AreaGround::Exit(Character* character) {
  if (!Accepts()) return;
  area->Exit(areaGroundNum, character);
  if (meshRenderer && meshRenderer->enabled()) {
    scaleTween_.Kill();
    scaleTween_ = scene()->tweens.Scale(transform(), engine::Vec3{scaleX, scaleY, scaleZ}, CommonUnit::UIAniDur);
  }
}
