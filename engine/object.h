// Scene objects: GameObject (name, tag, layer, active flag, children, components),
// its Transform, and the Component base with the lifecycle the Scene drives.
// Objects are owned by their Scene; destruction is deferred to the end of a frame.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace engine {

class Scene;
class GameObject;
class Collider;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // The pose relative to the parent. Setting a different value marks this transform
  // and everything below it as moved, so their world poses are composed again.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& value);
  void SetLocalRotation(const Quat& value);
  void SetLocalScale(const Vec3& value);

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  // Re-parents; with worldPositionStays the world pose is kept (scale approximately).
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  // A direct child by name, or a path "a/b/c" of names; null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

  Vec3 Position() const { return World().position; }
  void SetPosition(const Vec3& world);
  Quat Rotation() const { return World().rotation; }
  void SetRotation(const Quat& world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 LossyScale() const { return World().scale; }
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3::Up());
  // Changes whenever this transform's world pose is composed anew (it moved, or
  // something above it did): lets others keep what they derive from the pose.
  std::uint64_t worldVersion() const { return World().version; }

 private:
  friend class GameObject;
  friend class Scene;
  // The world pose, composed when first asked for after this transform or one above
  // it moved: a query on a still transform costs one flag test.
  struct WorldCache {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    std::uint64_t version = 0;  // 0: never composed
  };
  const WorldCache& World() const { return moved_ ? Compose() : world_; }
  const WorldCache& Compose() const;
  // Marks this transform and its subtree as moved; a subtree already marked is
  // skipped, as nothing in it has been composed since.
  void MarkMoved();
  // Tells physics that a standing collider on this transform moved.
  void NoteStandingMoved() const;
  // A collider on this transform or below it (destroyed ones count too).
  bool HoldsCollider() const;

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldCache world_;
  mutable bool moved_ = true;  // the world pose must be composed again
  // Every child is marked as moved: a child clears it when its pose is composed, so a
  // walker that moves step after step does not look at its unread children again.
  mutable bool childrenMarked_ = false;
  // Standing colliders (moving with no rigid body) on this transform: while any is,
  // a move is told to physics, which then need not check them every step.
  friend class Collider;
  std::uint16_t standingColliders_ = 0;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  Scene* scene() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  bool hasStarted() const { return started_; }
  // Shared with WeakRef: expires when this component is destroyed.
  const std::shared_ptr<int>& lifeToken() const { return token_; }

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool queued_ = false;         // in the scene's list of components waiting to wake
  std::uint64_t addOrder_ = 0;  // scene-wide order of AddComponent calls
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// dynamic_cast<T*>(c), remembered by the component's own class: a cast from one
// class to T either always fails or always moves the pointer by the same amount, so
// each class pays for the cast once per thread (a look-up by type is asked of every
// component on an object, many times a frame). A small table by class, a newer class
// taking the place of an older one in its slot.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  struct Known {
    const std::type_info* type;
    std::ptrdiff_t offset;
    bool fits;
  };
  constexpr std::size_t kSlots = 32;
  thread_local Known known[kSlots];
  const std::type_info* type = &typeid(*c);
  const auto bits = reinterpret_cast<std::uintptr_t>(type);
  Known& k = known[((bits >> 4) ^ (bits >> 9)) % kSlots];
  if (k.type != type) {
    T* t = dynamic_cast<T*>(c);
    k = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
  }
  return k.fits ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
}

class GameObject {
 public:
  GameObject(Scene* scene, std::string name, std::uint64_t id);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{this};

  std::uint64_t id() const { return id_; }
  Scene* scene() const { return scene_; }
  bool activeSelf() const { return active_; }
  // This object and every ancestor active (kept up to date on every change of either).
  bool activeInHierarchy() const { return hierarchyActive_ && !destroyed_; }
  void SetActive(bool value);
  bool isDestroyed() const { return destroyed_; }
  bool persistent() const { return persistent_; }
  const std::shared_ptr<int>& lifeToken() const { return token_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Searches this object, then its descendants depth first (inactive ones included).
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);
  // Recomputes the cached hierarchy activity here and, where it changed, below.
  void RefreshHierarchyActive();

  Scene* scene_;
  std::uint64_t id_;
  bool active_ = true;
  bool hierarchyActive_ = true;  // active_ and the parent's hierarchyActive_
  bool destroyed_ = false;
  bool persistent_ = false;
  // Components of this object in the scene's list of those waiting to wake.
  std::uint32_t queuedComponents_ = 0;
  // In the scene's list of objects whose woken components wait to start; and a count
  // of the notes that one of them may start now (see Scene::NoteStartable).
  bool waitsToStart_ = false;
  bool flushed_ = false;  // destroyed and being freed by the scene's flush
  std::uint32_t startNotes_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// Inline: the physics and update loops ask these of every component every step.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}
inline Transform* Component::transform() const { return owner_ ? &owner_->transform : nullptr; }
inline Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

// A non-owning reference that reads as null once its target is destroyed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like a pointer
  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? std::weak_ptr<int>(target->lifeToken()) : std::weak_ptr<int>();
  }
  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<int> token_;
};

}  // namespace engine
