// Calls scheduled by name after a delay of game time, cancellable by name (the
// engine's "invoke"). A call whose owner component is destroyed never runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Scheduler {
 public:
  void Invoke(Component* owner, std::string name, float delay, std::function<void()> call);
  void CancelInvoke(Component* owner, std::string_view name);
  bool IsInvoking(const Component* owner, std::string_view name) const;
  // Advances by the scaled frame time; due calls run in the order they fall due.
  void Update(float scaledDelta);
  void Clear() { pending_.clear(); }
  // Drops every call except those of an owner that is still alive.
  void ClearAllWithoutLiveOwner();
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  struct Pending;
  static bool OwnerGone(const Pending& p);
  struct Pending {
    const Component* owner;
    std::weak_ptr<int> ownerToken;
    std::string name;
    double due;
    std::uint64_t order;
    std::function<void()> call;
    bool cancelled = false;
  };
  double now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::vector<Pending> pending_;
};

}  // namespace engine
