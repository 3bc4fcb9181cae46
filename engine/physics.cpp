#include "engine/physics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <typeinfo>

#include "engine/scene.h"

namespace engine {

// ---- colliders ----

namespace {
std::atomic<std::uint64_t> colliderFieldEdits{0};
}  // namespace

std::uint64_t ColliderFieldEdits() { return colliderFieldEdits.load(std::memory_order_relaxed); }
void NoteColliderFieldEdit() { colliderFieldEdits.fetch_add(1, std::memory_order_relaxed); }

void Collider::Awake() { scene()->physics.Register(this); }
void Collider::Start() { scene()->physics.NoteSwitched(this); }
void Collider::OnDestroy() {
  SetStanding(false);
  scene()->physics.Unregister(this);
}
void Collider::OnEnable() { scene()->physics.NoteSwitched(this); }
void Collider::OnDisable() {
  scene()->physics.NoteSwitched(this);
  scene()->physics.DropContacts(this);
}

void Collider::SetStanding(bool standing) {
  if (standing == standing_) return;
  standing_ = standing;
  if (standing)
    ++transform()->standingColliders_;
  else
    --transform()->standingColliders_;
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

namespace {

// A transform's world rotation, scale and position, read from its cached world pose
// (the same values Transform::Rotation, LossyScale and Position give).
struct WorldPose {
  Quat rotation;
  Vec3 scale = Vec3::One();
  Vec3 position;

  explicit WorldPose(const Transform* t) : rotation(t->Rotation()), scale(t->LossyScale()), position(t->Position()) {}
};

Vec3 HalfExtents(const BoxCollider& b, const Vec3& s) {
  return {std::fabs(b.size.x * s.x) * 0.5f, std::fabs(b.size.y * s.y) * 0.5f, std::fabs(b.size.z * s.z) * 0.5f};
}

float Radius(const SphereCollider& sphere, const Vec3& s) {
  return sphere.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// Closest point of a box shape to p, in world space. An unturned box skips the two
// rotations, which would give back the same finite vectors (but for the sign of a
// zero, which the distances compared do not see).
Vec3 Closest(const ColliderShape& box, const Vec3& p) {
  Vec3 local = box.unturned ? p - box.center : box.rotation.Inverse() * (p - box.center);
  local.x = std::clamp(local.x, -box.half.x, box.half.x);
  local.y = std::clamp(local.y, -box.half.y, box.half.y);
  local.z = std::clamp(local.z, -box.half.z, box.half.z);
  return box.unturned ? box.center + local : box.center + box.rotation * local;
}

inline bool BoundsOverlap(const ColliderShape& a, const ColliderShape& b) {
  return a.mn.x <= b.mx.x && a.mx.x >= b.mn.x && a.mn.y <= b.mx.y && a.mx.y >= b.mn.y && a.mn.z <= b.mx.z &&
         a.mx.z >= b.mn.z;
}

bool ShapesOverlap(const ColliderShape& a, Collider::Shape ka, const ColliderShape& b, Collider::Shape kb) {
  if (!BoundsOverlap(a, b)) return false;
  const bool sa = ka == Collider::Shape::Sphere, sb = kb == Collider::Shape::Sphere;
  if (sa && sb) {
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrLength() <= r * r;
  }
  if (sa) return (Closest(b, a.center) - a.center).SqrLength() <= a.radius * a.radius;
  if (sb) return ShapesOverlap(b, kb, a, ka);
  // Two boxes: their world bounds overlap (checked above). Boxes in the game are
  // pads and volumes turned by multiples of 90 degrees, where bounds are exact.
  return true;
}

bool HasNan(const ColliderShape& w) {
  return std::isnan(w.mn.x) || std::isnan(w.mn.y) || std::isnan(w.mn.z) || std::isnan(w.mx.x) || std::isnan(w.mx.y) ||
         std::isnan(w.mx.z);
}

}  // namespace

const ColliderShape& Collider::Compose(std::uint64_t version, const Vec3& size, float radius) const {
  const bool sphere = shape_ == Shape::Sphere;
  const WorldPose pose(transform());
  ColliderShape& w = cached_;
  // Moved without turning or scaling, with the same local fields: the centre's offset
  // and the extents are those worked out last time (the same arithmetic on the same
  // values), only the position is new.
  if (composed_ != 0 && Same(pose.rotation, composedRotation_) && Same(pose.scale, composedScale_) &&
      Same<Vec3>(center, cachedCenter_) && Same(size, cachedSize_) && Same(radius, cachedRadius_)) {
    w.center = pose.position + composedOffset_;
    w.mn = w.center - composedExtent_;
    w.mx = w.center + composedExtent_;
    w.nanBounds = HasNan(w);
    ++composed_;
    cachedVersion_ = version;
    return w;
  }
  composedOffset_ = pose.rotation * Vec3::Scale(pose.scale, center);
  w.center = pose.position + composedOffset_;
  if (sphere) {
    w.radius = Radius(*static_cast<const SphereCollider*>(this), pose.scale);
    composedExtent_ = Vec3{w.radius, w.radius, w.radius};
  } else {
    w.half = HalfExtents(*static_cast<const BoxCollider*>(this), pose.scale);
    w.rotation = pose.rotation;
    w.unturned = w.rotation.x == 0 && w.rotation.y == 0 && w.rotation.z == 0 && w.rotation.w == 1;
    const Vec3 h = w.half;
    const Quat r = w.rotation;
    Vec3 ax = r * Vec3{h.x, 0, 0}, ay = r * Vec3{0, h.y, 0}, az = r * Vec3{0, 0, h.z};
    composedExtent_ = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                       std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                       std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  }
  w.mn = w.center - composedExtent_;
  w.mx = w.center + composedExtent_;
  w.nanBounds = HasNan(w);
  ++composed_;
  cachedVersion_ = version;
  cachedCenter_ = center;
  cachedSize_ = size;
  cachedRadius_ = radius;
  composedRotation_ = pose.rotation;
  composedScale_ = pose.scale;
  return w;
}

void Collider::Bounds(Vec3& mn, Vec3& mx) const {
  const ColliderShape& shape = WorldShape();
  mn = shape.mn;
  mx = shape.mx;
}

bool Overlaps(const Collider& a, const Collider& b) {
  return ShapesOverlap(a.WorldShape(), a.shape(), b.WorldShape(), b.shape());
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
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) {
    colliders_.push_back(c);
    sweepOrder_.push_back(c);
    sweepStale_ = true;
  }
  solidsStale_ = true;
  byNumber_[c->number_] = c;
}

void PhysicsWorld::Unregister(Collider* c) {
  DropContacts(c);
  std::erase(switched_, c);
  std::erase(colliders_, c);
  std::erase(sweepOrder_, c);
  sweepStale_ = true;
  solidsStale_ = true;
  byNumber_.erase(c->number_);
}

void PhysicsWorld::Register(Rigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
  bodiesChanged_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
  std::erase(bodies_, b);
  bodiesChanged_ = true;
}

void PhysicsWorld::DropContacts(const Collider* c) {
  std::erase_if(contacts_, [c](const Pair& p) { return p.first == c->number_ || p.second == c->number_; });
}

// What GetComponent<Rigidbody>() finds, by exact type (the class is final), without
// a dynamic_cast over the object's other components.
Rigidbody* PhysicsWorld::FirstBodyOn(const GameObject* o) {
  for (const auto& c : o->components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(Rigidbody) && !c->isDestroyed()) return static_cast<Rigidbody*>(c.get());
  }
  return nullptr;
}

// The objects with a live registered body, in registration order, each with the
// first live body on it (what GetComponentInParent finds). When the list or any
// parent link changed, every collider looks its body up again.
void PhysicsWorld::RefreshOwners() {
  // The owners change only when a body registers or leaves, or one is destroyed (the
  // first live body on its object may then be another).
  std::size_t destroyed = 0;
  for (const Rigidbody* b : bodies_) destroyed += b->isDestroyed();
  if (!bodiesChanged_ && destroyed == destroyedBodies_) return;
  bodiesChanged_ = false;
  destroyedBodies_ = destroyed;
  ownersNow_.clear();
  for (Rigidbody* b : bodies_) {
    if (b->isDestroyed()) continue;
    const GameObject* o = b->gameObject();
    if (std::any_of(ownersNow_.begin(), ownersNow_.end(), [o](const Owner& w) { return w.object == o; })) continue;
    ownersNow_.push_back({o, FirstBodyOn(o)});
  }
  if (ownersNow_ != owners_) {
    owners_.swap(ownersNow_);
    ownerBodies_.clear();
    for (const Owner& w : owners_) ownerBodies_.emplace(w.object, w.body);
    ++bodyStamp_;
  }
}

// The rigid body a collider moves with, as attachedRigidbody() finds it, among the
// objects that carry a registered body: every live body registers when it wakes, and
// an active collider's parents are all active, so theirs have woken.
Rigidbody* PhysicsWorld::LookUpBody(Collider* c) const {
  Rigidbody* found = nullptr;
  if (!owners_.empty())
    for (const Transform* t = c->transform(); t && !found; t = t->parent()) {
      const auto it = ownerBodies_.find(t->gameObject());
      if (it != ownerBodies_.end()) found = it->second;
    }
  c->stepBody_ = found;
  c->stepBodyStamp_ = bodyStamp_;
  return found;
}

// The solid spheres (in registration order) and the solid standing boxes with their
// world shapes, gathered again only after a collider came, went, changed a field, was
// switched on or off, or a standing one moved, or the bodies changed.
void PhysicsWorld::GatherSolids() {
  solidSpheres_.clear();
  boxes_.clear();
  for (Collider* c : colliders_) {
    if (c->isTrigger) continue;
    if (c->shape() == Collider::Shape::Sphere)
      solidSpheres_.push_back(static_cast<SphereCollider*>(c));
    else if (c->isActiveAndEnabled() && !BodyOf(c))
      boxes_.push_back(&c->WorldShape());
  }
  solidClear_.assign(solidSpheres_.size(), 0);
  solidsStale_ = false;
  solidsStamp_ = bodyStamp_;
  solidsEdits_ = ColliderFieldEdits();
}

void PhysicsWorld::ResolveSolids() {
  // Dynamic bodies with a solid sphere are pushed out of solid boxes in the ground plane
  // (nothing pushed here moves a box).
  if (solidsStale_ || solidsStamp_ != bodyStamp_ || solidsEdits_ != ColliderFieldEdits()) GatherSolids();
  for (std::size_t k = 0; k < solidSpheres_.size(); ++k) {
    SphereCollider* s = solidSpheres_[k];
    if (!s->isActiveAndEnabled()) continue;
    Rigidbody* body = BodyOf(s);
    if (!body || !body->isActiveAndEnabled()) continue;
    // The sphere only moves when pushed: its centre and radius are read again then.
    Vec3 center = s->WorldCenter();
    float r = s->WorldRadius();
    // The same shape that stood clear of the same boxes last time stands clear again.
    if (solidClear_[k] == s->composed_) continue;
    bool pushed = false;
    for (const ColliderShape* box : boxes_) {
      // Far apart along x or z (with room for rounding): the closest point, which lies
      // inside the box's bounds, is further than the radius, so there is no push.
      const float reach = r + 1e-3f;
      if (center.x + reach < box->mn.x || center.x - reach > box->mx.x || center.z + reach < box->mn.z ||
          center.z - reach > box->mx.z)
        continue;
      Vec3 q = Closest(*box, center);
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
      pushed = true;
    }
    solidClear_[k] = pushed ? 0 : s->composed_;
  }
}

namespace {

// Sorted by the lower x bound, ties by registration number. The entries come in last
// step's order, so an insertion sort has little to do.
template <class Entry>
void SortByMinX(std::vector<Entry>& v) {
  auto before = [](const Entry& a, const Entry& b) {
    return a.minX != b.minX ? a.minX < b.minX : a.collider->physicsNumber() < b.collider->physicsNumber();
  };
  // Most steps nothing passed another: only the neighbours are compared.
  if (std::is_sorted(v.begin(), v.end(), before)) return;
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (!before(v[i], v[i - 1])) continue;
    const Entry e = v[i];
    std::size_t j = i;
    for (; j > 0 && before(e, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = e;
  }
}

}  // namespace

void PhysicsWorld::NoteSwitched(Collider* c) {
  // The body it moved with at the last step, while that still holds; pushing solids
  // gathers again either way, as it lists the live solid spheres.
  solidsStale_ = true;
  if (c->stepBodyStamp_ == bodyStamp_ && c->stepBody_) {
    if (std::find(switched_.begin(), switched_.end(), c) == switched_.end()) switched_.push_back(c);
  } else {
    standingChanged_ = true;
  }
}

// The moving colliders switched since the last step into or out of the moving list,
// as a gathering would have them; false when one does not fit the sweep (a gathering
// is then due).
bool PhysicsWorld::TakeSwitched() {
  for (Collider* c : switched_) {
    auto at = std::find_if(moving_.begin(), moving_.end(), [c](const Entry& e) { return e.collider == c; });
    const bool takesPart = c->isActiveAndEnabled() && c->hasStarted();
    if (!takesPart) {
      if (at != moving_.end()) moving_.erase(at);
      continue;
    }
    if (at != moving_.end()) continue;
    const ColliderShape& w = c->WorldShape();
    Rigidbody* body = BodyOf(c);
    if (!body || w.nanBounds || w.mn.x > w.mx.x) return false;
    moving_.push_back(Entry{w.mn.x, w.mx.x, body, c, &w});
  }
  switched_.clear();
  return true;
}

// Last step's lists, brought up to date, when they still hold: no collider came or
// went, no body changed, no collider was enabled, disabled or started, no collider's
// fields changed and no standing collider moved (each is told to physics as it
// happens). Colliders moving with a body are read again and sorted.
bool PhysicsWorld::ReuseSweep() {
  if (sweepStale_ || standingChanged_ || restLive_ || sweepStamp_ != bodyStamp_ || fieldEdits_ != ColliderFieldEdits())
    return false;
  if (!switched_.empty() && !TakeSwitched()) return false;
  for (Entry& e : moving_) {
    if (!e.collider->isActiveAndEnabled()) return false;
    const ColliderShape& w = e.collider->WorldShape();
    if (w.nanBounds || w.mn.x > w.mx.x) return false;
    e.minX = w.mn.x;
    e.maxX = w.mx.x;
  }
  SortByMinX(moving_);
  return true;
}

// The lists gathered anew from every collider, each one's body and world shape looked
// up once. A collider takes part once started, so an object made during a frame meets
// its first contacts with its own components started and listening.
void PhysicsWorld::GatherSweep() {
  ++gatherings_;
  switched_.clear();
  standingChanged_ = false;
  fieldEdits_ = ColliderFieldEdits();
  restLive_ = false;
  moving_.clear();
  fixed_.clear();
  reversed_.clear();
  sweepRest_.clear();
  for (Collider* c : sweepOrder_) {
    // A collider without a body tells physics when it moves from now on.
    c->SetStanding(BodyOf(c) == nullptr);
    if (!c->isActiveAndEnabled() || !c->hasStarted()) {
      sweepRest_.push_back(c);
      continue;
    }
    const ColliderShape& w = c->WorldShape();
    // Bounds that are not numbers overlap nothing (every comparison fails); such a
    // collider is looked at again every step.
    if (w.nanBounds) {
      sweepRest_.push_back(c);
      restLive_ = true;
      continue;
    }
    const Entry e{w.mn.x, w.mx.x, BodyOf(c), c, &w};
    // Reversed x bounds (a negative radius) do not fit the sweep: tested with all.
    if (w.mn.x > w.mx.x) {
      sweepRest_.push_back(c);
      restLive_ = true;
      reversed_.push_back(e);
    } else {
      (e.body ? moving_ : fixed_).push_back(e);
    }
  }
  // Both lists sorted by the lower x bound. Which pairs are found does not depend on
  // the order; the events follow the pair numbers.
  SortByMinX(moving_);
  SortByMinX(fixed_);
  sweepOrder_.clear();
  for (const Entry& e : moving_) sweepOrder_.push_back(e.collider);
  for (const Entry& e : fixed_) sweepOrder_.push_back(e.collider);
  sweepOrder_.insert(sweepOrder_.end(), sweepRest_.begin(), sweepRest_.end());
  BuildGrid();

  sweepStale_ = false;
  sweepStamp_ = bodyStamp_;
}

namespace {
bool FiniteXZ(const ColliderShape& w) {
  return std::isfinite(w.mn.x) && std::isfinite(w.mx.x) && std::isfinite(w.mn.z) && std::isfinite(w.mx.z);
}
}  // namespace

// The grid cell holding v along one axis, from the grid's lower edge; values off the
// grid go to its first or last cell, so extents that meet share a cell.
int PhysicsWorld::CellOf(float v, float origin, int cells) const {
  const float f = (v - origin) / gridCell_;
  if (!(f > 0)) return 0;
  return f >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<int>(f);
}

void PhysicsWorld::BuildGrid() {
  // Most gatherings follow a change of parent links elsewhere and find the standing
  // colliders as they were: the grid then stands.
  bool same = gridFixed_.size() == fixed_.size();
  for (std::size_t k = 0; same && k < fixed_.size(); ++k) {
    const ColliderShape& w = *fixed_[k].shape;
    const GridKey& g = gridFixed_[k];
    same = g.collider == fixed_[k].collider && Same(g.mnX, w.mn.x) && Same(g.mxX, w.mx.x) && Same(g.mnZ, w.mn.z) &&
           Same(g.mxZ, w.mx.z);
  }
  if (same) return;
  gridFixed_.clear();
  for (const Entry& e : fixed_)
    gridFixed_.push_back({e.collider, e.shape->mn.x, e.shape->mx.x, e.shape->mn.z, e.shape->mx.z});
  cellStart_.clear();
  cellItems_.clear();
  wide_.clear();
  seen_.clear();
  query_ = 0;
  gridW_ = gridD_ = 0;
  float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  bool any = false;
  for (std::size_t k = 0; k < fixed_.size(); ++k) {
    const ColliderShape& w = *fixed_[k].shape;
    if (!FiniteXZ(w)) {
      wide_.push_back(static_cast<std::uint32_t>(k));
      continue;
    }
    x0 = any ? std::min(x0, w.mn.x) : w.mn.x;
    x1 = any ? std::max(x1, w.mx.x) : w.mx.x;
    z0 = any ? std::min(z0, w.mn.z) : w.mn.z;
    z1 = any ? std::max(z1, w.mx.z) : w.mx.z;
    any = true;
  }
  if (!any) return;
  // About 16 cells along the longer side, none smaller than a unit.
  constexpr int kMaxCells = 16;
  const double spanX = static_cast<double>(x1) - x0, spanZ = static_cast<double>(z1) - z0;
  gridCell_ = static_cast<float>(std::max(1.0, std::max(spanX, spanZ) / kMaxCells));
  if (!std::isfinite(gridCell_)) gridCell_ = std::numeric_limits<float>::max();
  gridX0_ = x0;
  gridZ0_ = z0;
  gridW_ = static_cast<int>(std::clamp(spanX / gridCell_ + 1, 1.0, static_cast<double>(kMaxCells + 2)));
  gridD_ = static_cast<int>(std::clamp(spanZ / gridCell_ + 1, 1.0, static_cast<double>(kMaxCells + 2)));
  cellStart_.assign(static_cast<std::size_t>(gridW_) * gridD_ + 1, 0);
  auto cells = [this](const ColliderShape& w, int& cx0, int& cx1, int& cz0, int& cz1) {
    cx0 = CellOf(w.mn.x, gridX0_, gridW_);
    cx1 = CellOf(w.mx.x, gridX0_, gridW_);
    cz0 = CellOf(w.mn.z, gridZ0_, gridD_);
    cz1 = CellOf(w.mx.z, gridZ0_, gridD_);
  };
  // Counted, then placed.
  std::vector<std::uint32_t>& fill = seen_;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < fixed_.size(); ++k) {
      const ColliderShape& w = *fixed_[k].shape;
      if (!FiniteXZ(w)) continue;
      int cx0, cx1, cz0, cz1;
      cells(w, cx0, cx1, cz0, cz1);
      for (int z = cz0; z <= cz1; ++z)
        for (int x = cx0; x <= cx1; ++x) {
          const std::size_t cell = static_cast<std::size_t>(z) * gridW_ + x;
          if (pass == 0)
            ++cellStart_[cell + 1];
          else
            cellItems_[fill[cell]++] = static_cast<std::uint32_t>(k);
        }
    }
    if (pass == 0) {
      for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
      cellItems_.resize(cellStart_.back());
      fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    }
  }
  seen_.assign(fixed_.size(), 0);
}

void PhysicsWorld::GatherNear(const Entry& m) {
  Collider& c = *m.collider;
  const ColliderShape& w = *m.shape;
  // Room to walk for a few steps before the list is gathered again.
  constexpr float kRoom = 1.0f;
  c.nearX0_ = w.mn.x - kRoom;
  c.nearX1_ = w.mx.x + kRoom;
  c.nearZ0_ = w.mn.z - kRoom;
  c.nearZ1_ = w.mx.z + kRoom;
  c.nearStamp_ = gatherings_;
  c.near_.assign(wide_.begin(), wide_.end());
  if (gridW_ == 0) return;
  if (++query_ == 0) {  // the stamps wrapped: none of them is this query's
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  // A standing collider whose bounds meet the box shares a cell with it, as cells
  // follow the bounds in order.
  const int cx0 = CellOf(c.nearX0_, gridX0_, gridW_), cx1 = CellOf(c.nearX1_, gridX0_, gridW_);
  const int cz0 = CellOf(c.nearZ0_, gridZ0_, gridD_), cz1 = CellOf(c.nearZ1_, gridZ0_, gridD_);
  for (int z = cz0; z <= cz1; ++z)
    for (int x = cx0; x <= cx1; ++x) {
      const std::size_t cell = static_cast<std::size_t>(z) * gridW_ + x;
      for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const std::uint32_t k = cellItems_[i];
        if (seen_[k] == query_) continue;
        seen_[k] = query_;
        c.near_.push_back(k);
      }
    }
}

namespace {

// Whether two colliders met in this step's tests touch, as a pair of their numbers
// (lower first). Most pairs met along x are apart in y or z: their bounds are compared
// before the full test (which compares them again, so the result is the same).
template <class Entry>
inline bool Touch(const Entry& ea, const Entry& eb) {
  if (!BoundsOverlap(*ea.shape, *eb.shape)) return false;
  const Collider* a = ea.collider;
  const Collider* b = eb.collider;
  if (!a->isTrigger && !b->isTrigger) return false;  // solids only push, they do not report
  return ShapesOverlap(*ea.shape, a->shape(), *eb.shape, b->shape());
}

}  // namespace

// Each moving collider's pairs with the standing colliders of its near list (those in
// the grid cells around its bounds, each listed once). When the sweep's
// lists were kept (no standing collider changed) a moving collider that kept its
// shape keeps last step's pairs: most of the shop's figures stand still at any time.
void PhysicsWorld::FindStandingPairs(bool reused) {
  hits_.clear();
  auto test = [this](const Entry& m, const Entry& s) {
    if (!Touch(m, s)) return;
    const std::uint64_t a = m.collider->number_, b = s.collider->number_;
    hits_.push_back({std::min(a, b), std::max(a, b)});
  };
  for (Entry& m : moving_) {
    const auto at = static_cast<std::uint32_t>(hits_.size());
    if (reused && m.composed == m.collider->composed_) {
      for (std::uint32_t i = 0; i < m.hits; ++i) hits_.push_back(lastHits_[m.hitsAt + i]);
    } else {
      // Bounds inside the box the near list was gathered for meet only colliders on it.
      const Collider& c = *m.collider;
      const ColliderShape& w = *m.shape;
      if (c.nearStamp_ != gatherings_ ||
          !(w.mn.x >= c.nearX0_ && w.mx.x <= c.nearX1_ && w.mn.z >= c.nearZ0_ && w.mx.z <= c.nearZ1_))
        GatherNear(m);
      for (std::uint32_t k : c.near_) test(m, fixed_[k]);
      m.composed = c.composed_;
    }
    m.hitsAt = at;
    m.hits = static_cast<std::uint32_t>(hits_.size()) - at;
  }
  now_.insert(now_.end(), hits_.begin(), hits_.end());
  lastHits_.swap(hits_);
}

// Fills now_ with this step's overlaps (sorted), between a collider with a rigid body
// and any other collider; nothing moves while the pairs are tested.
void PhysicsWorld::FindOverlaps() {
  const bool reused = ReuseSweep();
  if (!reused) GatherSweep();
  now_.clear();
  auto test = [this](const Entry& ea, const Entry& eb) {
    if (!Touch(ea, eb)) return;
    const std::uint64_t a = ea.collider->number_, b = eb.collider->number_;
    now_.push_back({std::min(a, b), std::max(a, b)});
  };
  // Contacts need a rigid body on one side, and parts of one body do not meet, so two
  // colliders that both stand still are never paired. Colliders of different bodies:
  // the run of entries after each one that start before it ends.
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    const Entry& ea = moving_[i];
    for (std::size_t j = i + 1; j < moving_.size() && moving_[j].minX <= ea.maxX; ++j)
      if (ea.body != moving_[j].body) test(ea, moving_[j]);
  }
  FindStandingPairs(reused);
  auto mayMeet = [](const Entry& ea, const Entry& eb) { return (ea.body || eb.body) && ea.body != eb.body; };
  for (std::size_t i = 0; i < reversed_.size(); ++i) {
    for (const std::vector<Entry>* list : {&moving_, &fixed_})
      for (const Entry& e : *list)
        if (mayMeet(reversed_[i], e)) test(reversed_[i], e);
    for (std::size_t j = i + 1; j < reversed_.size(); ++j)
      if (mayMeet(reversed_[i], reversed_[j])) test(reversed_[i], reversed_[j]);
  }
  // Each pair is tested once, so sorting leaves no repeats.
  std::sort(now_.begin(), now_.end());
}

void PhysicsWorld::Deliver(Collider* self, Collider* other, bool enter) {
  GameObject* g = self->gameObject();
  Rigidbody* body = self->attachedRigidbody();
  GameObject* receivers[2] = {g, body && body->gameObject() != g ? body->gameObject() : nullptr};
  for (GameObject* r : receivers) {
    if (!r) continue;
    for (std::size_t i = 0; i < r->components().size(); ++i) {
      Component* comp = r->components()[i].get();
      if (!comp->hasStarted() || !comp->isActiveAndEnabled()) continue;
      if (enter)
        comp->OnTriggerEnter(other);
      else
        comp->OnTriggerExit(other);
    }
  }
}

void PhysicsWorld::Step(float dt) {
  integrating_.assign(bodies_.begin(), bodies_.end());
  for (Rigidbody* b : integrating_)
    if (b->isActiveAndEnabled() && b->hasStarted()) b->Integrate(dt);
  RefreshOwners();
  ResolveSolids();
  FindOverlaps();

  exits_.clear();
  enters_.clear();
  std::set_difference(contacts_.begin(), contacts_.end(), now_.begin(), now_.end(), std::back_inserter(exits_));
  std::set_difference(now_.begin(), now_.end(), contacts_.begin(), contacts_.end(), std::back_inserter(enters_));
  contacts_.swap(now_);
  auto contact = [this](const Pair& p) { return std::binary_search(contacts_.begin(), contacts_.end(), p); };
  for (const Pair& p : exits_) {
    auto ia = byNumber_.find(p.first), ib = byNumber_.find(p.second);
    if (ia == byNumber_.end() || ib == byNumber_.end()) continue;
    Deliver(ia->second, ib->second, false);
    Deliver(ib->second, ia->second, false);
  }
  for (const Pair& p : enters_) {
    auto ia = byNumber_.find(p.first), ib = byNumber_.find(p.second);
    if (ia == byNumber_.end() || ib == byNumber_.end()) continue;
    if (!contact(p)) continue;  // a handler disabled one of the two
    if (!ia->second->isActiveAndEnabled() || !ib->second->isActiveAndEnabled()) continue;
    Deliver(ia->second, ib->second, true);
    if (!ia->second->isActiveAndEnabled() || !ib->second->isActiveAndEnabled()) continue;
    Deliver(ib->second, ia->second, true);
  }
}

}  // namespace engine
