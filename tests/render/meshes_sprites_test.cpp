// The shape meshes built in code.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <cmath>

#include "render/meshes.h"

namespace {

TEST(ShapeMeshes, FitTheUnitBoxAndFaceOutwards) {
  // Goes through the kinds twice, first in high detail and then in low, so both versions meet the
  // same rules.
  for (int i = 0; i < 2 * render::kShapeKindCount; ++i) {
    const int k = i % render::kShapeKindCount;
    const auto kind = static_cast<engine::ShapeKind>(k);
    const auto detail = i < render::kShapeKindCount ? render::Detail::High : render::Detail::Low;
    const render::Mesh m = render::BuildShapeMesh(kind, detail);
    ASSERT_FALSE(m.indices.empty()) << k;
    // Stops the test here because the winding loop below reads three indices at a time and would
    // run past the end.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const auto& v : m.vertices) {
      const float p[3] = {v.px, v.py, v.pz};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
      EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f) << k;
    }
    for (int a = 0; a < 3; ++a) {
      // A plane has no thickness along y, so only its x and z extents are checked; its normals and
      // winding still are.
      if (kind == engine::ShapeKind::Plane && a == 1) continue;
      // Inside the unit box and nearly filling it (round shapes are inscribed polygons).
      EXPECT_GE(lo[a], -0.5f - 1e-4f) << "kind " << k << " axis " << a;
      // The slack is for flat polygon sides: a hexagon's reach 0.433 from the centre and pass, a
      // pentagon's only 0.405.
      EXPECT_LE(lo[a], -0.42f) << "kind " << k << " axis " << a;
      EXPECT_LE(hi[a], 0.5f + 1e-4f) << "kind " << k << " axis " << a;
      EXPECT_GE(hi[a], 0.42f) << "kind " << k << " axis " << a;
    }
    // Counter-clockwise winding seen from outside: the face normal agrees with the vertex normals.
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& c = m.vertices[m.indices[i + 2]];
      const engine::Vec3 e1{b.px - a.px, b.py - a.py, b.pz - a.pz}, e2{c.px - a.px, c.py - a.py, c.pz - a.pz};
      const engine::Vec3 n = engine::Vec3::Cross(e1, e2);
      // A triangle with no area has a zero normal, and its dot product of 0 would fail the strict
      // check below.
      if (n.Length() < 1e-7f) continue;  // the pole of a sphere
      // The sum is not divided by three, since only the sign of the dot product counts.
      const engine::Vec3 avg{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
      EXPECT_GT(engine::Vec3::Dot(n, avg), 0.0f) << "kind " << k << " triangle " << i / 3;
    }
  }
}

TEST(ShapeMeshes, LowDetailHasFewerTriangles) {
  // Each triangle takes three indices, so index counts compare triangles: against 96 indices in
  // high detail, low detail must stay under 64.
  for (auto kind :
       {engine::ShapeKind::Cylinder, engine::ShapeKind::Sphere, engine::ShapeKind::Cone, engine::ShapeKind::Capsule})
    EXPECT_LT(render::BuildShapeMesh(kind, render::Detail::Low).indices.size(),
              render::BuildShapeMesh(kind, render::Detail::High).indices.size() * 2 / 3);
}

}  // namespace
#endif
