// Trigger physics: box and sphere colliders with tag and layer; overlap enter/exit
// events each fixed step in a stable order; a simple rigid body (gravity, one-off
// force, ground plane, frozen rotation). Contacts need a rigid body on one side.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

class Rigidbody;

// Counts the changes of every collider's shape fields (centre, size, radius, trigger
// flag), so physics learns that a standing collider changed without checking each
// one every step.
std::uint64_t ColliderFieldEdits();
void NoteColliderFieldEdit();

// A collider's vector field: reads as a Vec3; an assignment of a different value is
// counted. Written whole only (no per-axis writes), so no change goes uncounted.
struct ColliderVec3 : Vec3 {
  ColliderVec3() = default;
  ColliderVec3(const Vec3& v) : Vec3(v) {}  // NOLINT: reads and writes as a Vec3
  ColliderVec3(const ColliderVec3&) = default;
  ColliderVec3& operator=(const Vec3& v) {
    if (!Same<Vec3>(v, *this)) {
      Vec3::operator=(v);
      NoteColliderFieldEdit();
    }
    return *this;
  }
  ColliderVec3& operator=(const ColliderVec3& v) { return *this = static_cast<const Vec3&>(v); }
  ColliderVec3& operator+=(const Vec3&) = delete;
  ColliderVec3& operator-=(const Vec3&) = delete;
  ColliderVec3& operator*=(float) = delete;
};

// A collider's scalar field (radius, trigger flag), counted the same way.
template <class T>
class ColliderValue {
 public:
  ColliderValue(T v) : v_(v) {}  // NOLINT: reads and writes as a T
  ColliderValue(const ColliderValue&) = default;
  operator T() const { return v_; }  // NOLINT
  ColliderValue& operator=(T v) {
    if (!Same(v, v_)) {
      v_ = v;
      NoteColliderFieldEdit();
    }
    return *this;
  }
  ColliderValue& operator=(const ColliderValue& v) { return *this = v.v_; }

 private:
  T v_;
};

// A collider's world shape: an oriented box (centre, rotation, half extents) or a
// sphere (centre, radius), and its world-space axis-aligned bounds.
struct ColliderShape {
  Vec3 center;
  Quat rotation;
  Vec3 half;
  float radius = 0;
  Vec3 mn, mx;
  bool nanBounds = false;  // a bound is not a number: the shape overlaps nothing
  bool unturned = false;   // a box whose rotation is exactly none (most pads)
};

class Collider : public Component {
 public:
  enum class Shape : std::uint8_t { Box, Sphere };
  explicit Collider(Shape shape) : shape_(shape) {}
  Shape shape() const { return shape_; }
  ColliderVec3 center;
  ColliderValue<bool> isTrigger = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  // The rigid body on this object or the nearest ancestor, if any.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds and centre, read from the world shape.
  void Bounds(Vec3& min, Vec3& max) const;
  Vec3 WorldCenter() const { return WorldShape().center; }
  std::uint64_t physicsNumber() const { return number_; }
  // The world shape, composed again only when the collider or its transform changed,
  // so still colliders cost one check per step (read inline).
  const ColliderShape& WorldShape() const;

 private:
  friend class PhysicsWorld;
  const ColliderShape& Compose(std::uint64_t version, const Vec3& size, float radius) const;
  Shape shape_;
  mutable ColliderShape cached_;
  mutable std::uint64_t cachedVersion_ = 0;  // the transform's world version, 0: none
  mutable Vec3 cachedCenter_, cachedSize_;   // the local values it was made from
  mutable float cachedRadius_ = 0;
  // Counts the compositions of the world shape, so a step can tell that a collider
  // kept last step's shape without comparing it.
  mutable std::uint64_t composed_ = 0;
  // The world rotation and scale the shape was last composed with, and what they gave:
  // the centre's offset from the transform's position and the half extents of the
  // bounds. A transform that only moved keeps them (most moves of a walker).
  mutable Quat composedRotation_;
  mutable Vec3 composedScale_, composedOffset_, composedExtent_;
  // The standing colliders (indices into the sweep's list) whose grid cells meet a box
  // around this collider's bounds, gathered while it moved with a body; kept while its
  // bounds stay inside that box and the standing colliders were not gathered again.
  std::vector<std::uint32_t> near_;
  float nearX0_ = 0, nearX1_ = 0, nearZ0_ = 0, nearZ1_ = 0;
  std::uint64_t nearStamp_ = 0;  // the gathering they were found in, 0: none
  std::uint64_t number_ = 0;
  // The rigid body this collider moved with at the last step, kept while neither the
  // set of bodies nor any parent link in the scene has changed since.
  Rigidbody* stepBody_ = nullptr;
  std::uint64_t stepBodyStamp_ = 0;  // 0: not looked up
  // Counted on its transform's standing colliders (moves are then told to physics).
  void SetStanding(bool standing);
  bool standing_ = false;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  ColliderVec3 size = Vec3::One();
  Vec3 WorldHalfExtents() const { return WorldShape().half; }  // along the object's own axes
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  ColliderValue<float> radius = 0.5f;
  float WorldRadius() const { return WorldShape().radius; }
};

inline const ColliderShape& Collider::WorldShape() const {
  const std::uint64_t version = transform()->worldVersion();
  const bool sphere = shape_ == Shape::Sphere;
  const Vec3 size = sphere ? Vec3{} : static_cast<const Vec3&>(static_cast<const BoxCollider*>(this)->size);
  const float radius = sphere ? static_cast<float>(static_cast<const SphereCollider*>(this)->radius) : 0.0f;
  if (version == cachedVersion_ && Same<Vec3>(center, cachedCenter_) && Same(size, cachedSize_) &&
      Same(radius, cachedRadius_))
    return cached_;
  return Compose(version, size, radius);
}

class Rigidbody final : public Component {
 public:
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;  // kinematic bodies only take part in trigger detection
  bool freezeRotation = false;
  float groundHeight = 0.0f;  // the lowest height of the body's position: the floor it rests on
  Vec3 velocity;

  void AddForce(const Vec3& force) { pendingForce_ += force; }
  void OnDestroy() override;
  void Awake() override;
  // One fixed step of integration (called by the physics world).
  void Integrate(float dt);

 private:
  Vec3 pendingForce_;
};

bool Overlaps(const Collider& a, const Collider& b);

class PhysicsWorld {
 public:
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* b);
  void Unregister(Rigidbody* b);
  // Drops every contact of `c` without exit events (as when it is disabled).
  void DropContacts(const Collider* c);
  // Some transform got a new parent: the bodies colliders move with are looked up again.
  void NoteHierarchyChange() { ++bodyStamp_; }
  // A standing collider moved, or a collider was enabled, disabled or started: the
  // sweep's lists are gathered again at the next step.
  void NoteStandingChange() { standingChanged_ = solidsStale_ = true; }
  // A collider was switched on or off, or started: one that moves with a body is taken
  // into or out of the moving list in place; any other gathers the lists again.
  void NoteSwitched(Collider* c);
  // Integrates bodies, pushes dynamic sphere bodies out of solid boxes, then
  // detects trigger overlaps (sweeps over the colliders' extents along x) and sends
  // enter/exit events in the order of the pairs' registration numbers.
  void Step(float dt);
  std::size_t ContactCount() const { return contacts_.size(); }
  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  // A collider taking part in this step's overlap tests, with its body and world shape.
  // Its x extent is copied in, so the sweep reads one array.
  struct Entry {
    float minX, maxX;
    Rigidbody* body;
    Collider* collider;
    const ColliderShape* shape;
    // For a moving collider: its shape's composition count when its pairs with the
    // standing colliders were last found, and where those pairs are in hits_.
    std::uint64_t composed = 0;
    std::uint32_t hitsAt = 0, hits = 0;
  };
  // The objects carrying a live body, each with the body attachedRigidbody() finds there.
  struct Owner {
    const GameObject* object;
    Rigidbody* body;
    bool operator==(const Owner&) const = default;
  };
  static Rigidbody* FirstBodyOn(const GameObject* o);
  void RefreshOwners();
  Rigidbody* BodyOf(Collider* c) const { return c->stepBodyStamp_ == bodyStamp_ ? c->stepBody_ : LookUpBody(c); }
  Rigidbody* LookUpBody(Collider* c) const;
  void GatherSolids();
  void ResolveSolids();
  bool ReuseSweep();
  void FindStandingPairs(bool reused);
  void GatherSweep();
  void BuildGrid();
  int CellOf(float v, float origin, int cells) const;
  // The standing colliders a moving collider may meet while its bounds stay inside a
  // box a little larger than them, into its near_ list.
  void GatherNear(const Entry& m);
  void FindOverlaps();
  void Deliver(Collider* self, Collider* other, bool enter);

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  // Contacts as pairs of registration numbers (lower first), sorted, so event order is stable.
  std::vector<Pair> contacts_;
  std::map<std::uint64_t, Collider*> byNumber_;
  std::uint64_t nextNumber_ = 1;

  std::vector<Owner> owners_;
  std::unordered_map<const GameObject*, Rigidbody*> ownerBodies_;  // owners_ by object
  // Changes whenever the objects carrying a body or any parent link change (from 1, as a
  // collider's 0 means "not looked up").
  std::uint64_t bodyStamp_ = 1;
  // Reused from step to step so a step allocates nothing once the scene has settled.
  std::vector<Rigidbody*> integrating_;
  std::vector<Owner> ownersNow_;
  // Every registered collider, those that took part in the last sweep first in its
  // order: sorting starts from there, and between steps little moves along x.
  std::vector<Collider*> sweepOrder_, sweepRest_;
  // This step's colliders that move with a body, those that do not, and those whose
  // x bounds are reversed (tested with every other).
  std::vector<Entry> moving_, fixed_, reversed_;
  // Colliders moving with a body switched on or off since the last step.
  std::vector<Collider*> switched_;
  bool TakeSwitched();
  bool sweepStale_ = true;        // a collider came or went since the lists were gathered
  std::uint64_t sweepStamp_ = 0;  // the body stamp they were gathered under
  bool standingChanged_ = true;   // told by NoteStandingChange
  std::uint64_t fieldEdits_ = 0;  // ColliderFieldEdits() when they were gathered
  bool restLive_ = false;         // a collider left out of the sweep could take part
  bool bodiesChanged_ = true;     // a body registered or left since the owners were found
  std::size_t destroyedBodies_ = 0;
  // The standing colliders in a uniform grid over x and z, so a mover meets only those
  // near it: the entries of cell c are cellItems_[cellStart_[c] .. cellStart_[c + 1]),
  // indices into fixed_. Those with bounds that are not finite go in wide_, met by all.
  float gridX0_ = 0, gridZ0_ = 0, gridCell_ = 1;
  int gridW_ = 0, gridD_ = 0;
  std::vector<std::uint32_t> cellStart_, cellItems_, wide_, seen_;
  std::uint32_t query_ = 0;
  std::uint64_t gatherings_ = 0;  // counts GatherSweep calls: the standing list's version
  // The standing colliders and their bounds the grid was built from.
  struct GridKey {
    const Collider* collider;
    float mnX, mxX, mnZ, mxZ;
  };
  std::vector<GridKey> gridFixed_;
  std::vector<const ColliderShape*> boxes_;
  std::vector<SphereCollider*> solidSpheres_;
  // Per solid sphere: its shape's composition count when it last stood clear of every
  // solid box, 0 when it did not (or has not been looked at since the gathering).
  std::vector<std::uint64_t> solidClear_;
  bool solidsStale_ = true;
  std::uint64_t solidsStamp_ = 0, solidsEdits_ = 0;
  std::vector<Pair> now_, exits_, enters_;
  // Each moving collider's pairs with standing colliders, this step's and last step's.
  std::vector<Pair> hits_, lastHits_;
};

}  // namespace engine
