#include "render/meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

namespace {

using engine::kPi;

struct Builder {
  Mesh mesh;
  std::uint16_t Add(float x, float y, float z, float nx, float ny, float nz, float shade = 1) {
    const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (l > 1e-6f) nx /= l, ny /= l, nz /= l;
    mesh.vertices.push_back({x, y, z, nx, ny, nz, shade});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
  }
  void Tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

Mesh Box() {
  Builder b;
  // One face per axis direction; corners listed counter-clockwise seen from outside.
  struct Face {
    float n[3], u[3], v[3];
  };
  const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    std::uint16_t idx[4];
    const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
      float p[3];
      for (int k = 0; k < 3; ++k) p[k] = 0.5f * (f.n[k] + cu[i] * f.u[k] + cv[i] * f.v[k]);
      idx[i] = b.Add(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
    }
    b.Quad(idx[0], idx[1], idx[2], idx[3]);
  }
  return b.mesh;
}

// A solid of revolution around y: profile points (radius, height) from bottom to top,
// with the outward normal of each point given in the same (radial, up) plane.
struct ProfilePoint {
  float r, y, nr, ny;
};

void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  const std::uint16_t base = static_cast<std::uint16_t>(b.mesh.vertices.size());
  const int ring = segments + 1;
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      b.Add(p.r * c, p.y, p.r * sn, p.nr * c, p.ny, p.nr * sn);
    }
  for (std::size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(base + i * ring + s);
      const auto up = static_cast<std::uint16_t>(a + ring);
      // Counter-clockwise seen from outside: angle grows from +x towards +z.
      b.Quad(a, up, static_cast<std::uint16_t>(up + 1), static_cast<std::uint16_t>(a + 1));
    }
}

void Disc(Builder& b, float y, float r, bool up, int segments) {
  const float ny = up ? 1.0f : -1.0f;
  const std::uint16_t centre = b.Add(0, y, 0, 0, ny, 0);
  const std::uint16_t first = static_cast<std::uint16_t>(b.mesh.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.Add(r * std::cos(a), y, r * std::sin(a), 0, ny, 0);
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<std::uint16_t>(first + s), c = static_cast<std::uint16_t>(first + s + 1);
    if (up)
      b.Tri(centre, c, a);
    else
      b.Tri(centre, a, c);
  }
}

// Few segments: llvmpipe shades vertices on one thread and sets up every triangle, and
// the look is low-poly anyway.
int Segments(Detail d) { return d == Detail::High ? 10 : 6; }

Mesh Cylinder(Detail d) {
  Builder b;
  Revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, Segments(d));
  Disc(b, 0.5f, 0.5f, true, Segments(d));
  Disc(b, -0.5f, 0.5f, false, Segments(d));
  return b.mesh;
}

Mesh Cone(Detail d) {
  Builder b;
  // Side normals lean up by the slope (radius 0.5 over height 1).
  Revolve(b, {{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}}, Segments(d));
  Disc(b, -0.5f, 0.5f, false, Segments(d));
  return b.mesh;
}

// Sphere-like profile: quarter circles at the ends joined by a straight side.
std::vector<ProfilePoint> RoundedProfile(float radius, float halfStraight, float yScale, int steps) {
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= steps; ++i) {  // bottom cap, from the pole up to the equator
    const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(steps);
    p.push_back({radius * std::cos(a), (radius * std::sin(a) - halfStraight) * yScale, std::cos(a), std::sin(a)});
  }
  // Top cap, from the equator up to the pole; a sphere shares the equator ring.
  for (int i = halfStraight > 0 ? 0 : 1; i <= steps; ++i) {
    const float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(steps);
    p.push_back({radius * std::cos(a), (radius * std::sin(a) + halfStraight) * yScale, std::cos(a), std::sin(a)});
  }
  return p;
}

Mesh Sphere(Detail d) {
  Builder b;
  Revolve(b, RoundedProfile(0.5f, 0.0f, 1.0f, d == Detail::High ? 3 : 2), Segments(d));
  return b.mesh;
}

Mesh Capsule(Detail d) {
  Builder b;
  // Built as a 1:2 capsule (radius 0.5, height 2) and squeezed into height 1.
  Revolve(b, RoundedProfile(0.5f, 0.5f, 0.5f, d == Detail::High ? 3 : 1), Segments(d));
  return b.mesh;
}

Mesh Plane() {
  Builder b;
  const auto a = b.Add(-0.5f, 0, -0.5f, 0, 1, 0), c = b.Add(0.5f, 0, -0.5f, 0, 1, 0), d = b.Add(0.5f, 0, 0.5f, 0, 1, 0),
             e = b.Add(-0.5f, 0, 0.5f, 0, 1, 0);
  b.Quad(a, e, d, c);
  return b.mesh;
}

// Dark in the middle, a soft falloff to a clear rim (the shade is the shadow's alpha).
// Few triangles: there is one under every standing thing.
Mesh ShadowDisc() {
  Builder b;
  constexpr int kSegments = 8;
  const float ring[3][2] = {{0.0f, 1.0f}, {0.28f, 0.8f}, {0.5f, 0.0f}};  // radius, shade
  b.Add(0, 0, 0, 0, 1, 0, ring[0][1]);
  for (int r = 1; r < 3; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / kSegments;
      b.Add(ring[r][0] * std::cos(a), 0, ring[r][0] * std::sin(a), 0, 1, 0, ring[r][1]);
    }
  auto at = [](int r, int s) {
    return static_cast<std::uint16_t>(r == 0 ? 0 : 1 + (r - 1) * kSegments + s % kSegments);
  };
  for (int s = 0; s < kSegments; ++s) {
    b.Tri(at(0, 0), at(1, s + 1), at(1, s));
    b.Quad(at(1, s), at(1, s + 1), at(2, s + 1), at(2, s));
  }
  return b.mesh;
}

// A small integer hash to a shade in [0, 1).
float HashShade(int x, int z) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 65536.0f;
}

// The ground: a grid whose corners are shaded lighter and darker in soft patches, so a
// wide lawn reads as grass rather than paint. The patches are laid on a coarse grid of
// kGroundShadeCells a side; the mesh is kGroundCells fine cells a side, each coarse cell
// cut into equal squares split along the same diagonal and shaded as the coarse triangle
// under them, so it draws the coarse picture, and the world pass can leave out the
// cells a floor covers (cell (x, z) is indices [6 (z kGroundCells + x), +6)).
Mesh GroundGrid() {
  Builder b;
  constexpr int kSplit = kGroundCells / kGroundShadeCells;
  auto corner = [](int x, int z) { return 0.86f + 0.24f * (0.4f * HashShade(x / 2, z / 2) + 0.6f * HashShade(x, z)); };
  for (int z = 0; z <= kGroundCells; ++z)
    for (int x = 0; x <= kGroundCells; ++x) {
      const int cx = std::min(x / kSplit, kGroundShadeCells - 1), cz = std::min(z / kSplit, kGroundShadeCells - 1);
      const float u = static_cast<float>(x - cx * kSplit) / kSplit, v = static_cast<float>(z - cz * kSplit) / kSplit;
      // The coarse quad (a, b, c, d) is the triangles (a, b, c) where v >= u and (a, c, d) where u >= v.
      const float a = corner(cx, cz), bb = corner(cx, cz + 1), c = corner(cx + 1, cz + 1), d = corner(cx + 1, cz);
      const float shade = v >= u ? a + (c - bb) * u + (bb - a) * v : a + (d - a) * u + (c - d) * v;
      b.Add(static_cast<float>(x) / kGroundCells - 0.5f, 0, static_cast<float>(z) / kGroundCells - 0.5f, 0, 1, 0,
            shade);
    }
  for (int z = 0; z < kGroundCells; ++z)
    for (int x = 0; x < kGroundCells; ++x)
      b.Quad(GroundVertex(x, z), GroundVertex(x, z + 1), GroundVertex(x + 1, z + 1), GroundVertex(x + 1, z));
  return b.mesh;
}

// A flat star of ten petals, as thick as the unit box, with a slightly raised middle.
Mesh Petals() {
  Builder b;
  constexpr int kPetals = 10;
  const std::uint16_t top = b.Add(0, 0.5f, 0, 0, 1, 0), bottom = b.Add(0, -0.5f, 0, 0, -1, 0);
  const std::uint16_t first = static_cast<std::uint16_t>(b.mesh.vertices.size());
  for (int i = 0; i < 2 * kPetals; ++i) {
    const float a = kPi * static_cast<float>(i) / kPetals;
    const float r = i % 2 == 0 ? 0.5f : 0.26f;
    b.Add(r * std::cos(a), 0, r * std::sin(a), std::cos(a), 0.3f, std::sin(a), i % 2 == 0 ? 1.0f : 0.85f);
  }
  for (int i = 0; i < 2 * kPetals; ++i) {
    const auto a = static_cast<std::uint16_t>(first + i),
               c = static_cast<std::uint16_t>(first + (i + 1) % (2 * kPetals));
    b.Tri(top, c, a);
    b.Tri(bottom, a, c);
  }
  return b.mesh;
}

}  // namespace

Mesh BuildMesh(int id, Detail detail) {
  switch (id) {
    case kShadowMesh:
      return ShadowDisc();
    case kGroundMesh:
      return GroundGrid();
    case kPetalsMesh:
      return Petals();
    default:
      return BuildShapeMesh(static_cast<engine::ShapeKind>(id < kShapeKindCount ? id : 0), detail);
  }
}

Mesh BuildShapeMesh(engine::ShapeKind kind, Detail detail) {
  switch (kind) {
    case engine::ShapeKind::Box:
      return Box();
    case engine::ShapeKind::Cylinder:
      return Cylinder(detail);
    case engine::ShapeKind::Sphere:
      return Sphere(detail);
    case engine::ShapeKind::Cone:
      return Cone(detail);
    case engine::ShapeKind::Plane:
      return Plane();
    case engine::ShapeKind::Capsule:
      return Capsule(detail);
  }
  return Box();
}

}  // namespace render
