/*
 * Keeps calls waiting for a moment of game time and runs them as they fall due, unless they were
 * cancelled or their owner is gone. Invoke stamps a call with its due time and a running number,
 * and Update advances the clock and picks by those two. A running call may schedule or cancel
 * others.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/object.h"

namespace engine {

void Scheduler::Invoke(Component* owner, std::string name, float delay, std::function<void()> call) {
  Pending p{owner,           owner ? std::weak_ptr<int>(owner->lifeToken()) : std::weak_ptr<int>(),
            std::move(name), now_ + std::max(0.0f, delay),
            nextOrder_++,    std::move(call)};
  pending_.push_back(std::move(p));
}

void Scheduler::CancelInvoke(Component* owner, std::string_view name) {
  for (auto& p : pending_)
    if (p.owner == owner && p.name == name) p.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return !p.cancelled && p.owner == owner && p.name == name; });
}

bool Scheduler::OwnerGone(const Pending& p) {
  // An owner marked for destruction counts as gone, even before it is freed.
  if (!p.owner) return false;
  // The token is tested first: once it has expired, the owner pointer must not be followed.
  return p.ownerToken.expired() || p.owner->isDestroyed() || !p.owner->gameObject() ||
         p.owner->gameObject()->isDestroyed();
}

void Scheduler::ClearAllWithoutLiveOwner() {
  std::erase_if(pending_, [](const Pending& p) { return !p.owner || OwnerGone(p); });
}

void Scheduler::Update(float scaledDelta) {
  now_ += scaledDelta;
  for (;;) {
    // Pick the earliest due call; calls may schedule or cancel others.
    auto best = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      // A call scheduled with zero delay by a running call is already due, so it runs in this same
      // Update.
      if (it->cancelled || it->due > now_) continue;
      if (best == pending_.end() || it->due < best->due || (it->due == best->due && it->order < best->order)) best = it;
    }
    if (best == pending_.end()) break;
    // Taken out and erased before it runs, because the call may add to pending_ and so invalidate
    // `best`.
    auto call = std::move(best->call);
    bool ownerAlive = !OwnerGone(*best);
    pending_.erase(best);
    if (ownerAlive && call) call();
  }
  std::erase_if(pending_, [](const Pending& p) { return p.cancelled || OwnerGone(p); });
}

}  // namespace engine
