/*
 * Keeps a tree of poses whose world values are composed lazily, and carries active and enabled
 * changes down that tree to component callbacks. A changed local pose only marks the subtree as
 * moved; the next read of a world value composes it from the root down and clears the mark.
 * Activity works in two passes: the cached hierarchy flags are refreshed first, then the callbacks
 * run, so a callback sees flags that are already settled. Components are owned by their object,
 * while the scene is told of those that need waking or starting.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/scene.h"

namespace engine {

// ---- Transform ----

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(newParent != this && "an object cannot be its own parent");
  // IsChildOf counts the transform itself, so with asserts compiled out a self-parent request also
  // ends here, leaving the tree unchanged.
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read while the old parent is still linked. Reading it also clears
  // moved_, so the MarkMoved below really walks the subtree instead of returning early.
  Vec3 pos = Position();
  Quat rot = Rotation();
  Vec3 scale = LossyScale();
  bool wasActive = owner_->activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  MarkMoved();
  // Only a collider in the moved subtree can move with another body now (goods and
  // money change hands many times a minute and carry none).
  if (Scene* scene = owner_->scene(); scene && HoldsCollider()) scene->physics.NoteHierarchyChange();
  // Joins the new parent already marked as moved, so a parent whose childrenMarked_ is set still
  // tells the truth.
  if (parent_) parent_->children_.push_back(this);
  owner_->RefreshHierarchyActive();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5; on an axis where the
    // parent is almost flat, the world value is used undivided.
    SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  owner_->PropagateActive(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name != head) continue;
    if (slash == std::string_view::npos) return c;
    // When the rest of the path fails below this child, the loop goes on to later siblings of the
    // same name: "a/b" finds the b under a second "a".
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

bool Transform::HoldsCollider() const {
  for (const auto& c : owner_->components_)
    if (ComponentCast<Collider>(c.get())) return true;
  for (const Transform* child : children_)
    if (child->HoldsCollider()) return true;
  return false;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetLocalPosition(const Vec3& value) {
  if (Same(value, localPosition_)) return;
  localPosition_ = value;
  MarkMoved();
}

void Transform::SetLocalRotation(const Quat& value) {
  if (Same(value, localRotation_)) return;
  localRotation_ = value;
  MarkMoved();
}

void Transform::SetLocalScale(const Vec3& value) {
  if (Same(value, localScale_)) return;
  localScale_ = value;
  MarkMoved();
}

void Transform::MarkMoved() {
  // Composing a transform composes its ancestors first, so nothing below a moved one can be up to
  // date and the walk may stop here.
  if (moved_) return;
  moved_ = true;
  if (standingColliders_) NoteStandingMoved();
  if (childrenMarked_) return;
  for (Transform* child : children_)
    if (!child->moved_) child->MarkMoved();  // the test inline: most children are still marked
  childrenMarked_ = true;
}

void Transform::NoteStandingMoved() const {
  if (Scene* scene = owner_->scene()) scene->physics.NoteStandingChange();
}

const Transform::WorldCache& Transform::Compose() const {
  WorldCache& w = world_;
  // Composed top-down with the same arithmetic as a walk through every parent:
  // position through the parent's rotation and per-axis scale, rotations normalized.
  if (parent_) {
    // Recurses through moved ancestors and stops at the first one whose cached pose still holds.
    const WorldCache& up = parent_->World();
    w.position = up.position + up.rotation * Vec3::Scale(up.scale, localPosition_);
    w.rotation = (up.rotation * localRotation_).Normalized();
    w.scale = Vec3::Scale(up.scale, localScale_);
  } else {
    w.position = localPosition_;
    w.rotation = localRotation_;
    w.scale = localScale_;
  }
  ++w.version;
  moved_ = false;
  // This child is now up to date, so the parent's next move has to visit its children again;
  // otherwise this pose would go stale unnoticed.
  if (parent_) parent_->childrenMarked_ = false;
  return w;
}

void Transform::SetPosition(const Vec3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
  SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world.Normalized());
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  const WorldCache& w = World();
  Vec3 p = w.rotation * Vec3::Scale(w.scale, local);
  return w.position + p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with almost
  // no scale yields 0, as its local coordinate can't be recovered.
  Vec3 d = Rotation().Inverse() * (world - Position());
  Vec3 s = LossyScale();
  auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : 0.0f; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
  Vec3 dir = worldTarget - Position();
  // A target closer than about 0.00001 units gives no usable direction, so the rotation is kept.
  if (dir.SqrLength() < 1e-10f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

// ---- Component ----

void Component::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  // Told to the scene even while the object is inactive, since this comes before the activity
  // test.
  if (value && owner_) {
    ++owner_->scene()->readiness_;
    owner_->scene()->NoteStartable(owner_);
  }
  if (destroyed_ || !owner_ || !owner_->activeInHierarchy()) return;
  if (!awoken_) {
    // Not woken yet (built in a batch): the wake sends OnEnable if still enabled then.
    if (value) owner_->scene()->WakeComponent(this);
    return;
  }
  if (value)
    OnEnable();
  else
    OnDisable();
}

// ---- GameObject ----

GameObject::GameObject(Scene* scene, std::string n, std::uint64_t id) : name(std::move(n)), scene_(scene), id_(id) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (value == active_) return;
  bool was = activeInHierarchy();
  active_ = value;
  // Flags for the whole subtree change before the first callback runs; the earlier value is kept
  // in was because PropagateActive compares against it.
  RefreshHierarchyActive();
  PropagateActive(was);
}

void GameObject::RefreshHierarchyActive() {
  const Transform* up = transform.parent_;
  const bool now = active_ && (!up || up->owner_->hierarchyActive_);
  // The children's values follow only from this one, so an unchanged value ends the walk.
  if (now == hierarchyActive_) return;
  hierarchyActive_ = now;
  if (now) {
    ++scene_->readiness_;
    scene_->NoteStartable(this);
    if (queuedComponents_ > 0) {
      ++scene_->wakeable_;
      scene_->wakeAll_ = true;
    }
  }
  for (Transform* child : transform.children_) child->owner_->RefreshHierarchyActive();
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  // Children follow their parent's change, unless they are inactive themselves.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Indexed rather than iterated, because a callback may add components and make the vector
    // reallocate.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (now) {
      if (!c->awoken_) {
        scene_->WakeComponent(c);  // wakes and enables
      } else if (c->enabled_ && activeInHierarchy()) {
        // Activity was asked again just before this, as an earlier callback in the loop may have
        // switched the object off.
        c->OnEnable();
      }
    } else if (c->enabled_ && c->awoken_) {
      c->OnDisable();
    }
  }
  // Walks a copy, since callbacks may re-parent children and alter the original list.
  for (Transform* child : std::vector<Transform*>(transform.children_)) {
    GameObject* g = child->gameObject();
    // A child switched off itself was inactive before and stays so, hence nothing below it changes
    // either.
    if (!g->active_) continue;
    g->PropagateActive(wasActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Taken before the move; the component's address stays the same even when components_
  // reallocates. Owner and storage are set before waking, so its callbacks can already reach the
  // object and find the component on it.
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_->ListComponent(raw);
  scene_->WakeComponent(raw);
}

}  // namespace engine
