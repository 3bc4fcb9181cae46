// PoolManager: reusable scene objects (goods and money bundles) kept by name.
// Names are case-sensitive: "Wool" and "wool" are different pools.
#pragma once

#include <list>
#include <map>
#include <string>

#include "engine/scene.h"

class PoolManager : public engine::Component {
 public:
  static PoolManager* Instance;  // the last pool to wake

  std::map<std::string, std::list<engine::GameObject*>> pooldic;

  void Awake() override;
  void OnDestroy() override;
  // Reuses the first pooled object of `name`, or makes one from the template;
  // either way it is placed at the scene root, activated and returned.
  engine::GameObject* GetObj(const engine::Prefab& prefab, const std::string& name);
  // Deactivates the object, parents it under the pool and keeps it under its name.
  void PushObj(engine::GameObject* obj);
  void Clear() { pooldic.clear(); }
  // The pool, creating one on demand (a scene built for a test may have none).
  static PoolManager* Get();
};
