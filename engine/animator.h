// Animator parameters: named bools, floats and triggers. The front end reads them
// to pose figures and machines; tests read them. A disabled animator stands still.
#pragma once

#include <map>
#include <string>

#include "engine/object.h"

namespace engine {

class Animator : public Component {
 public:
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
  }
  void SetTrigger(const std::string& name) {
    triggerCounts_[name]++;
    lastTrigger_ = name;
  }
  int TriggerCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
  }
  const std::string& lastTrigger() const { return lastTrigger_; }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> triggerCounts_;
  std::string lastTrigger_;
};

}  // namespace engine
