// The Scene: owns every object and runs one frame in a fixed order (see Frame()).
// It also holds the per-scene services: time, tweens, named calls, physics, the
// walking graph, the UI tree's input routing, audio and the seeded random source.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/navigation.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace engine {

class Scene;

// Builds an object tree (a template); used for prefabs and for scene content.
using Prefab = std::function<GameObject*(Scene& scene, Transform* parent)>;
// Fills a freshly cleared scene with the content of a named scene.
using SceneBuilder = std::function<void(Scene& scene)>;

// A background scene load with an activation gate.
struct AsyncLoad {
  std::string sceneName;
  float progress = 0;  // 0.9 once loaded and waiting for activation, 1 when active
  bool allowSceneActivation = true;
  bool isDone = false;
};

class Scene {
 public:
  explicit Scene(std::uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene whose frame is running or that was made current last.
  static Scene* Current();
  void MakeCurrent();

  // ---- objects ----
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  // Marks the object and its children for destruction at the end of the frame.
  void Destroy(GameObject* obj, float delay = 0);
  void DestroyComponent(Component* c);
  // Keeps the object (a root) alive when another scene is loaded.
  void DontDestroyOnLoad(GameObject* obj);
  // While building, new components wake only at EndBuild (nesting allowed).
  void BeginBuild();
  void EndBuild();

  GameObject* Find(std::string_view name) const;  // first active object with the name
  std::vector<GameObject*> FindWithTag(std::string_view tag) const;
  // Look-ups by type read a list of the scene's components of that type, made on the
  // first look-up and kept up to date as components are added and freed, so they cost
  // the components of the type rather than a walk over the whole scene. The order is
  // the objects' creation order, then the order of the components on each object.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const Listed& e : ListOf(typeid(T), &CastTo<T>))
      if (Counts(e, includeInactive)) return static_cast<T*>(e.typed);
    return nullptr;
  }
  // Calls f(T*) for each component FindObjectsOfType would give, in its order, without
  // making the list; f must not add or free components.
  template <class T, class F>
  void ForEachObjectOfType(F&& f, bool includeInactive = false) const {
    for (const Listed& e : ListOf(typeid(T), &CastTo<T>))
      if (Counts(e, includeInactive)) f(static_cast<T*>(e.typed));
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Listed& e : ListOf(typeid(T), &CastTo<T>))
      if (Counts(e, includeInactive)) out.push_back(static_cast<T*>(e.typed));
    return out;
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // ---- frame ----
  // Runs one frame of `unscaledDelta` real seconds, in this order: time → input →
  // wake and start → updates → path answers → fixed steps (with trigger events) →
  // late updates → tweens → named calls → deferred destruction → a due scene switch.
  void Frame(float unscaledDelta);
  // Runs frames of `frameLength` until `seconds` of real time have passed.
  void Run(float seconds, float frameLength = 1.0f / 60.0f);

  // ---- scenes ----
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  // Clears every non-persistent object and builds the named scene: at once when
  // called between frames, at the end of the frame when called inside one.
  void LoadScene(const std::string& name);
  // Loads in the background; the switch happens at the end of the first frame in
  // which the load has finished and activation is allowed.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  // Called after every scene switch, before the new content is built.
  static void OnSceneLoading(std::function<void()> resetHook);

  // Whether anything is drawn. The headless game draws nothing, so what only changes
  // how things look (decoration tweens, props that trail their owners) is not run.
  void SetDrawn(bool drawn) {
    drawn_ = drawn;
    tweens.runDecorations = drawn;
  }
  bool drawn() const { return drawn_; }

  Time time;
  TweenManager tweens;
  Scheduler scheduler;
  PhysicsWorld physics;
  Navigation navigation;
  UISystem ui{this};
  AudioSystem audio;
  Random random;

 private:
  friend class GameObject;
  friend class Component;
  void WakeComponent(Component* c);
  // Something that may let a woken component of `g` start happened (it was woken,
  // enabled, or `g` turned active in the hierarchy): a waiting `g` is looked at again.
  void NoteStartable(GameObject* g);
  // A started component into the call lists of the passes it implements (`table` is
  // this scene's lists).
  static void Join(std::vector<Component*>& list, Component* c);
  static void JoinCallers(void* table, Component* c);
  // A component in the lists by type (from AddComponent).
  void ListComponent(Component* c);
  void WakePending();
  void StartPending();
  void FixedSteps();
  void FlushDestroyed();
  void Clear(bool keepPersistent);
  void SwitchTo(const std::string& name);

  // One entry of a list by type: the component and itself as the listed type.
  struct Listed {
    Component* component;
    void* typed;
  };
  using Cast = void* (*)(Component*);
  struct TypeList {
    Cast cast;
    std::vector<Listed> entries;  // sorted by (object id, addOrder_)
  };
  template <class T>
  static void* CastTo(Component* c) {
    return ComponentCast<T>(c);
  }
  const std::vector<Listed>& ListOf(const std::type_info& type, Cast cast) const;
  static bool Counts(const Listed& e, bool includeInactive);
  void UnlistDestroyed();

  std::vector<std::unique_ptr<GameObject>> objects_;
  // Keyed by the type's record, whose address is cheaper to hash than its name.
  mutable std::unordered_map<const std::type_info*, TypeList> typeLists_;
  // Per component class, the lists by type it belongs to and where the listed part
  // lies, worked out again when a list was added since.
  struct Membership {
    std::size_t listsSeen = 0;
    std::vector<std::pair<TypeList*, std::ptrdiff_t>> lists;
  };
  std::unordered_map<const std::type_info*, Membership> memberships_;
  std::uint64_t nextAddOrder_ = 1;
  std::vector<Component*> pendingWake_;
  std::vector<std::pair<double, GameObject*>> delayedDestroy_;
  std::vector<Component*> destroyedComponents_;
  std::vector<GameObject*> destroyedObjects_;  // marked by Destroy, not yet flushed
  int buildDepth_ = 0;
  // Bumped whenever something may become able to wake or start: an object turning
  // active in the hierarchy, a component enabled, a component woken. The wake and
  // start passes skip their (unchanged) waiting lists while it has not moved.
  std::uint64_t readiness_ = 1;
  // Bumped only by what may let a queued component wake: an object holding one turning
  // active in the hierarchy, a component queued.
  std::uint64_t wakeable_ = 1;
  // The whole waiting list must be looked at again: such an object turned active, a
  // pass ran inside a build, or entries were taken out. Otherwise those that waited at
  // the last pass still wait, and only the entries queued since are looked at.
  bool wakeAll_ = true;
  void Queue(Component* c);
  void Unqueue(Component* c);
  std::uint64_t wakeCheckedAt_ = 0, startCheckedAt_ = 0;
  std::size_t wakeWaiting_ = 0;  // pendingWake_'s size after the last full wake pass
  std::uint64_t nextId_ = 1;
  double fixedAccumulator_ = 0;
  bool hasDestroyed_ = false;
  bool inFrame_ = false;  // a LoadScene now waits for the end of the frame
  bool drawn_ = true;
  std::string activeSceneName_;
  std::shared_ptr<AsyncLoad> pendingLoad_;
};

}  // namespace engine
