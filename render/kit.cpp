/*
 * Builds the game's models out of scaled primitive meshes, adding instances to the frame's lists.
 * ModelNamed turns a material name into a Model, and Draw sends a Subject to the function that
 * assembles it, mostly through Parts, which places pieces in the model's own space. Nothing is
 * remembered between calls: motion comes from the subject's time and stride, and variety from its
 * seed through Hash01, so the same subject looks the same each frame. Many models also add a soft
 * disc to the shadow list. Models differ in whether they follow the subject's size, offset and
 * colour, so check the function before relying on one of them.
 */
#include "render/kit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace render::kit {

namespace {

using engine::Color;
using engine::Quat;
using engine::ShapeKind;
using engine::Vec3;

// Mesh indices into FrameData::opaque, whose lists begin with the shape kinds.
constexpr int kBox = static_cast<int>(ShapeKind::Box);
constexpr int kCylinder = static_cast<int>(ShapeKind::Cylinder);
constexpr int kSphere = static_cast<int>(ShapeKind::Sphere);
constexpr int kCone = static_cast<int>(ShapeKind::Cone);
constexpr int kCapsule = static_cast<int>(ShapeKind::Capsule);

constexpr Color kSkin{0.98f, 0.8f, 0.65f, 1};
constexpr Color kEye{0.15f, 0.12f, 0.12f, 1};
// Shadows fall a little away from the sun, which shines from the back left.
constexpr float kShadowLeanX = 0.12f, kShadowLeanZ = 0.16f;
// One fixed world height for each disc, whatever the height of its object.
constexpr float kShadowY = 0.045f;  // above the floors and paths, below every pad

// A repeatable pseudo-random number for seed a, with b choosing the trait (hair, leaf shade, bee
// phase). Use a new b for a new trait, or it will move in step with the one that shares its
// number.
float Hash01(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
  // Callers picking from a table therefore multiply by slightly less than its length.
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Above 1 brightens, below 1 darkens. Channels stop at 1, so a nearly white colour hardly
// brightens: 0.98 * 1.03 gives 1. Alpha is kept.
Color Shade(const Color& c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// Places parts in one frame (a model's own space).
struct Parts {
  // Holds a reference to the frame, so a Parts must not outlive the call that made it.
  FrameData& out;
  Mat4 frame;
  // The part is scaled, turned and moved within the model, and only then carried into the world by
  // `frame`. It goes to the opaque list whatever the colour's alpha, and `mesh` is not range
  // checked.
  void Put(int mesh, Vec3 pos, Vec3 size, const Color& c, const Quat& rot = Quat::Identity()) const {
    AddInstance(out.opaque[mesh], frame * Mat4::TRS(pos, rot, size), c);
  }
  // A limb hanging from `pivot`, turned by `rot`, its centre `drop` below the pivot.
  void Limb(int mesh, Vec3 pivot, const Quat& rot, float drop, Vec3 size, const Color& c) const {
    // Read from the right: the mesh is sized and lowered first, and then turned about the pivot,
    // so the limb swings from its upper end instead of spinning round its own middle.
    AddInstance(out.opaque[mesh],
                frame * Mat4::TRS(pivot, rot, Vec3::One()) * Mat4::TRS({0, -drop, 0}, Quat::Identity(), size), c);
  }
};

// The translation sits in the fourth column of a column-major matrix.
Vec3 Origin(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }
// The world scale along one axis of the model, since a rotation leaves a column's length alone.
float AxisLength(const Mat4& m, int c) { return m.Column(c).Length(); }

// ---- figures ----

struct Role {
  // Draw fills this by position, so the order of the fields is part of its use: a flag inserted in
  // the middle would change the dress of other figures.
  Color trousers;
  bool cap = false, strawHat = false, apron = false, hair = false, mask = false, sack = false;
};

void Figure(const Role& role, const Subject& s, FrameData& out) {
  // The body capsule sits 0.55 of the figure's height up and is 0.9 of it tall.
  const float h = s.size.y / 0.9f;
  // Puts the frame's zero height at the feet: a straight leg has its centre at 0.44h - 0.2h =
  // 0.24h and is 0.46h long, so it ends at 0.01h.
  const Parts p{out, s.world * Mat4::Translation({0, -0.55f * h - s.offset.y, 0})};
  const Color shirt = s.color;
  // From -1 to 1 along the stride, and 0 when standing, which leaves the legs straight.
  const float swing = s.running ? std::sin(s.stride) : 0.0f;
  // Legs swing from the hips, arms from the shoulders the other way; a carrying figure
  // holds its arms out in front, under the stack.
  const float hipY = 0.44f * h, shoulderY = 0.94f * h;
  // side is -1 and then 1; multiplying by it mirrors positions and puts the two legs in opposite
  // phase.
  for (int side = -1; side <= 1; side += 2) {
    const float legAngle = 32.0f * swing * static_cast<float>(side);
    p.Limb(kCapsule, {0.12f * side, hipY, 0}, Quat::AngleAxis(legAngle, Vec3::Right()), 0.2f * h,
           {0.19f, 0.46f * h, 0.2f}, role.trousers);
    // The small tilt away from the body is applied first and the swing or lift after it. The swing
    // has the opposite sign to the leg on the same side.
    const Quat arm = s.carrying
                         ? Quat::AngleAxis(-80.0f, Vec3::Right()) * Quat::AngleAxis(-6.0f * side, Vec3::Forward())
                         : Quat::AngleAxis(-28.0f * swing * static_cast<float>(side), Vec3::Right()) *
                               Quat::AngleAxis(-8.0f * side, Vec3::Forward());
    p.Limb(kCapsule, {0.31f * side, shoulderY, 0}, arm, 0.17f * h, {0.15f, 0.4f * h, 0.15f}, shirt);
    // Same pivot and turn as the arm with a longer drop, so the hand stays at the arm's end in any
    // pose.
    p.Limb(kSphere, {0.31f * side, shoulderY, 0}, arm, 0.39f * h, {0.14f, 0.14f, 0.14f}, kSkin);
  }
  p.Put(kCapsule, {0, 0.74f * h, 0}, {0.52f, 0.62f * h, 0.4f}, shirt);
  const float headY = 1.2f * h;
  p.Put(kSphere, {0, headY, 0}, {0.44f, 0.44f, 0.44f}, kSkin);
  // The mask changes three things: white eyes, the dark band across them and the hood further
  // down.
  const Color eye = role.mask ? Color{1, 1, 1, 1} : kEye;
  if (role.mask) p.Put(kBox, {0, headY + 0.03f, 0.17f}, {0.46f, 0.11f, 0.12f}, {0.08f, 0.08f, 0.1f, 1});
  for (int side = -1; side <= 1; side += 2)
    p.Put(kBox, {0.09f * side, headY + 0.03f, 0.215f}, {0.06f, 0.08f, 0.03f}, eye);
  if (role.cap) {
    const Color red{0.95f, 0.3f, 0.25f, 1};
    // A little wider than the head (0.47 against 0.44), so that it covers the skin without sharing
    // its surface.
    p.Put(kSphere, {0, headY + 0.1f, -0.01f}, {0.47f, 0.32f, 0.47f}, red);
    p.Put(kBox, {0, headY + 0.07f, 0.24f}, {0.34f, 0.04f, 0.2f}, red);
  }
  if (role.strawHat) {
    const Color straw{0.93f, 0.8f, 0.45f, 1};
    p.Put(kCylinder, {0, headY + 0.14f, 0}, {0.78f, 0.04f, 0.78f}, straw);
    p.Put(kCylinder, {0, headY + 0.22f, 0}, {0.38f, 0.16f, 0.38f}, straw);
    p.Put(kCylinder, {0, headY + 0.17f, 0}, {0.39f, 0.05f, 0.39f}, {0.8f, 0.25f, 0.2f, 1});
  }
  if (role.hair) {
    static constexpr Color kHair[] = {{0.35f, 0.22f, 0.12f, 1},
                                      {0.12f, 0.1f, 0.1f, 1},
                                      {0.95f, 0.8f, 0.4f, 1},
                                      {0.75f, 0.35f, 0.15f, 1},
                                      {0.7f, 0.7f, 0.72f, 1}};
    // Times 4.99, not 5: a hash of exactly 1 then gives index 4, the last colour, instead of
    // running past the table.
    const Color hair = kHair[static_cast<int>(Hash01(s.seed, 3) * 4.99f)];
    p.Put(kSphere, {0, headY + 0.07f, -0.035f}, {0.47f, 0.36f, 0.47f}, hair);
    if (Hash01(s.seed, 4) < 0.4f) p.Put(kSphere, {0, headY + 0.05f, -0.24f}, {0.2f, 0.2f, 0.2f}, hair);  // a bun
  }
  if (role.apron) {
    p.Put(kBox, {0, 0.7f * h, 0.19f}, {0.4f, 0.44f * h, 0.05f}, {0.97f, 0.97f, 0.95f, 1});
    p.Put(kBox, {0, 0.98f * h, 0.21f}, {0.14f, 0.07f, 0.05f}, {0.9f, 0.2f, 0.25f, 1});  // a bow tie
  }
  if (role.mask) p.Put(kSphere, {0, headY + 0.1f, -0.01f}, {0.47f, 0.32f, 0.47f}, {0.15f, 0.15f, 0.18f, 1});
  if (role.sack) p.Put(kSphere, {0, 0.92f * h, -0.36f}, {0.5f, 0.55f, 0.36f}, {0.62f, 0.48f, 0.3f, 1});
  // Taken from the frame, so the shadow stays under the feet while the limbs move.
  const Vec3 at = Origin(p.frame);
  PutShadow(out, at.x, at.z, 0.8f, 0.8f);
}

// ---- goods: each fits the box its plain shape had, centred on the object ----

void Sunflower(const Parts& p) {
  // Petals on both faces, so a flower held on edge shows yellow from either side.
  const Color petal{1.0f, 0.82f, 0.1f, 1};
  p.Put(kPetalsMesh, {0, 0.005f, 0}, {0.52f, 0.05f, 0.52f}, petal);
  // The flipped copy is also turned by 18 degrees against the first, so the two faces do not
  // simply mirror each other.
  p.Put(kPetalsMesh, {0, -0.005f, 0}, {0.52f, 0.05f, 0.52f}, petal,
        Quat::AngleAxis(180, Vec3::Right()) * Quat::AngleAxis(18, Vec3::Up()));
  // At 0.09 thick it reaches past the petals, whose two layers end at 0.03 either way, so the
  // centre shows on both faces.
  p.Put(kCylinder, {0, 0, 0}, {0.24f, 0.09f, 0.24f}, {0.45f, 0.28f, 0.1f, 1});
}

void Corn(const Parts& p) {
  // One upright cob; the two husk leaves lean away from it at mirrored angles.
  p.Put(kCapsule, {0, 0.02f, 0}, {0.19f, 0.44f, 0.19f}, {1.0f, 0.86f, 0.25f, 1});
  for (int side = -1; side <= 1; side += 2)
    p.Put(kCapsule, {0.065f * side, -0.07f, 0.02f}, {0.1f, 0.36f, 0.06f}, {0.45f, 0.72f, 0.3f, 1},
          Quat::AngleAxis(14.0f * side, Vec3::Forward()));
}

void Honey(const Parts& p) {
  // Low enough for a stack of them in the hands (a place every 0.25).
  p.Put(kCylinder, {0, -0.025f, 0}, {0.25f, 0.18f, 0.25f}, {0.95f, 0.6f, 0.1f, 1});
  // The pieces overlap slightly so that no gap shows, and the whole jar runs from -0.115 to 0.125:
  // 0.24 high, just under the stacking step of 0.25.
  p.Put(kCone, {0, 0.075f, 0}, {0.25f, 0.04f, 0.25f}, {0.95f, 0.6f, 0.1f, 1});  // the shoulder
  // The label is 0.01 wider than the jar, enough to stand clear of its surface.
  p.Put(kCylinder, {0, -0.03f, 0}, {0.26f, 0.07f, 0.26f}, {1.0f, 0.95f, 0.8f, 1});
  p.Put(kCylinder, {0, 0.1f, 0}, {0.19f, 0.05f, 0.19f}, {0.85f, 0.3f, 0.2f, 1});
}

void Wool(const Parts& p) {
  const Color white{0.98f, 0.98f, 1.0f, 1}, cream{0.93f, 0.92f, 0.88f, 1};
  // Overlapping balls in two whites, so the outlines still show where they meet.
  p.Put(kSphere, {-0.08f, -0.03f, 0.02f}, {0.24f, 0.24f, 0.24f}, white);
  p.Put(kSphere, {0.08f, -0.03f, -0.03f}, {0.24f, 0.24f, 0.24f}, cream);
  p.Put(kSphere, {0, 0.05f, 0.04f}, {0.24f, 0.22f, 0.24f}, white);
  p.Put(kSphere, {0.01f, -0.02f, 0.1f}, {0.2f, 0.2f, 0.2f}, cream);
}

void Oil(const Parts& p) {
  p.Put(kCylinder, {0, -0.09f, 0}, {0.22f, 0.32f, 0.22f}, {0.9f, 0.82f, 0.2f, 1});
  p.Put(kCylinder, {0, -0.09f, 0}, {0.23f, 0.12f, 0.23f}, {0.35f, 0.62f, 0.3f, 1});
  // Body, shoulder, neck and lid each begin below the top of the piece under them, here 0.05
  // against the body's 0.07.
  p.Put(kCone, {0, 0.11f, 0}, {0.22f, 0.12f, 0.22f}, {0.9f, 0.82f, 0.2f, 1});
  p.Put(kCylinder, {0, 0.2f, 0}, {0.09f, 0.1f, 0.09f}, {0.95f, 0.88f, 0.4f, 1});
  p.Put(kCylinder, {0, 0.24f, 0}, {0.11f, 0.05f, 0.11f}, {0.85f, 0.25f, 0.2f, 1});
}

void Flour(const Parts& p) {
  const Color sack{0.96f, 0.92f, 0.8f, 1};
  p.Put(kBox, {0, -0.04f, 0}, {0.38f, 0.22f, 0.27f}, sack);
  p.Put(kSphere, {0, 0.06f, 0}, {0.38f, 0.14f, 0.27f}, sack);
  p.Put(kCylinder, {0, 0.11f, 0}, {0.09f, 0.05f, 0.09f}, {0.6f, 0.42f, 0.25f, 1});
  p.Put(kCone, {0, 0.135f, 0}, {0.14f, 0.05f, 0.14f}, sack);
  // The label is centred just in front of the sack's face at z = 0.135 and sticks out by 0.006.
  p.Put(kBox, {0, -0.04f, 0.136f}, {0.16f, 0.1f, 0.01f}, {0.35f, 0.55f, 0.85f, 1});
}

void Bread(const Parts& p) {
  // The capsule stands upright by itself; the quarter turn lays the loaf along x, and the three
  // cuts sit across its top.
  p.Put(kCapsule, {0, 0, 0}, {0.26f, 0.48f, 0.26f}, {0.8f, 0.52f, 0.25f, 1}, Quat::AngleAxis(90, Vec3::Forward()));
  for (int i = -1; i <= 1; ++i)
    p.Put(kBox, {0.1f * i, 0.115f, 0}, {0.035f, 0.03f, 0.17f}, {0.97f, 0.85f, 0.6f, 1},
          Quat::AngleAxis(25, Vec3::Up()));
}

// A glass bottle of milk with a blue cap and a blue band; squat, so that a stack of
// them in the hands (a place every 0.25) shows every bottle's shoulder and cap.
void Milk(const Parts& p) {
  const Color milk{0.98f, 0.98f, 0.97f, 1};
  const Color blue{0.3f, 0.55f, 0.9f, 1};
  // From the foot here at -0.125 to the cap's top at 0.1245 the bottle stays within the 0.25
  // between places in a stack.
  p.Put(kCylinder, {0, -0.045f, 0}, {0.24f, 0.16f, 0.24f}, milk);
  p.Put(kCylinder, {0, -0.035f, 0}, {0.25f, 0.05f, 0.25f}, blue);
  p.Put(kCone, {0, 0.06f, 0}, {0.24f, 0.05f, 0.24f}, milk);
  p.Put(kCylinder, {0, 0.095f, 0}, {0.11f, 0.03f, 0.11f}, milk);
  p.Put(kCylinder, {0, 0.112f, 0}, {0.13f, 0.025f, 0.13f}, blue);
}

// ---- the world ----

void Tree(const Subject& s, FrameData& out) {
  const Parts p{out, s.world};
  // Overall size from 0.85 to 1.15 by seed. A tree takes its place from the world matrix alone:
  // the subject's size, offset and colour are not used.
  const float k = 0.85f + 0.3f * Hash01(s.seed, 1);
  const Color trunk{0.55f, 0.38f, 0.24f, 1};
  const Color leaf = Shade({0.32f, 0.62f, 0.28f, 1}, 0.9f + 0.2f * Hash01(s.seed, 2));
  p.Put(kCylinder, {0, 0.6f * k, 0}, {0.36f, 1.2f * k, 0.36f}, trunk);
  if (Hash01(s.seed, 5) < 0.5f) {  // a round tree
    p.Put(kSphere, {0, 2.0f * k, 0}, Vec3{1.8f, 1.6f, 1.8f} * k, leaf);
    p.Put(kSphere, {0.5f * k, 2.6f * k, 0.2f * k}, Vec3{1.2f, 1.1f, 1.2f} * k, Shade(leaf, 1.1f));
    p.Put(kSphere, {-0.5f * k, 2.4f * k, -0.3f * k}, Vec3{1.1f, 1.0f, 1.1f} * k, Shade(leaf, 0.92f));
  } else {  // a pine
    const Color pine = Shade({0.2f, 0.5f, 0.3f, 1}, 0.9f + 0.2f * Hash01(s.seed, 2));
    // The cones overlap in height, the lowest reaching down to 0.9k over a trunk that ends at
    // 1.2k, and they get lighter towards the top.
    p.Put(kCone, {0, 1.7f * k, 0}, Vec3{2.0f, 1.6f, 2.0f} * k, pine);
    p.Put(kCone, {0, 2.6f * k, 0}, Vec3{1.5f, 1.4f, 1.5f} * k, Shade(pine, 1.1f));
    p.Put(kCone, {0, 3.4f * k, 0}, Vec3{1.0f, 1.1f, 1.0f} * k, Shade(pine, 1.2f));
  }
  const Vec3 at = Origin(s.world);
  // The lean here is a fixed distance in world units, while the disc grows with the tree.
  PutShadow(out, at.x + 0.5f, at.z + 0.6f, 2.4f * k, 2.4f * k, 0.9f);
}

void Bush(const Subject& s, FrameData& out) {
  // The size scales the whole frame, so the numbers below are for a bush of size 1; the shadow is
  // placed outside that frame and needs the size again.
  const Parts p{out, s.world * Mat4::Scale(s.size)};
  const Color leaf = Shade({0.36f, 0.66f, 0.3f, 1}, 0.9f + 0.2f * Hash01(s.seed, 2));
  p.Put(kSphere, {0, 0.35f, 0}, {0.8f, 0.7f, 0.8f}, leaf);
  p.Put(kSphere, {0.35f, 0.28f, 0.1f}, {0.55f, 0.5f, 0.55f}, Shade(leaf, 1.1f));
  p.Put(kSphere, {-0.3f, 0.25f, -0.1f}, {0.5f, 0.45f, 0.5f}, Shade(leaf, 0.92f));
  if (Hash01(s.seed, 6) < 0.5f)  // a few flowers
    for (int i = 0; i < 3; ++i)
      p.Put(kSphere, {-0.2f + 0.2f * i, 0.62f - 0.05f * (i % 2), 0.25f - 0.1f * i}, {0.09f, 0.09f, 0.09f},
            i % 2 ? Color{1, 0.95f, 0.4f, 1} : Color{1, 0.5f, 0.6f, 1});
  const Vec3 at = Origin(s.world);
  PutShadow(out, at.x, at.z, 1.3f * s.size.x, 1.3f * s.size.z, 0.8f);
}

// A low mound of grass dotted with flowers.
void Flowers(const Subject& s, FrameData& out) {
  const Parts p{out, s.world};
  static constexpr Color kPetal[] = {{1, 0.95f, 0.4f, 1}, {1, 0.55f, 0.65f, 1}, {1, 1, 1, 1}, {0.75f, 0.6f, 1, 1}};
  // Only the x size counts; it scales the bed in every direction.
  const float k = s.size.x;
  p.Put(kSphere, {0, 0.02f, 0}, Vec3{1.5f, 0.28f, 1.1f} * k,
        Shade({0.42f, 0.72f, 0.33f, 1}, 0.95f + 0.1f * Hash01(s.seed, 1)));
  const Color petal = kPetal[static_cast<int>(Hash01(s.seed, 2) * 3.99f)];
  for (int i = 0; i < 5; ++i) {
    // Steps of 1.3 radians plus up to 1 of chance keep the five flowers at least 0.3 apart in
    // direction and within one turn (5.2 + 1 = 6.2). The distance runs from 0.18k to 0.45k, which
    // stays on the mound even with x stretched by 1.3.
    const float a = 1.3f * i + Hash01(s.seed, 10 + i), r = 0.45f * k * (0.4f + 0.6f * Hash01(s.seed, 20 + i));
    p.Put(kPetalsMesh, {std::cos(a) * r * 1.3f, 0.15f * k, std::sin(a) * r}, {0.26f, 0.05f, 0.26f},
          i % 2 ? petal : Color{1, 1, 1, 1});
  }
}

// A fence along the longer side of its box: posts and two rails.
void Fence(const Subject& s, FrameData& out) {
  const bool alongX = s.size.x >= s.size.z;
  const float length = alongX ? s.size.x : s.size.z, height = std::max(0.5f, s.size.y);
  // The frame starts at the underside of the box, so a fence raised to the minimum height of 0.5
  // grows upwards. A quarter turn lets the code below work along x in both cases.
  const Parts p{out, s.world * Mat4::TRS(s.offset + Vec3{0, -0.5f * s.size.y, 0},
                                         alongX ? Quat::Identity() : Quat::AngleAxis(90, Vec3::Up()), Vec3::One())};
  const Color wood{0.93f, 0.9f, 0.82f, 1}, post{0.85f, 0.8f, 0.7f, 1};
  // About one post every 1.5 units, and never fewer than two, which also keeps posts - 1 from
  // being zero below. A length of 3 gives three posts, at -1.5, 0 and 1.5.
  const int posts = std::max(2, static_cast<int>(length / 1.5f) + 1);
  for (int i = 0; i < posts; ++i) {
    const float x = -0.5f * length + length * static_cast<float>(i) / static_cast<float>(posts - 1);
    p.Put(kBox, {x, 0.5f * height, 0}, {0.14f, height, 0.14f}, post);
  }
  p.Put(kBox, {0, 0.75f * height, 0}, {length, 0.1f, 0.06f}, wood);
  p.Put(kBox, {0, 0.35f * height, 0}, {length, 0.1f, 0.06f}, wood);
}

// A path: the plain strip with a darker edge down both long sides.
void Path(const Subject& s, FrameData& out) {
  // The matrix includes the size, so the edge strips below are given as shares of the path:
  // centred at 0.48 and 0.04 wide, they end exactly at its sides.
  const Mat4 m = s.world * Mat4::TRS(s.offset, Quat::Identity(), s.size);
  AddInstance(out.opaque[kBox], m, s.color);
  const bool alongX = s.size.x >= s.size.z;
  const Color edge = Shade(s.color, 0.86f);
  for (int side = -1; side <= 1; side += 2) {
    const Vec3 pos = alongX ? Vec3{0, 0.1f, 0.48f * side} : Vec3{0.48f * side, 0.1f, 0};
    // At 1.2 high and raised by 0.1, the edge tops out at 0.7 against the path's 0.5, so it shows
    // above the surface.
    const Vec3 size = alongX ? Vec3{1, 1.2f, 0.04f} : Vec3{0.04f, 1.2f, 1};
    AddInstance(out.opaque[kBox], m * Mat4::TRS(pos, Quat::Identity(), size), edge);
  }
}

// A machine: its body with a turning wheel on the side; at work it hums (a small
// bounce) and the wheel spins.
void Machine(const Subject& s, FrameData& out) {
  const float t = s.time;
  // The absolute sine gives hops from 0 to 0.03 that never dip below the resting place.
  const float hum = s.working ? 0.03f * std::fabs(std::sin(t * 9.0f)) : 0.0f;
  // As it rises the body also widens and flattens by up to 1.5 percent. Wheel and window use the
  // separate frame below and do not bounce.
  const Mat4 body = s.world * Mat4::TRS(s.offset + Vec3{0, hum, 0}, Quat::Identity(),
                                        Vec3{s.size.x * (1 + hum * 0.5f), s.size.y * (1 - hum * 0.5f), s.size.z});
  AddInstance(out.opaque[kBox], body, s.color);
  const Parts p{out, s.world * Mat4::Translation(s.offset)};
  const float spin = s.working ? t * 180.0f : 0.0f;
  const Color gear{0.45f, 0.48f, 0.55f, 1}, hub{0.9f, 0.35f, 0.25f, 1};
  // Just outside the body's -x side: the wheel is 0.12 thick and centred 0.08 away, so its inner
  // face keeps a gap of 0.02.
  const Vec3 wheel{-0.5f * s.size.x - 0.08f, 0.05f, 0};
  const Quat facing = Quat::AngleAxis(90, Vec3::Forward());
  // The right-hand turn comes first and tips the cylinder's axis from upright to sideways; the
  // spin then goes round that axis.
  p.Put(kCylinder, wheel, {0.95f, 0.12f, 0.95f}, gear, Quat::AngleAxis(spin, Vec3::Right()) * facing);
  // Each bar runs right across the wheel, so four of them 45 degrees apart look like eight spokes.
  for (int i = 0; i < 4; ++i)  // spokes
    p.Put(kBox, wheel + Vec3{-0.07f, 0, 0}, {0.05f, 0.9f, 0.1f}, hub, Quat::AngleAxis(spin + 45.0f * i, Vec3::Right()));
  // A window lit while it works.
  p.Put(kBox, {0, 0.15f * s.size.y, -0.5f * s.size.z - 0.02f}, {0.9f, 0.5f, 0.04f},
        s.working ? Color{1.0f, 0.9f, 0.45f, 1} : Color{0.35f, 0.45f, 0.55f, 1});
  const Vec3 at = Origin(body);
  // PutShadow works in world units, so the size is multiplied by the world matrix's own scale.
  PutShadow(out, at.x + 0.3f, at.z + 0.4f, s.size.x * AxisLength(s.world, 0) * 1.3f,
            s.size.z * AxisLength(s.world, 2) * 1.3f, 0.8f);
}

// A market shelf: a wooden cabinet with a lighter top, planks across its front and feet.
void Rack(const Subject& s, FrameData& out) {
  const Parts p{out, s.world * Mat4::Translation(s.offset)};
  const Vec3 z = s.size;
  const Color wood = s.color, top = Shade(s.color, 1.25f), dark = Shade(s.color, 0.72f);
  // The cabinet stops 0.06 above the bottom of its box, and the feet below fill the space down to
  // it.
  p.Put(kBox, {0, 0.03f, 0}, {z.x - 0.1f, z.y - 0.06f, z.z - 0.06f}, wood);
  p.Put(kBox, {0, 0.5f * z.y - 0.04f, 0}, {z.x + 0.1f, 0.08f, z.z + 0.1f}, top);
  for (int i = -1; i <= 1; i += 2)
    p.Put(kBox, {0, 0.18f * z.y * i, -0.5f * z.z + 0.02f}, {z.x - 0.2f, 0.05f, 0.02f}, dark);
  // i % 2 picks the side in x and i / 2 the side in z, so the four values visit the four corners:
  // i = 1 is right and front (-z).
  for (int i = 0; i < 4; ++i)
    p.Put(kBox, {(i % 2 ? 0.45f : -0.45f) * z.x, -0.5f * z.y + 0.05f, (i / 2 ? 0.4f : -0.4f) * z.z},
          {0.18f, 0.1f, 0.18f}, dark);
  // This may add nothing: PutShapeShadow turns away shapes that are too large, too flat or off the
  // ground.
  PutShapeShadow(out, s.world * Mat4::TRS(s.offset, Quat::Identity(), s.size));
}

// A field's soil in furrows.
void Soil(const Subject& s, FrameData& out) {
  const Mat4 m = s.world * Mat4::TRS(s.offset, Quat::Identity(), s.size);
  AddInstance(out.opaque[kBox], m, s.color);
  // Furrows in shares of the soil box, at z = -0.375, -0.125, 0.125 and 0.375. Centred on the top
  // face and 0.25 high, half of each stands out.
  for (int i = 0; i < 4; ++i)
    AddInstance(out.opaque[kBox],
                m * Mat4::TRS({0, 0.5f, -0.375f + 0.25f * i}, Quat::Identity(), {0.92f, 0.25f, 0.06f}),
                Shade(s.color, 0.8f));
}

// A woolly sheep: a fluffy body on four legs, a dark face with ears, grazing by turns.
void Sheep(const Subject& s, FrameData& out) {
  const Parts p{out, s.world * Mat4::Translation(s.offset)};
  const Vec3 b = s.size;
  const Color wool = s.color, face{0.25f, 0.22f, 0.2f, 1};
  // The two further balls overlap this one in slightly different shades, which breaks up the
  // outline. Legs and head keep fixed sizes, whatever the size of the body.
  p.Put(kSphere, {0, 0, 0}, b, wool);
  p.Put(kSphere, {0, 0.22f * b.y, 0.2f * b.z}, b * 0.62f, Shade(wool, 1.03f));
  p.Put(kSphere, {0, 0.2f * b.y, -0.22f * b.z}, b * 0.6f, Shade(wool, 0.97f));
  for (int i = 0; i < 4; ++i)
    p.Put(kCylinder, {(i % 2 ? 0.25f : -0.25f) * b.x, -0.55f * b.y, (i / 2 ? 0.28f : -0.28f) * b.z},
          {0.12f, 0.4f, 0.12f}, face);
  // Swings between -2 and 26 degrees. The seed shifts the start by up to a full turn, so the sheep
  // of a flock do not nod together.
  const float graze = 12.0f + 14.0f * std::sin(s.time * 1.3f + Hash01(s.seed, 1) * 6.28f);
  // A second frame with its origin at the neck: face, ears and tuft turn as one about that point.
  const Parts head{out,
                   p.frame * Mat4::TRS({0, 0.15f, -0.5f * b.z}, Quat::AngleAxis(graze, Vec3::Right()), Vec3::One())};
  head.Put(kSphere, {0, 0, -0.1f}, {0.34f, 0.36f, 0.42f}, face);
  for (int side = -1; side <= 1; side += 2) head.Put(kSphere, {0.19f * side, 0.1f, -0.02f}, {0.18f, 0.07f, 0.1f}, face);
  head.Put(kSphere, {0, 0.14f, 0.02f}, {0.26f, 0.16f, 0.26f}, wool);
  const Vec3 at = Origin(p.frame);
  PutShadow(out, at.x, at.z, 1.3f * b.x, 1.3f * b.z, 0.8f);
}

// A beehive in stacked boxes with bees buzzing round it.
void Hive(const Subject& s, FrameData& out) {
  const Parts p{out, s.world * Mat4::Translation(s.offset)};
  const Vec3 b = s.size;
  // Three boxes 0.33 apart and 0.32 high leave a thin seam between them; the middle one is
  // narrower and darker.
  for (int i = 0; i < 3; ++i)
    p.Put(kBox, {0, (-0.33f + 0.33f * i) * b.y, 0},
          {b.x * (i == 1 ? 0.94f : 1.0f), b.y * 0.32f, b.z * (i == 1 ? 0.94f : 1.0f)},
          Shade(s.color, i == 1 ? 0.88f : 1.0f));
  p.Put(kBox, {0, -0.3f * b.y, -0.5f * b.z - 0.01f}, {0.22f, 0.08f, 0.02f}, {0.2f, 0.15f, 0.1f, 1});  // the way in
  for (int i = 0; i < 3; ++i) {
    // Each bee has its own speed (2.2, 2.6, 3.0) and starts about a third of a turn from the one
    // before.
    const float a = s.time * (2.2f + 0.4f * i) + 2.1f * i + Hash01(s.seed, i) * 6.28f;
    // The orbit is 0.75 of the hive's size from its centre, so a bee's centre clears the corners
    // too: 0.75 * 0.707 = 0.53, against half a side of 0.5.
    const Vec3 at{std::cos(a) * 0.75f * b.x, 0.1f * b.y + 0.25f * std::sin(a * 2.3f), std::sin(a) * 0.75f * b.z};
    p.Put(kSphere, at, {0.12f, 0.1f, 0.14f}, {1.0f, 0.8f, 0.1f, 1});
    p.Put(kBox, at + Vec3{0, 0.06f, 0}, {0.16f, 0.015f, 0.06f}, {1, 1, 1, 1});
  }
  const Vec3 at = Origin(p.frame);
  PutShadow(out, at.x, at.z, 1.3f * b.x, 1.3f * b.z, 0.8f);
}

void Ground(const Subject& s, FrameData& out) {
  AddInstance(out.opaque[kGroundMesh], s.world * Mat4::TRS(s.offset, Quat::Identity(), s.size), s.color);
}

}  // namespace

// An exact, case-sensitive match in a linear search. An unknown or empty name is no error but
// gives Plain. A new model needs a row here and a case in Draw.
Model ModelNamed(const std::string& material) {
  static const std::pair<const char*, Model> kNames[] = {
      {"part", Model::Part},
      {"grass", Model::Ground},
      {"path", Model::Path},
      {"fence", Model::Fence},
      {"tree", Model::Tree},
      {"bush", Model::Bush},
      {"flowers", Model::Flowers},
      {"machine", Model::Machine},
      {"rack", Model::Rack},
      {"soil", Model::Soil},
      {"sheep", Model::Sheep},
      {"hive", Model::Hive},
      {"figure.player", Model::FigurePlayer},
      {"figure.employee", Model::FigureEmployee},
      {"figure.cashier", Model::FigureCashier},
      {"figure.customer", Model::FigureCustomer},
      {"figure.thief", Model::FigureThief},
      {"good.sunflower", Model::Sunflower},
      {"good.corn", Model::Corn},
      {"good.honey", Model::Honey},
      {"good.wool", Model::Wool},
      {"good.oil", Model::Oil},
      {"good.flour", Model::Flour},
      {"good.bread", Model::Bread},
      {"good.milk", Model::Milk},
  };
  for (const auto& [name, model] : kNames)
    if (material == name) return model;
  return Model::Plain;
}

void Draw(Model model, const Subject& s, FrameData& out) {
  // The goods take their frame from here, moved by the offset. The other models make their own, as
  // they treat size and offset differently.
  const Parts good{out, s.world * Mat4::Translation(s.offset)};
  switch (model) {
    // Nothing is added for these two, not even a shadow.
    case Model::Plain:
    case Model::Part:
      return;
    case Model::Ground:
      return Ground(s, out);
    case Model::Path:
      return Path(s, out);
    case Model::Fence:
      return Fence(s, out);
    case Model::Tree:
      return Tree(s, out);
    case Model::Bush:
      return Bush(s, out);
    case Model::Flowers:
      return Flowers(s, out);
    case Model::Machine:
      return Machine(s, out);
    case Model::Rack:
      return Rack(s, out);
    case Model::Soil:
      return Soil(s, out);
    case Model::Sheep:
      return Sheep(s, out);
    case Model::Hive:
      return Hive(s, out);
    case Model::FigurePlayer:
      // The flags follow the order in Role: cap, strawHat, apron, hair, mask, sack. Those left out
      // stay false.
      return Figure({{0.2f, 0.28f, 0.5f, 1}, true}, s, out);
    case Model::FigureEmployee:
      return Figure({{0.3f, 0.42f, 0.75f, 1}, false, true}, s, out);
    case Model::FigureCashier:
      return Figure({{0.25f, 0.25f, 0.3f, 1}, false, false, true, true}, s, out);
    case Model::FigureCustomer: {
      // The trait number 8 is separate from those used for hair, so trousers and hair colour vary
      // independently.
      static constexpr Color kTrousers[] = {{0.25f, 0.3f, 0.45f, 1}, {0.4f, 0.32f, 0.25f, 1}, {0.3f, 0.3f, 0.32f, 1}};
      return Figure({kTrousers[static_cast<int>(Hash01(s.seed, 8) * 2.99f)], false, false, false, true}, s, out);
    }
    case Model::FigureThief:
      return Figure({{0.12f, 0.12f, 0.15f, 1}, false, false, false, false, true, true}, s, out);
    case Model::Sunflower:
      return Sunflower(good);
    case Model::Corn:
      return Corn(good);
    case Model::Honey:
      return Honey(good);
    case Model::Wool:
      return Wool(good);
    case Model::Oil:
      return Oil(good);
    case Model::Flour:
      return Flour(good);
    case Model::Bread:
      return Bread(good);
    case Model::Milk:
      return Milk(good);
  }
}

// The position and extents are in world units. Strength scales an opacity of 0.32, so 0.75 gives
// 0.24.
void PutShadow(FrameData& out, float x, float z, float rx, float rz, float strength) {
  AddInstance(out.shadows, Mat4::TRS({x, kShadowY, z}, Quat::Identity(), {rx, 1, rz}),
              {0.1f, 0.12f, 0.2f, 0.32f * strength});
}

void PutHeart(FrameData& out, const Mat4& at) {
  const Parts p{out, at};
  const Color red{0.95f, 0.2f, 0.35f, 1};
  p.Put(kSphere, {-0.22f, 0.1f, 0}, {0.55f, 0.55f, 0.4f}, red);
  p.Put(kSphere, {0.22f, 0.1f, 0}, {0.55f, 0.55f, 0.4f}, red);
  // Turned upside down so that its point makes the lower tip; the two balls overlap its wide end.
  p.Put(kCone, {0, -0.3f, 0}, {0.82f, 0.62f, 0.36f}, red, Quat::AngleAxis(180, Vec3::Forward()));
}

void PutShapeShadow(FrameData& out, const Mat4& m) {
  const float* a = m.m;
  // Half extents of the shape's world bounding box (the shape fits the unit box).
  const float hx = 0.5f * (std::fabs(a[0]) + std::fabs(a[4]) + std::fabs(a[8]));
  // Each row of absolute values adds what the three axes contribute to one world direction. A unit
  // cube turned by 45 degrees about y has hx = 0.5 * (0.707 + 0.707) = 0.707.
  const float hy = 0.5f * (std::fabs(a[1]) + std::fabs(a[5]) + std::fabs(a[9]));
  const float hz = 0.5f * (std::fabs(a[2]) + std::fabs(a[6]) + std::fabs(a[10]));
  const float bottom = a[13] - hy;
  // Skips shapes that float above 0.3 or sink below -0.2, those less than 0.24 high, which lie too
  // flat to cast much, and those more than 9 units wide or deep.
  if (bottom > 0.3f || bottom < -0.2f || hy < 0.12f || hx > 4.5f || hz > 4.5f) return;
  const float height = 2 * hy;
  // A taller shape throws its shadow further. A box of 6 x 3 x 4 standing on the ground has
  // extents 3, 1.5 and 2, so the disc shifts by 0.36 and 0.48 and measures 7.1 by 4.8.
  PutShadow(out, a[12] + kShadowLeanX * height, a[14] + kShadowLeanZ * height, 2.3f * hx + 0.2f, 2.3f * hz + 0.2f,
            0.75f);
}

}  // namespace render::kit
