#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"

namespace engine {

// ---- colliders ----

void Collider::Awake() { scene()->physics.Register(this); }
void Collider::OnDestroy() { scene()->physics.Unregister(this); }
void Collider::OnDisable() { scene()->physics.DropContacts(this); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

namespace {

// A transform's world rotation, scale and position from one walk down from its root,
// with the same arithmetic as Transform::Rotation, LossyScale and Position (which each
// walk the parents again on every level).
struct WorldPose {
  Quat rotation;
  Vec3 scale = Vec3::One();
  Vec3 position;

  explicit WorldPose(const Transform* t) {
    const Transform* chain[32];
    int depth = 0;
    for (const Transform* p = t; p && depth < 32; p = p->parent()) chain[depth++] = p;
    if (depth == 32 && chain[31]->parent()) {
      // Deeper than any scene here: the transform's own (slower) answers.
      rotation = t->Rotation();
      scale = t->LossyScale();
      position = t->Position();
      return;
    }
    const Transform* root = chain[depth - 1];
    rotation = root->localRotation;
    scale = root->localScale;
    position = root->localPosition;
    for (int i = depth - 2; i >= 0; --i) {
      const Transform* child = chain[i];
      position = position + rotation * Vec3::Scale(scale, child->localPosition);
      rotation = (rotation * child->localRotation).Normalized();
      scale = Vec3::Scale(scale, child->localScale);
    }
  }
  // Transform::TransformPoint(local).
  Vec3 Point(const Vec3& local) const { return position + rotation * Vec3::Scale(scale, local); }
};

Vec3 HalfExtents(const BoxCollider& b, const Vec3& s) {
  return {std::fabs(b.size.x * s.x) * 0.5f, std::fabs(b.size.y * s.y) * 0.5f, std::fabs(b.size.z * s.z) * 0.5f};
}

float Radius(const SphereCollider& sphere, const Vec3& s) {
  return sphere.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

Vec3 BoxCollider::WorldCenter() const { return WorldPose(transform()).Point(center); }

Vec3 BoxCollider::WorldHalfExtents() const { return HalfExtents(*this, transform()->LossyScale()); }

void BoxCollider::Bounds(Vec3& mn, Vec3& mx) const {
  const WorldPose pose(transform());
  Vec3 c = pose.Point(center);
  Vec3 h = HalfExtents(*this, pose.scale);
  Quat r = pose.rotation;
  Vec3 ax = r * Vec3{h.x, 0, 0}, ay = r * Vec3{0, h.y, 0}, az = r * Vec3{0, 0, h.z};
  Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
         std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  mn = c - e;
  mx = c + e;
}

Vec3 SphereCollider::WorldCenter() const { return WorldPose(transform()).Point(center); }

float SphereCollider::WorldRadius() const { return Radius(*this, transform()->LossyScale()); }

void SphereCollider::Bounds(Vec3& mn, Vec3& mx) const {
  const WorldPose pose(transform());
  Vec3 c = pose.Point(center);
  float r = Radius(*this, pose.scale);
  mn = c - Vec3{r, r, r};
  mx = c + Vec3{r, r, r};
}

namespace {

// Closest point of an oriented box to p, in world space.
Vec3 ClosestOnBox(const BoxCollider& b, const Vec3& p) {
  const WorldPose pose(b.transform());
  Quat r = pose.rotation;
  Vec3 c = pose.Point(b.center);
  Vec3 h = HalfExtents(b, pose.scale);
  Vec3 local = r.Inverse() * (p - c);
  local.x = std::clamp(local.x, -h.x, h.x);
  local.y = std::clamp(local.y, -h.y, h.y);
  local.z = std::clamp(local.z, -h.z, h.z);
  return c + r * local;
}

bool BoundsOverlap(const Collider& a, const Collider& b) {
  Vec3 amin, amax, bmin, bmax;
  a.Bounds(amin, amax);
  b.Bounds(bmin, bmax);
  return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
         amax.z >= bmin.z;
}

// The rigid body a collider moves with, as attachedRigidbody() finds it, looked up
// among the objects that carry a registered body: every live body registers when it
// wakes, and an active collider's parents are all active, so theirs have woken.
class BodyFinder {
 public:
  explicit BodyFinder(const std::vector<Rigidbody*>& bodies) {
    for (Rigidbody* b : bodies) {
      if (b->isDestroyed()) continue;
      const GameObject* o = b->gameObject();
      if (std::none_of(owners_.begin(), owners_.end(), [o](const auto& e) { return e.first == o; }))
        owners_.push_back({o, o->GetComponent<Rigidbody>()});
    }
  }
  Rigidbody* Of(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
      for (const auto& [o, body] : owners_)
        if (o == t->gameObject()) return body;
    return nullptr;
  }

 private:
  std::vector<std::pair<const GameObject*, Rigidbody*>> owners_;
};

}  // namespace

bool Overlaps(const Collider& a, const Collider& b) {
  if (!BoundsOverlap(a, b)) return false;
  auto* sa = dynamic_cast<const SphereCollider*>(&a);
  auto* sb = dynamic_cast<const SphereCollider*>(&b);
  auto* ba = dynamic_cast<const BoxCollider*>(&a);
  auto* bb = dynamic_cast<const BoxCollider*>(&b);
  if (sa && sb) {
    float r = sa->WorldRadius() + sb->WorldRadius();
    return (sa->WorldCenter() - sb->WorldCenter()).SqrLength() <= r * r;
  }
  if (sa && bb) {
    Vec3 c = sa->WorldCenter();
    return (ClosestOnBox(*bb, c) - c).SqrLength() <= sa->WorldRadius() * sa->WorldRadius();
  }
  if (ba && sb) return Overlaps(b, a);
  // Two boxes: their world bounds overlap (checked above). Boxes in the game are
  // pads and volumes turned by multiples of 90 degrees, where bounds are exact.
  return true;
}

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

void PhysicsWorld::ResolveSolids() {
  // Dynamic bodies with a solid sphere are pushed out of solid boxes in the ground plane.
  // The static solid boxes are gathered once per step (most colliders are triggers).
  const BodyFinder bodies(bodies_);
  std::vector<BoxCollider*> boxes;
  bool boxesGathered = false;
  for (Collider* c : colliders_) {
    if (c->isTrigger) continue;
    auto* s = dynamic_cast<SphereCollider*>(c);
    if (!s || !s->isActiveAndEnabled()) continue;
    Rigidbody* body = bodies.Of(s);
    if (!body || !body->isActiveAndEnabled()) continue;
    if (!boxesGathered) {
      boxesGathered = true;
      for (Collider* o : colliders_) {
        if (o->isTrigger) continue;
        auto* box = dynamic_cast<BoxCollider*>(o);
        if (!box || !box->isActiveAndEnabled() || bodies.Of(box)) continue;
        boxes.push_back(box);
      }
    }
    // The sphere only moves when pushed: its centre and radius are read again then.
    Vec3 center = s->WorldCenter();
    float r = s->WorldRadius();
    for (BoxCollider* box : boxes) {
      Vec3 q = ClosestOnBox(*box, center);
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
  ResolveSolids();

  // Overlaps of this step, between a collider with a rigid body and any other collider.
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  // A collider takes part once started, so an object made during a frame meets its
  // first contacts with its own components started and listening. Each one's body
  // and world bounds are looked up once; nothing moves while the pairs are tested.
  struct Entry {
    Collider* collider;
    Rigidbody* body;
    Vec3 mn, mx;
  };
  std::vector<Entry> active;
  active.reserve(colliders_.size());
  const BodyFinder bodies(bodies_);
  for (Collider* c : colliders_)
    if (c->isActiveAndEnabled() && c->hasStarted()) {
      Entry e{c, bodies.Of(c), {}, {}};
      c->Bounds(e.mn, e.mx);
      active.push_back(e);
    }
  for (const Entry& ea : active) {
    Rigidbody* ra = ea.body;
    if (!ra) continue;
    Collider* a = ea.collider;
    for (const Entry& eb : active) {
      Collider* b = eb.collider;
      if (a == b) continue;
      Rigidbody* rb = eb.body;
      if (rb == ra) continue;
      if (!a->isTrigger && !b->isTrigger) continue;  // solids only push, they do not report
      if (rb && b->number_ < a->number_) continue;   // the pair is seen from the lower number
      // Apart bounds rule a contact out, as they do first thing in Overlaps.
      if (ea.mn.x > eb.mx.x || ea.mx.x < eb.mn.x || ea.mn.y > eb.mx.y || ea.mx.y < eb.mn.y || ea.mn.z > eb.mx.z ||
          ea.mx.z < eb.mn.z)
        continue;
      if (!Overlaps(*a, *b)) continue;
      now.insert({std::min(a->number_, b->number_), std::max(a->number_, b->number_)});
    }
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
