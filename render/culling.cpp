/*
 * Removes shape instances that lie wholly outside the camera's view and sorts the remaining opaque
 * ones by size on screen. CullFrame runs CullInstances over each mesh's opaque and transparent
 * lists and over the shadows. Each instance is tested as a sphere around its model matrix's
 * translation.
 */
#include "render/culling.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

struct Plane {
  float a, b, c, d;
};

// The six clip planes of a view-projection matrix, normalized (Gribb & Hartmann).
void FrustumPlanes(const Mat4& m, Plane out[6]) {
  // The matrix is stored column by column, so a row's elements lie four apart.
  auto row = [&m](int r, int c) { return m.m[c * 4 + r]; };
  for (int i = 0; i < 6; ++i) {
    const int axis = i / 2;
    const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    Plane p{row(3, 0) + sign * row(axis, 0), row(3, 1) + sign * row(axis, 1), row(3, 2) + sign * row(axis, 2),
            row(3, 3) + sign * row(axis, 3)};
    const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    // Unit normals make the plane equation a true distance, which can then be compared with a
    // radius.
    if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
    out[i] = p;
  }
}

// Every shape fits the unit box, so half the box diagonal bounds it.
float BoundingRadius(const float* m) {
  const float sx = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
  const float sy = m[4] * m[4] + m[5] * m[5] + m[6] * m[6];
  const float sz = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
  // An unscaled shape gives 0.5 * sqrt(3), about 0.87.
  return 0.5f * std::sqrt(sx + sy + sz);
}

}  // namespace

std::size_t CullInstances(std::vector<ShapeInstance>& instances, const CullView& view, std::size_t* detailed) {
  Plane planes[6];
  FrustumPlanes(view.viewProjection, planes);
  const std::size_t before = instances.size();
  std::erase_if(instances, [&planes](const ShapeInstance& s) {
    const float* m = s.model;
    const float radius = BoundingRadius(m);
    for (const Plane& p : planes)
      if (p.a * m[12] + p.b * m[13] + p.c * m[14] + p.d < -radius) return true;
    return false;
  });
  std::size_t full = instances.size();
  if (view.pixelsAtUnitDepth > 0) {
    const Mat4& vp = view.viewProjection;
    // Clip w is the depth in front of the camera.
    auto large = [&](const ShapeInstance& s) {
      const float* m = s.model;
      const float w = vp.m[3] * m[12] + vp.m[7] * m[13] + vp.m[11] * m[14] + vp.m[15];
      // Multiplying by w avoids a division: radius 0.5 at 800 pixels per unit depth passes a
      // 10-pixel limit up to w = 40. Shapes at or behind the camera plane count as large.
      return w <= 1e-3f || BoundingRadius(m) * view.pixelsAtUnitDepth >= view.detailPixels * w;
    };
    full = static_cast<std::size_t>(std::partition(instances.begin(), instances.end(), large) - instances.begin());
  }
  if (detailed) *detailed = full;
  return before - instances.size();
}

std::size_t CullFrame(FrameData& frame, const CullView& view) {
  std::size_t removed = 0;
  CullView full = view;
  // Zero skips the partition, which may reorder a list, so transparent and shadow instances keep
  // their relative order.
  full.pixelsAtUnitDepth = 0;
  for (int k = 0; k < kMeshCount; ++k) {
    removed += CullInstances(frame.opaque[k], view, &frame.opaqueDetailed[k]);
    removed += CullInstances(frame.transparent[k], full, nullptr);
  }
  removed += CullInstances(frame.shadows, full, nullptr);
  return removed;
}

}  // namespace render
