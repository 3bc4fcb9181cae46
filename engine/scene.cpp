#include "engine/scene.h"

#include <algorithm>

#include "engine/prefs.h"

namespace engine {

namespace {
Scene* gCurrent = nullptr;

std::map<std::string, SceneBuilder>& Builders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// Most components (meshes, colliders, UI pieces) leave Update, FixedUpdate and
// LateUpdate as the base's empty calls, so each pass walks only the objects that
// have a started component implementing its call: skipping an empty call changes
// nothing. GCC can name the function a virtual call would reach; elsewhere every
// component counts as implementing every call.
using Call = void (Component::*)();
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
bool Implements(Component* c, Call call) {
  using Fn = void (*)(Component*);
  static Component probe;
  return reinterpret_cast<Fn>(c->*call) != reinterpret_cast<Fn>(probe.*call);
}
#pragma GCC diagnostic pop
#else
bool Implements(Component*, Call) { return true; }
#endif

// Per scene, for each pass: the started components implementing its call, in their
// objects' creation (id) order and then in the order they were added, which is their
// order on the object. A component joins when it starts and leaves when it is
// destroyed; flags and activity are still checked on every call.
struct Callers {
  std::vector<Component*> update, fixedUpdate, lateUpdate;
  // The objects with a woken component not yet started, by id (creation order), to be
  // looked at by the next start pass.
  std::map<std::uint64_t, GameObject*> toStart;
  // Those found waiting (their woken components disabled, or the object inactive):
  // looked at again only once told that one of them may start (NoteStartable).
  std::map<std::uint64_t, GameObject*> waiting;
};
std::map<const Scene*, Callers>& CallerTable() {
  static std::map<const Scene*, Callers> table;
  return table;
}

}  // namespace

void Scene::Join(std::vector<Component*>& list, Component* c) {
  auto before = [](const Component* a, const Component* b) {
    const std::uint64_t ia = a->owner_->id(), ib = b->owner_->id();
    return ia != ib ? ia < ib : a->addOrder_ < b->addOrder_;
  };
  auto at = std::lower_bound(list.begin(), list.end(), c, before);
  if (at == list.end() || *at != c) list.insert(at, c);
}

void Scene::JoinCallers(void* table, Component* c) {
  Callers& callers = *static_cast<Callers*>(table);
  if (Implements(c, &Component::Update)) Join(callers.update, c);
  if (Implements(c, &Component::FixedUpdate)) Join(callers.fixedUpdate, c);
  if (Implements(c, &Component::LateUpdate)) Join(callers.lateUpdate, c);
}

Scene::Scene(std::uint64_t seed) : random(seed) { MakeCurrent(); }

Scene::~Scene() {
  MakeCurrent();
  Clear(false);
  CallerTable().erase(this);
  if (gCurrent == this) gCurrent = nullptr;
}

Scene* Scene::Current() { return gCurrent; }
void Scene::MakeCurrent() { gCurrent = this; }

// ---- objects ----

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(this, std::move(name), nextId_++);
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) raw->transform.SetParent(parent, false);
  return raw;
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
  BeginBuild();
  GameObject* root = prefab(*this, parent);
  EndBuild();
  return root;
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  assert(buildDepth_ > 0);
  if (--buildDepth_ == 0) WakePending();
}

void Scene::WakeComponent(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  if (buildDepth_ > 0 || !c->owner_->activeInHierarchy()) {
    if (!c->queued_) Queue(c);
    ++readiness_;
    ++wakeable_;
    return;
  }
  c->awoken_ = true;
  ++readiness_;
  NoteStartable(c->owner_);
  CallerTable()[this].toStart[c->owner_->id()] = c->owner_;
  c->Awake();
  if (c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) c->OnEnable();
}

void Scene::NoteStartable(GameObject* g) {
  ++g->startNotes_;
  if (!g->waitsToStart_) return;
  g->waitsToStart_ = false;
  Callers& callers = CallerTable()[this];
  callers.waiting.erase(g->id());
  callers.toStart[g->id()] = g;
}

void Scene::ListComponent(Component* c) {
  c->addOrder_ = nextAddOrder_++;
  auto before = [](const Component* a, const Listed& e) {
    const std::uint64_t ia = a->owner_->id(), ib = e.component->owner_->id();
    return ia != ib ? ia < ib : a->addOrder_ < e.component->addOrder_;
  };
  // Which lists a component joins follows from its class alone.
  Membership& m = memberships_[&typeid(*c)];
  if (m.listsSeen != typeLists_.size()) {
    m.lists.clear();
    for (auto& [type, list] : typeLists_)
      if (void* typed = list.cast(c))
        m.lists.emplace_back(&list, static_cast<char*>(typed) - reinterpret_cast<char*>(c));
    m.listsSeen = typeLists_.size();
  }
  for (const auto& [list, offset] : m.lists) {
    auto at = std::upper_bound(list->entries.begin(), list->entries.end(), c, before);
    list->entries.insert(at, Listed{c, reinterpret_cast<char*>(c) + offset});
  }
}

const std::vector<Scene::Listed>& Scene::ListOf(const std::type_info& type, Cast cast) const {
  auto it = typeLists_.find(&type);
  if (it != typeLists_.end()) return it->second.entries;
  // First look-up of this type: every component there is, in list order. Those already
  // destroyed on their own are left out: they never count, and may be freed at once.
  TypeList& list = typeLists_[&type];
  list.cast = cast;
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (void* typed = c->destroyed_ ? nullptr : cast(c.get())) list.entries.push_back(Listed{c.get(), typed});
  return list.entries;
}

bool Scene::Counts(const Listed& e, bool includeInactive) {
  const GameObject* o = e.component->owner_;
  if (e.component->destroyed_ || o->destroyed_) return false;
  return includeInactive || o->activeInHierarchy();
}

void Scene::UnlistDestroyed() {
  for (auto& [type, list] : typeLists_)
    std::erase_if(list.entries, [](const Listed& e) { return e.component->destroyed_; });
}

void Scene::WakePending() {
  // Nothing became active and nothing was queued since the last pass: all still wait.
  if (buildDepth_ == 0 && wakeable_ == wakeCheckedAt_ && pendingWake_.size() == wakeWaiting_) return;
  // A pass inside a build wakes nothing, so it never counts as the last look.
  wakeCheckedAt_ = buildDepth_ == 0 ? wakeable_ : 0;
  // Those that waited at the last pass outside a build wait for an object of theirs to
  // turn active: while none has, they keep their places and the pass starts after them.
  const std::size_t kept = wakeAll_ ? 0 : std::min(wakeWaiting_, pendingWake_.size());
  wakeAll_ = buildDepth_ > 0;
  // Wake in creation order; components on inactive objects wait for activation. The
  // rest of the list is made anew: a component's mark tells whether it is in the new
  // one, so one queued again by an Awake below keeps its first place.
  std::vector<Component*> pending(pendingWake_.begin() + static_cast<std::ptrdiff_t>(kept), pendingWake_.end());
  pendingWake_.resize(kept);
  for (Component* c : pending) Unqueue(c);
  for (Component* c : pending) {
    if (c->awoken_ || c->destroyed_) continue;
    if (buildDepth_ > 0 || !c->owner_->activeInHierarchy()) {
      if (!c->queued_) Queue(c);
      continue;
    }
    WakeComponent(c);
  }
  wakeWaiting_ = pendingWake_.size();
}

void Scene::Queue(Component* c) {
  c->queued_ = true;
  ++c->owner_->queuedComponents_;
  pendingWake_.push_back(c);
}

void Scene::Unqueue(Component* c) {
  if (!c->queued_) return;
  c->queued_ = false;
  --c->owner_->queuedComponents_;
}

void Scene::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroyed_) return;
  if (delay > 0) {
    delayedDestroy_.push_back({time.time + delay, obj});
    return;
  }
  // The subtree with each object's activity taken before any of it is marked, so
  // only objects that were really active get OnDisable.
  std::vector<std::pair<GameObject*, bool>> tree;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->destroyed_) continue;
    tree.push_back({g, g->activeInHierarchy()});
    for (Transform* child : g->transform.children_) stack.push_back(child->gameObject());
  }
  for (auto [g, wasActive] : tree) {
    if (g->destroyed_) continue;
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (wasActive && !c->destroyed_ && c->awoken_ && c->enabled_) c->OnDisable();
    }
    g->destroyed_ = true;
    destroyedObjects_.push_back(g);
  }
  hasDestroyed_ = true;
}

void Scene::DestroyComponent(Component* c) {
  if (!c || c->destroyed_) return;
  if (c->awoken_ && c->enabled_ && c->owner_->activeInHierarchy()) c->OnDisable();
  c->destroyed_ = true;
  destroyedComponents_.push_back(c);
  hasDestroyed_ = true;
}

void Scene::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  obj->transform.SetParent(nullptr, true);
  obj->persistent_ = true;
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// ---- frame ----

void Scene::StartPending() {
  // In creation order, over the objects with something woken and not yet started;
  // objects created by a Start are started in the same pass. Nothing woken, enabled
  // or activated since the last pass: every object left there still waits.
  if (readiness_ == startCheckedAt_) return;
  startCheckedAt_ = readiness_;
  Callers& callers = CallerTable()[this];
  bool any = false;
  std::uint64_t last = 0;
  for (;;) {
    auto it = any ? callers.toStart.upper_bound(last) : callers.toStart.begin();
    if (it == callers.toStart.end()) break;
    any = true;
    last = it->first;
    GameObject* g = it->second;
    if (g->destroyed_) continue;
    const std::uint32_t notes = g->startNotes_;
    bool waiting = false;
    for (const auto& c : g->components_)
      if (!c->started_ && c->awoken_ && c->enabled_ && !c->destroyed_) waiting = true;
    if (waiting && g->activeInHierarchy()) {
      for (std::size_t k = 0; k < g->components_.size(); ++k) {
        Component* c = g->components_[k].get();
        if (c->started_ || !c->awoken_ || !c->enabled_ || c->destroyed_) continue;
        c->started_ = true;
        JoinCallers(&callers, c);
        c->Start();
        if (g->destroyed_ || !g->activeInHierarchy()) break;
      }
    }
    // It stays while a woken component waits (disabled, or the object inactive).
    bool left = false;
    for (const auto& c : g->components_)
      if (!c->started_ && c->awoken_ && !c->destroyed_) left = true;
    if (!left) {
      callers.toStart.erase(last);
    } else if (g->startNotes_ == notes) {
      // Nothing told of since it was looked at: it waits until something is.
      callers.toStart.erase(last);
      callers.waiting[last] = g;
      g->waitsToStart_ = true;
    }
  }
}

void Scene::FixedSteps() {
  fixedAccumulator_ += time.deltaTime;
  float realDelta = time.deltaTime;
  time.inFixedStep = true;
  while (fixedAccumulator_ >= time.fixedDeltaTime - 1e-6) {
    fixedAccumulator_ -= time.fixedDeltaTime;
    time.deltaTime = time.fixedDeltaTime;
    const std::vector<Component*>& callers = CallerTable()[this].fixedUpdate;
    for (std::size_t i = 0; i < callers.size(); ++i) {
      Component* c = callers[i];
      if (c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) c->FixedUpdate();
    }
    physics.Step(time.fixedDeltaTime);
  }
  time.inFixedStep = false;
  time.deltaTime = realDelta;
}

void Scene::Frame(float unscaledDelta) {
  MakeCurrent();
  inFrame_ = true;
  // Saves: every write of this frame goes into one transaction, committed at its end,
  // so a kill never leaves half a frame's changes on disk.
  Prefs::BeginFrame();
  // Time: the frame's real and scaled lengths.
  time.unscaledDeltaTime = unscaledDelta;
  time.deltaTime = unscaledDelta * time.timeScale;
  time.unscaledTime += unscaledDelta;
  time.time += time.deltaTime;
  time.frameCount++;

  // Input: queued pointer events go to the UI tree (and through it to the joystick).
  ui.ProcessInput();

  // Start: components that became active since the last frame, before their first update.
  WakePending();
  StartPending();

  // Frame updates, in creation order so runs are deterministic.
  const std::vector<Component*>& updaters = CallerTable()[this].update;
  for (std::size_t i = 0; i < updaters.size(); ++i) {
    Component* c = updaters[i];
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) c->Update();
  }
  // Path answers arrive on the main thread, after the requests of this frame's updates.
  navigation.ProcessRequests();

  // Fixed steps: movement and trigger detection at the fixed step length.
  FixedSteps();

  // Late updates: cameras, followers and labels after all movement.
  const std::vector<Component*>& lateUpdaters = CallerTable()[this].lateUpdate;
  for (std::size_t i = 0; i < lateUpdaters.size(); ++i) {
    Component* c = lateUpdaters[i];
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) c->LateUpdate();
  }

  // Tweens and timers: their callbacks see the frame's final positions.
  tweens.Update(time.deltaTime, time.unscaledDeltaTime);
  scheduler.Update(time.deltaTime);

  // Deferred destruction last, so every phase of this frame saw valid objects.
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (it->first <= time.time) {
      GameObject* g = it->second;
      it = delayedDestroy_.erase(it);
      Destroy(g);
    } else {
      ++it;
    }
  }
  FlushDestroyed();

  // A finished background load switches scenes once activation is allowed.
  if (pendingLoad_) {
    if (pendingLoad_->progress < 0.9f) pendingLoad_->progress = 0.9f;
    if (pendingLoad_->allowSceneActivation) {
      auto load = pendingLoad_;
      pendingLoad_.reset();
      SwitchTo(load->sceneName);
      load->progress = 1.0f;
      load->isDone = true;
    }
  }
  Prefs::EndFrame();
  inFrame_ = false;
}

void Scene::Run(float seconds, float frameLength) {
  double end = time.unscaledTime + seconds - 1e-6;
  while (time.unscaledTime < end) Frame(frameLength);
}

void Scene::FlushDestroyed() {
  // In rounds: an OnDestroy may destroy more, which is then flushed in the next round.
  while (hasDestroyed_) {
    hasDestroyed_ = false;
    // Components destroyed on their own.
    auto comps = std::move(destroyedComponents_);
    destroyedComponents_.clear();
    // Out of the lists by type and the call lists before any is freed (every one here
    // is marked destroyed).
    if (!comps.empty()) {
      UnlistDestroyed();
      Callers& callers = CallerTable()[this];
      for (auto* list : {&callers.update, &callers.fixedUpdate, &callers.lateUpdate})
        std::erase_if(*list, [](const Component* c) { return c->destroyed_; });
    }
    for (Component* c : comps) {
      GameObject* g = c->owner_;
      if (g->destroyed_) continue;  // handled with its object below
      if (c->awoken_) c->OnDestroy();
      if (c->queued_) {
        Unqueue(c);
        std::erase(pendingWake_, c);
        wakeAll_ = true;
      }
      std::erase_if(g->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Whole objects marked until now, in creation order: OnDestroy for each, then detach
    // and free them. Those marked from here on wait for the next round.
    std::vector<GameObject*> deadInOrder = std::move(destroyedObjects_);
    destroyedObjects_.clear();
    if (deadInOrder.empty()) continue;
    std::sort(deadInOrder.begin(), deadInOrder.end(),
              [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
    for (GameObject* g : deadInOrder) g->flushed_ = true;
    auto dead = [](const GameObject* g) { return g->flushed_; };
    for (GameObject* g : deadInOrder)
      for (std::size_t i = 0; i < g->components_.size(); ++i)
        if (g->components_[i]->awoken_) g->components_[i]->OnDestroy();
    for (GameObject* g : deadInOrder) {
      for (auto& c : g->components_) c->destroyed_ = true;
      Transform* parent = g->transform.parent_;
      if (parent && !dead(parent->owner_)) std::erase(parent->children_, &g->transform);
      // A child parented here after the destroy call goes with its parent (next round).
      for (Transform* child : std::vector<Transform*>(g->transform.children_))
        if (!dead(child->owner_)) {
          child->parent_ = nullptr;
          child->MarkMoved();
          physics.NoteHierarchyChange();
          child->owner_->RefreshHierarchyActive();
          Destroy(child->owner_);
        }
    }
    // Their objects are freed below: the marks and counts go with them.
    if (std::erase_if(pendingWake_, [](const Component* c) { return c->destroyed_; }) > 0) wakeAll_ = true;
    UnlistDestroyed();
    auto isDead = [](const GameObject* g) { return g->flushed_; };
    std::erase_if(delayedDestroy_, [&isDead](const auto& d) { return isDead(d.second); });
    Callers& callers = CallerTable()[this];
    for (auto* list : {&callers.update, &callers.fixedUpdate, &callers.lateUpdate})
      std::erase_if(*list, [&isDead](const Component* c) { return isDead(c->owner_); });
    std::erase_if(callers.toStart, [&isDead](const auto& entry) { return isDead(entry.second); });
    std::erase_if(callers.waiting, [&isDead](const auto& entry) { return isDead(entry.second); });
    // The objects are kept in creation order: the dead lie from the first of them on.
    auto from = std::lower_bound(objects_.begin(), objects_.end(), deadInOrder.front()->id(),
                                 [](const std::unique_ptr<GameObject>& o, std::uint64_t id) { return o->id() < id; });
    objects_.erase(std::remove_if(from, objects_.end(),
                                  [&isDead](const std::unique_ptr<GameObject>& o) { return isDead(o.get()); }),
                   objects_.end());
  }
}

// ---- scenes ----

void Scene::RegisterScene(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }

void Scene::OnSceneLoading(std::function<void()> resetHook) { ResetHooks().push_back(std::move(resetHook)); }

void Scene::Clear(bool keepPersistent) {
  for (const auto& o : objects_)
    if (!keepPersistent || !o->persistent_) {
      // Persistent roots keep their children.
      bool underPersistent = false;
      for (Transform* t = o->transform.parent_; t; t = t->parent_)
        if (t->owner_->persistent_) underPersistent = true;
      if (!keepPersistent || !underPersistent) Destroy(o.get());
    }
  FlushDestroyed();
  // Timers of the old scene must not fire into the new one; those bound to a
  // surviving (persistent) object go on.
  if (keepPersistent) {
    tweens.KillAllWithoutLiveTarget();
    scheduler.ClearAllWithoutLiveOwner();
  } else {
    tweens.KillAll();
    scheduler.Clear();
  }
}

void Scene::SwitchTo(const std::string& name) {
  MakeCurrent();
  Clear(true);
  for (auto& hook : ResetHooks()) hook();
  activeSceneName_ = name;
  auto it = Builders().find(name);
  if (it == Builders().end()) return;
  BeginBuild();
  it->second(*this);
  EndBuild();
}

void Scene::LoadScene(const std::string& name) {
  if (!inFrame_) {
    SwitchTo(name);
    return;
  }
  // Inside a frame the running phase still walks the old objects: switch at its end.
  pendingLoad_ = std::make_shared<AsyncLoad>();
  pendingLoad_->sceneName = name;
}

std::shared_ptr<AsyncLoad> Scene::LoadSceneAsync(const std::string& name) {
  pendingLoad_ = std::make_shared<AsyncLoad>();
  pendingLoad_->sceneName = name;
  return pendingLoad_;
}

}  // namespace engine
