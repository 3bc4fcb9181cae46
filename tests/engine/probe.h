// Test helpers for the engine suite: a Probe component that writes every lifecycle
// call it gets into a shared journal ("name:Event"), with optional hooks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/scene.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Probe : public engine::Component {
 public:
  Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  std::function<void()> onDestroy;

  void Awake() override { Note("Awake"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override {
    Note("LateUpdate");
    if (onLateUpdate) onLateUpdate();
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnTriggerEnter(engine::Collider* other) override { Note("Enter " + other->gameObject()->name); }
  void OnTriggerExit(engine::Collider* other) override { Note("Exit " + other->gameObject()->name); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy();
  }

  void Note(const std::string& what) { journal_->push_back(label_ + ":" + what); }

 private:
  Journal* journal_;
  std::string label_;
};

// The journal lines that start with `prefix`, in order.
inline Journal Only(const Journal& journal, const std::string& prefix) {
  Journal out;
  for (const auto& line : journal)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// The journal lines that end with `suffix`, in order.
inline Journal Ending(const Journal& journal, const std::string& suffix) {
  Journal out;
  for (const auto& line : journal)
    if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(line);
  return out;
}

}  // namespace enginetest
