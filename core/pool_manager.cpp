/*
 * Keeps inactive objects in lists by name and hands them out again instead of instantiating new
 * ones. An object's own name decides which list it returns to, so it must not be renamed while in
 * use.
 */
#include "core/pool_manager.h"

#include "core/statics.h"

PoolManager* PoolManager::Instance = nullptr;

namespace {
void ResetPool() { PoolManager::Instance = nullptr; }
}  // namespace

void PoolManager::Awake() {
  RegisterStaticReset(&ResetPool);
  Instance = this;
}

void PoolManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

PoolManager* PoolManager::Get() {
  if (Instance && !Instance->isDestroyed()) return Instance;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return nullptr;
  return scene->CreateObject("PoolManager")->AddComponent<PoolManager>();
}

engine::GameObject* PoolManager::GetObj(const engine::Prefab& prefab, const std::string& name) {
  engine::GameObject* obj = nullptr;
  auto it = pooldic.find(name);
  // Takes from the front until a live object turns up; destroyed entries are dropped for good on
  // the way.
  while (it != pooldic.end() && !it->second.empty() && !obj) {
    engine::GameObject* candidate = it->second.front();
    it->second.pop_front();
    if (!candidate->isDestroyed()) obj = candidate;  // skip objects destroyed while pooled
  }
  if (!obj) {
    obj = scene()->Instantiate(prefab, nullptr);
    // The name is set to the pool's key so that PushObj later files the object where GetObj looks
    // for it.
    obj->name = name;
  }
  obj->transform.SetParent(nullptr, true);
  obj->SetActive(true);
  return obj;
}

void PoolManager::PushObj(engine::GameObject* obj) {
  if (!obj || obj->isDestroyed()) return;
  obj->SetActive(false);
  obj->transform.SetParent(transform(), true);
  pooldic[obj->name].push_back(obj);
}
