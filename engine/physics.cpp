#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/scene.h"

namespace engine {

// ---- colliders ----

void Collider::Awake() { scene()->physics.Register(this); }
void Collider::OnDestroy() { scene()->physics.Unregister(this); }
void Collider::OnDisable() { scene()->physics.DropContacts(this); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

namespace {

// A transform's world rotation, scale and position, read from its cached world pose
// (the same values Transform::Rotation, LossyScale and Position give).
struct WorldPose {
  Quat rotation;
  Vec3 scale = Vec3::One();
  Vec3 position;

  explicit WorldPose(const Transform* t) : rotation(t->Rotation()), scale(t->LossyScale()), position(t->Position()) {}
  // Transform::TransformPoint(local).
  Vec3 Point(const Vec3& local) const { return position + rotation * Vec3::Scale(scale, local); }
};

Vec3 HalfExtents(const BoxCollider& b, const Vec3& s) {
  return {std::fabs(b.size.x * s.x) * 0.5f, std::fabs(b.size.y * s.y) * 0.5f, std::fabs(b.size.z * s.z) * 0.5f};
}

float Radius(const SphereCollider& sphere, const Vec3& s) {
  return sphere.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// A collider's world shape with its kind, as the pair tests use it.
struct WorldShape : ColliderShape {
  Collider::Shape shape;
  explicit WorldShape(const Collider& c) : ColliderShape(c.WorldShape()), shape(c.shape()) {}
  // Closest point of the (box) shape to p, in world space.
  Vec3 Closest(const Vec3& p) const {
    Vec3 local = rotation.Inverse() * (p - center);
    local.x = std::clamp(local.x, -half.x, half.x);
    local.y = std::clamp(local.y, -half.y, half.y);
    local.z = std::clamp(local.z, -half.z, half.z);
    return center + rotation * local;
  }
};

template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool BoundsOverlap(const WorldShape& a, const WorldShape& b) {
  return a.mn.x <= b.mx.x && a.mx.x >= b.mn.x && a.mn.y <= b.mx.y && a.mx.y >= b.mn.y && a.mn.z <= b.mx.z &&
         a.mx.z >= b.mn.z;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (!BoundsOverlap(a, b)) return false;
  const bool sa = a.shape == Collider::Shape::Sphere, sb = b.shape == Collider::Shape::Sphere;
  if (sa && sb) {
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrLength() <= r * r;
  }
  if (sa) return (b.Closest(a.center) - a.center).SqrLength() <= a.radius * a.radius;
  if (sb) return ShapesOverlap(b, a);
  // Two boxes: their world bounds overlap (checked above). Boxes in the game are
  // pads and volumes turned by multiples of 90 degrees, where bounds are exact.
  return true;
}

}  // namespace

const ColliderShape& Collider::WorldShape() const {
  const std::uint64_t version = transform()->worldVersion();
  const bool sphere = shape_ == Shape::Sphere;
  const Vec3 size = sphere ? Vec3{} : static_cast<const BoxCollider*>(this)->size;
  const float radius = sphere ? static_cast<const SphereCollider*>(this)->radius : 0.0f;
  if (version == cachedVersion_ && Same(center, cachedCenter_) && Same(size, cachedSize_) &&
      Same(radius, cachedRadius_))
    return cached_;
  const WorldPose pose(transform());
  ColliderShape& w = cached_;
  w.center = pose.Point(center);
  if (sphere) {
    w.radius = Radius(*static_cast<const SphereCollider*>(this), pose.scale);
    w.mn = w.center - Vec3{w.radius, w.radius, w.radius};
    w.mx = w.center + Vec3{w.radius, w.radius, w.radius};
  } else {
    w.half = HalfExtents(*static_cast<const BoxCollider*>(this), pose.scale);
    w.rotation = pose.rotation;
    const Vec3 h = w.half;
    const Quat r = w.rotation;
    Vec3 ax = r * Vec3{h.x, 0, 0}, ay = r * Vec3{0, h.y, 0}, az = r * Vec3{0, 0, h.z};
    Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    w.mn = w.center - e;
    w.mx = w.center + e;
  }
  cachedVersion_ = version;
  cachedCenter_ = center;
  cachedSize_ = size;
  cachedRadius_ = radius;
  return w;
}

Vec3 BoxCollider::WorldCenter() const { return WorldPose(transform()).Point(center); }

Vec3 BoxCollider::WorldHalfExtents() const { return HalfExtents(*this, transform()->LossyScale()); }

void BoxCollider::Bounds(Vec3& mn, Vec3& mx) const {
  const ColliderShape& shape = WorldShape();
  mn = shape.mn;
  mx = shape.mx;
}

Vec3 SphereCollider::WorldCenter() const { return WorldPose(transform()).Point(center); }

float SphereCollider::WorldRadius() const { return Radius(*this, transform()->LossyScale()); }

void SphereCollider::Bounds(Vec3& mn, Vec3& mx) const {
  const ColliderShape& shape = WorldShape();
  mn = shape.mn;
  mx = shape.mx;
}

// The rigid body a collider moves with, as attachedRigidbody() finds it, looked up
// among the objects that carry a registered body: every live body registers when it
// wakes, and an active collider's parents are all active, so theirs have woken.
class PhysicsWorld::BodyFinder {
 public:
  explicit BodyFinder(const std::vector<Rigidbody*>& bodies) {
    for (Rigidbody* b : bodies) {
      if (b->isDestroyed()) continue;
      const GameObject* o = b->gameObject();
      if (!owners_.count(o)) owners_.emplace(o, o->GetComponent<Rigidbody>());
    }
  }
  Rigidbody* Of(const Collider* c) const {
    if (owners_.empty()) return nullptr;
    for (const Transform* t = c->transform(); t; t = t->parent()) {
      auto it = owners_.find(t->gameObject());
      if (it != owners_.end()) return it->second;
    }
    return nullptr;
  }

 private:
  std::unordered_map<const GameObject*, Rigidbody*> owners_;
};

bool Overlaps(const Collider& a, const Collider& b) { return ShapesOverlap(WorldShape(a), WorldShape(b)); }

// ---- rigid body ----

void Rigidbody::Awake() { scene()->physics.Register(this); }
void Rigidbody::OnDestroy() { scene()->physics.Unregister(this); }

void Rigidbody::Integrate(float dt) {
  if (isKinematic) {
    pendingForce_ = {};
    return;
  }
  velocity += pendingForce_ * (dt / std::max(mass, 1e-4f));
  pendingForce_ = {};
  if (useGravity) velocity.y -= 9.81f * dt;
  Transform* t = transform();
  Vec3 p = t->Position() + velocity * dt;
  if (p.y <= groundHeight) {
    p.y = groundHeight;
    if (velocity.y < 0) velocity.y = -velocity.y * 0.3f;  // a small bounce
    if (std::fabs(velocity.y) < 0.5f) velocity.y = 0;
    // Friction on the floor brings the body to rest.
    float keep = std::max(0.0f, 1.0f - 6.0f * dt);
    velocity.x *= keep;
    velocity.z *= keep;
    // Below a crawl the body stops for good instead of creeping on for ever.
    if (velocity.y == 0 && velocity.x * velocity.x + velocity.z * velocity.z < 0.05f * 0.05f) velocity = {};
  }
  t->SetPosition(p);
}

// ---- world ----

void PhysicsWorld::Register(Collider* c) {
  if (c->number_ == 0) c->number_ = nextNumber_++;
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  byNumber_[c->number_] = c;
}

void PhysicsWorld::Unregister(Collider* c) {
  DropContacts(c);
  std::erase(colliders_, c);
  byNumber_.erase(c->number_);
}

void PhysicsWorld::Register(Rigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}

void PhysicsWorld::Unregister(Rigidbody* b) { std::erase(bodies_, b); }

void PhysicsWorld::DropContacts(const Collider* c) {
  std::erase_if(contacts_, [c](const auto& p) { return p.first == c->number_ || p.second == c->number_; });
}

void PhysicsWorld::ResolveSolids(const BodyFinder& bodies) {
  // Dynamic bodies with a solid sphere are pushed out of solid boxes in the ground plane.
  // The static solid boxes and their world shapes are gathered once per step (most
  // colliders are triggers, and nothing pushed here moves a box).
  std::vector<WorldShape> boxes;
  bool boxesGathered = false;
  for (Collider* c : colliders_) {
    if (c->isTrigger || c->shape() != Collider::Shape::Sphere) continue;
    auto* s = static_cast<SphereCollider*>(c);
    if (!s->isActiveAndEnabled()) continue;
    Rigidbody* body = bodies.Of(s);
    if (!body || !body->isActiveAndEnabled()) continue;
    if (!boxesGathered) {
      boxesGathered = true;
      for (Collider* o : colliders_) {
        if (o->isTrigger || o->shape() != Collider::Shape::Box) continue;
        if (!o->isActiveAndEnabled() || bodies.Of(o)) continue;
        boxes.emplace_back(*o);
      }
    }
    // The sphere only moves when pushed: its centre and radius are read again then.
    Vec3 center = s->WorldCenter();
    float r = s->WorldRadius();
    for (const WorldShape& box : boxes) {
      // Far apart along x or z (with room for rounding): the closest point, which lies
      // inside the box's bounds, is further than the radius, so there is no push.
      const float reach = r + 1e-3f;
      if (center.x + reach < box.mn.x || center.x - reach > box.mx.x || center.z + reach < box.mn.z ||
          center.z - reach > box.mx.z)
        continue;
      Vec3 q = box.Closest(center);
      Vec3 d = center - q;
      d.y = 0;
      float dist = d.Length();
      if (dist >= r) continue;
      if (dist < 1e-5f) continue;  // centre inside the box: leave it, walking out is allowed
      Vec3 push = d / dist * (r - dist);
      Transform* bt = body->transform();
      bt->SetPosition(bt->Position() + push);
      center = s->WorldCenter();
      r = s->WorldRadius();
    }
  }
}

void PhysicsWorld::Step(float dt) {
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies_))
    if (b->isActiveAndEnabled() && b->hasStarted()) b->Integrate(dt);
  const BodyFinder bodies(bodies_);
  ResolveSolids(bodies);

  // Overlaps of this step, between a collider with a rigid body and any other collider.
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  // A collider takes part once started, so an object made during a frame meets its
  // first contacts with its own components started and listening. Each one's body
  // and world shape are looked up once; nothing moves while the pairs are tested.
  struct Entry {
    Collider* collider;
    Rigidbody* body;
    WorldShape shape;
  };
  std::vector<Entry> active, reversed;
  active.reserve(colliders_.size());
  for (Collider* c : colliders_)
    if (c->isActiveAndEnabled() && c->hasStarted()) {
      Entry e{c, bodies.Of(c), WorldShape(*c)};
      // Bounds that are not numbers overlap nothing (every comparison fails).
      const WorldShape& w = e.shape;
      if (std::isnan(w.mn.x) || std::isnan(w.mn.y) || std::isnan(w.mn.z) || std::isnan(w.mx.x) || std::isnan(w.mx.y) ||
          std::isnan(w.mx.z))
        continue;
      // Reversed x bounds (a negative radius) do not fit the sweep: tested with all.
      (w.mn.x > w.mx.x ? reversed : active).push_back(e);
    }
  // Sweep along x: after sorting by the lower x bound, the colliders whose x extents
  // meet one entry's are the run of entries after it that start before it ends. Which
  // pairs are found does not depend on the order; the events follow the pair numbers.
  std::sort(active.begin(), active.end(), [](const Entry& a, const Entry& b) {
    return a.shape.mn.x != b.shape.mn.x ? a.shape.mn.x < b.shape.mn.x : a.collider->number_ < b.collider->number_;
  });
  auto test = [&now](const Entry& ea, const Entry& eb) {
    if (!ea.body && !eb.body) return;  // contacts need a rigid body on one side
    if (ea.body == eb.body) return;    // parts of one body do not meet
    Collider* a = ea.collider;
    Collider* b = eb.collider;
    if (!a->isTrigger && !b->isTrigger) return;  // solids only push, they do not report
    if (!ShapesOverlap(ea.shape, eb.shape)) return;
    now.insert({std::min(a->number_, b->number_), std::max(a->number_, b->number_)});
  };
  for (std::size_t i = 0; i < active.size(); ++i)
    for (std::size_t j = i + 1; j < active.size() && active[j].shape.mn.x <= active[i].shape.mx.x; ++j)
      test(active[i], active[j]);
  for (std::size_t i = 0; i < reversed.size(); ++i) {
    for (const Entry& e : active) test(reversed[i], e);
    for (std::size_t j = i + 1; j < reversed.size(); ++j) test(reversed[i], reversed[j]);
  }

  auto deliver = [](Collider* self, Collider* other, bool enter) {
    GameObject* g = self->gameObject();
    Rigidbody* body = self->attachedRigidbody();
    std::vector<GameObject*> receivers{g};
    if (body && body->gameObject() != g) receivers.push_back(body->gameObject());
    for (GameObject* r : receivers) {
      for (std::size_t i = 0; i < r->components().size(); ++i) {
        Component* comp = r->components()[i].get();
        if (!comp->hasStarted() || !comp->isActiveAndEnabled()) continue;
        if (enter)
          comp->OnTriggerEnter(other);
        else
          comp->OnTriggerExit(other);
      }
    }
  };

  std::vector<std::pair<std::uint64_t, std::uint64_t>> exits, enters;
  for (const auto& p : contacts_)
    if (!now.count(p)) exits.push_back(p);
  for (const auto& p : now)
    if (!contacts_.count(p)) enters.push_back(p);
  contacts_ = now;
  for (const auto& p : exits) {
    auto ia = byNumber_.find(p.first), ib = byNumber_.find(p.second);
    if (ia == byNumber_.end() || ib == byNumber_.end()) continue;
    deliver(ia->second, ib->second, false);
    deliver(ib->second, ia->second, false);
  }
  for (const auto& p : enters) {
    auto ia = byNumber_.find(p.first), ib = byNumber_.find(p.second);
    if (ia == byNumber_.end() || ib == byNumber_.end()) continue;
    if (!contacts_.count(p)) continue;  // a handler disabled one of the two
    if (!ia->second->isActiveAndEnabled() || !ib->second->isActiveAndEnabled()) continue;
    deliver(ia->second, ib->second, true);
    if (!ia->second->isActiveAndEnabled() || !ib->second->isActiveAndEnabled()) continue;
    deliver(ib->second, ia->second, true);
  }
}

}  // namespace engine
