// Singleton<T>: the get-or-create single instance per type, with its per-type lock.
// Base of the scene-wide managers. Its static state is reset when a scene loads.
#pragma once

#include <mutex>
#include <string>

#include "core/statics.h"
#include "engine/object.h"
#include "engine/scene.h"

template <class T>
class Singleton : public engine::Component {
 public:
  // The instance: found among the scene's active objects, or created on an empty
  // object named "(singleton) T". None once the instance has been destroyed.
  static T* Instance() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(_lock);
    EnsureRegistered();
    if (T* live = _Instance.Get()) return live;
    if (hadInstance_) {
      // The instance was destroyed: from now on there is none for this type.
      applicationIsQuitting = true;
      return nullptr;
    }
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    T* found = scene->FindObjectOfType<T>();
    if (!found) {
      engine::GameObject* obj = scene->CreateObject(std::string("(singleton) ") + TypeName());
      found = obj->AddComponent<T>();
    }
    _Instance.Reset(found);
    hadInstance_ = true;
    return found;
  }
  // The instance if one exists in the scene; never creates one.
  static T* InstanceIfExists() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(_lock);
    EnsureRegistered();
    if (T* live = _Instance.Get()) return live;
    if (hadInstance_) return nullptr;
    engine::Scene* scene = engine::Scene::Current();
    T* found = scene ? scene->FindObjectOfType<T>() : nullptr;
    if (found) {
      _Instance.Reset(found);
      hadInstance_ = true;
    }
    return found;
  }

  static inline bool applicationIsQuitting = false;

 protected:
  static std::string TypeName() {
    // "... [with T = AssetManager]" -> "AssetManager"
    std::string f = __PRETTY_FUNCTION__;
    auto at = f.find("T = ");
    if (at == std::string::npos) return "Manager";
    auto end = f.find_first_of(";]", at);
    return f.substr(at + 4, end - at - 4);
  }

 private:
  static void EnsureRegistered() {
    if (registered_) return;
    registered_ = true;
    RegisterStaticReset(&ResetStatics);
  }
  static void ResetStatics() {
    _Instance.Reset();
    hadInstance_ = false;
    applicationIsQuitting = false;
  }
  static inline engine::WeakRef<T> _Instance;
  static inline std::recursive_mutex _lock;  // recursive: a new instance's Awake may ask for it again
  static inline bool hadInstance_ = false;
  static inline bool registered_ = false;
};
