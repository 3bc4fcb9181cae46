// Trigger physics: box and sphere colliders with tag and layer; overlap enter/exit
// events each fixed step in a stable order; a simple rigid body (gravity, one-off
// force, ground plane, frozen rotation). Contacts need a rigid body on one side.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  Vec3 center;
  bool isTrigger = true;

  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;
  // The rigid body on this object or the nearest ancestor, if any.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds.
  virtual void Bounds(Vec3& min, Vec3& max) const = 0;
  std::uint64_t physicsNumber() const { return number_; }

 private:
  friend class PhysicsWorld;
  std::uint64_t number_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::One();
  void Bounds(Vec3& min, Vec3& max) const override;
  Vec3 WorldCenter() const;
  Vec3 WorldHalfExtents() const;  // along the object's own axes
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void Bounds(Vec3& min, Vec3& max) const override;
  Vec3 WorldCenter() const;
  float WorldRadius() const;
};

class Rigidbody : public Component {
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
  // Integrates bodies, pushes dynamic sphere bodies out of solid boxes, then
  // detects trigger overlaps and sends enter/exit events.
  void Step(float dt);
  std::size_t ContactCount() const { return contacts_.size(); }
  const std::vector<Collider*>& colliders() const { return colliders_; }

 private:
  void ResolveSolids();
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  // Contacts as pairs of registration numbers (lower first), so event order is stable.
  std::set<std::pair<std::uint64_t, std::uint64_t>> contacts_;
  std::map<std::uint64_t, Collider*> byNumber_;
  std::uint64_t nextNumber_ = 1;
};

}  // namespace engine
