/*
 * Changes values over time by turning a tween's elapsed time into eased progress and handing that
 * to a setter. To, and the helpers built on it, queue a tween in added_ and return a handle that
 * finds it again by id to configure, pause or kill it. Update takes the queued tweens into
 * tweens_, steps those that may run through delay, start and loops, and calls their completion
 * callbacks. A tween in tweens_ that ends or is killed is only flagged as done; the sweep after
 * the loop frees it, so the list stays put while callbacks run.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace engine {

// Maps progress, clamped to 0..1, to the blend factor. The result may leave that range: OutBack at
// t = 0.5 has u = -0.5 and gives about 1.088, so setters must accept values past the end.
float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutBack: {
      const float s = 1.70158f;
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

// ---- handle ----

bool TweenHandle::IsActive() const {
  // The handle keeps an id rather than a pointer, so once the tween has been swept the look-up
  // finds nothing and the handle simply reads as inactive.
  const auto* tw = manager_ ? manager_->Find(id_) : nullptr;
  return tw && !tw->done;
}
bool TweenHandle::IsPlaying() const {
  const auto* tw = manager_ ? manager_->Find(id_) : nullptr;
  return tw && !tw->done && !tw->paused;
}
void TweenHandle::Kill() {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) {
    // Only flagged, since the kill may come from a callback inside Update. onComplete does not run
    // for a killed tween.
    tw->done = true;
    manager_->anyDone_ = true;
  }
}
void TweenHandle::Pause() {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) tw->paused = true;
}
void TweenHandle::Play() {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) tw->paused = false;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) tw->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) {
    // A negative count repeats without end; 0 and 1 both play once (see Reach).
    tw->loops = loops;
    tw->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) tw->unscaled = unscaledTime;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) tw->delay = seconds;
  return *this;
}
TweenHandle& TweenHandle::SetTarget(GameObject* target) {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) {
    // Kept apart from the pointer so that a tween without a target is not taken for one whose
    // target has gone.
    tw->hasTarget = target != nullptr;
    tw->target = target;
    tw->targetToken = target ? std::weak_ptr<int>(target->lifeToken()) : std::weak_ptr<int>();
  }
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) tw->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetDecoration() {
  if (auto* tw = manager_ ? manager_->Find(id_) : nullptr) tw->decoration = true;
  return *this;
}

// ---- manager ----

TweenManager::Tween* TweenManager::Find(std::uint64_t id) {
  // Both lists are searched because a new tween stays in added_ until the next Update, yet its
  // handle must work at once for the chained setters.
  for (auto& t : tweens_)
    if (t->id == id) return t.get();
  for (auto& t : added_)
    if (t->id == id) return t.get();
  return nullptr;
}
const TweenManager::Tween* TweenManager::Find(std::uint64_t id) const {
  return const_cast<TweenManager*>(this)->Find(id);
}

// Nothing is applied here. The first step comes in the next Update, which leaves the caller time
// to set ease, delay or loops on the handle. A negative duration becomes 0 and finishes on its
// first step.
TweenHandle TweenManager::To(float duration, std::function<void(float)> apply, std::function<void()> onStart) {
  auto tw = std::make_unique<Tween>();
  tw->id = nextId_++;
  tw->duration = std::max(0.0f, duration);
  tw->apply = std::move(apply);
  tw->onStart = std::move(onStart);
  std::uint64_t id = tw->id;
  added_.push_back(std::move(tw));
  return TweenHandle(this, id);
}

TweenHandle TweenManager::Delay(float seconds) {
  // Nothing to apply: the tween only counts its time down to its callback.
  return To(seconds, {}).SetEase(Ease::Linear);
}

// Here the start value is fixed at creation, unlike the transform tweens below, which read theirs
// when they begin. No target is set, so the caller must add one if the setter depends on an
// object's life.
TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> setter) {
  return To(duration, [from, to, setter = std::move(setter)](float k) { setter(Lerp(from, to, k)); });
}

namespace {
// Shared start value captured when the tween begins.
template <class V>
struct From {
  V value{};
};

// One axis of a transform's vector (read by `get`, written by `set`) from where it
// stands when the tween starts to `to`.
template <class Get, class Set>
TweenHandle AxisTween(TweenManager& tweens, Transform* t, float Vec3::*axis, float to, float duration, Get get,
                      Set set) {
  // Shared by both closures: the start callback writes the value and the setter reads it. Captured
  // by copy, each would hold its own.
  auto from = std::make_shared<From<float>>();
  return tweens
      .To(
          duration,
          [t, axis, to, from, get, set](float k) {
            // The vector is read afresh on each step and only one axis replaced, so tweens on
            // other axes of the same transform, such as LocalMoveX beside LocalMoveY, do not undo
            // each other.
            Vec3 v = get(t);
            v.*axis = Lerp(from->value, to, k);
            set(t, v);
          },
          [t, axis, from, get] { from->value = get(t).*axis; })
      .SetTarget(t->gameObject());
}

constexpr auto kLocalPosition = [](Transform* t) { return t->localPosition(); };
constexpr auto kSetLocalPosition = [](Transform* t, const Vec3& v) { t->SetLocalPosition(v); };
}  // namespace

// Works in world space. The start is read when the tween begins, after any delay, so it picks up
// movement made in the meantime.
TweenHandle TweenManager::Move(Transform* t, const Vec3& to, float duration) {
  auto from = std::make_shared<From<Vec3>>();
  return To(
             duration, [t, to, from](float k) { t->SetPosition(Vec3::Lerp(from->value, to, k)); },
             [t, from] { from->value = t->Position(); })
      .SetTarget(t->gameObject());
}

TweenHandle TweenManager::MoveZ(Transform* t, float z, float duration) {
  return AxisTween(
      *this, t, &Vec3::z, z, duration, [](Transform* u) { return u->Position(); },
      [](Transform* u, const Vec3& v) { u->SetPosition(v); });
}

TweenHandle TweenManager::LocalMove(Transform* t, const Vec3& to, float duration) {
  auto from = std::make_shared<From<Vec3>>();
  return To(
             duration, [t, to, from](float k) { t->SetLocalPosition(Vec3::Lerp(from->value, to, k)); },
             [t, from] { from->value = t->localPosition(); })
      .SetTarget(t->gameObject());
}

TweenHandle TweenManager::LocalMoveX(Transform* t, float x, float duration) {
  return AxisTween(*this, t, &Vec3::x, x, duration, kLocalPosition, kSetLocalPosition);
}
TweenHandle TweenManager::LocalMoveY(Transform* t, float y, float duration) {
  return AxisTween(*this, t, &Vec3::y, y, duration, kLocalPosition, kSetLocalPosition);
}
TweenHandle TweenManager::LocalMoveZ(Transform* t, float z, float duration) {
  return AxisTween(*this, t, &Vec3::z, z, duration, kLocalPosition, kSetLocalPosition);
}

TweenHandle TweenManager::LocalPath(Transform* t, std::vector<Vec3> points, float duration) {
  struct PathState {
    std::vector<Vec3> pts;
    std::vector<float> cumulative;
  };
  auto state = std::make_shared<PathState>();
  state->pts = std::move(points);
  // Finds the place at distance k * total along the path, so speed depends on the length travelled
  // and not on the number of points. Starting at (0,0,0) with points (1,0,0) and (1,3,0),
  // cumulative is 0, 1, 4; k = 0.5 gives d = 2, which lies a third into the second segment, at
  // (1,1,0).
  auto apply = [t, state](float k) {
    const auto& pts = state->pts;
    const auto& cum = state->cumulative;
    if (pts.empty()) return;
    float total = cum.back();
    // A path without length has no segments to measure along, so the transform is put on the last
    // point.
    if (total <= 1e-6f) {
      t->SetLocalPosition(pts.back());
      return;
    }
    float d = k * total;
    // The search stops at the last segment, so an ease that overshoots still has a valid index;
    // the clamp on u then holds the transform at the path's end.
    std::size_t i = 1;
    while (i < cum.size() - 1 && cum[i] < d) ++i;
    float seg = cum[i] - cum[i - 1];
    float u = seg > 1e-6f ? (d - cum[i - 1]) / seg : 1.0f;
    t->SetLocalPosition(Vec3::Lerp(pts[i - 1], pts[i], Clamp01(u)));
  };
  auto onStart = [t, state] {
    // The current position becomes point 0, so even an empty list of points leaves one entry for
    // the setter. It must run once only, as a second run would lengthen the path.
    state->pts.insert(state->pts.begin(), t->localPosition());
    state->cumulative.assign(state->pts.size(), 0.0f);
    for (std::size_t i = 1; i < state->pts.size(); ++i)
      state->cumulative[i] = state->cumulative[i - 1] + Vec3::Distance(state->pts[i - 1], state->pts[i]);
  };
  return To(duration, apply, onStart).SetTarget(t->gameObject());
}

TweenHandle TweenManager::Rotate(Transform* t, const Vec3& eulerTo, float duration) {
  auto from = std::make_shared<From<Quat>>();
  Quat to = Quat::Euler(eulerTo);
  return To(
             duration, [t, to, from](float k) { t->SetRotation(Quat::Slerp(from->value, to, k)); },
             [t, from] { from->value = t->Rotation(); })
      .SetTarget(t->gameObject());
}

TweenHandle TweenManager::LocalRotate(Transform* t, const Vec3& eulerTo, float duration) {
  auto from = std::make_shared<From<Quat>>();
  Quat to = Quat::Euler(eulerTo);
  return To(
             duration, [t, to, from](float k) { t->SetLocalRotation(Quat::Slerp(from->value, to, k)); },
             [t, from] { from->value = t->localRotation(); })
      .SetTarget(t->gameObject());
}

TweenHandle TweenManager::Scale(Transform* t, const Vec3& to, float duration) {
  auto from = std::make_shared<From<Vec3>>();
  return To(
             duration, [t, to, from](float k) { t->SetLocalScale(Vec3::Lerp(from->value, to, k)); },
             [t, from] { from->value = t->localScale(); })
      .SetTarget(t->gameObject());
}

TweenHandle TweenManager::ScaleY(Transform* t, float y, float duration) {
  return AxisTween(
      *this, t, &Vec3::y, y, duration, [](Transform* u) { return u->localScale(); },
      [](Transform* u, const Vec3& v) { u->SetLocalScale(v); });
}

// Blends the angle itself instead of two rotations, so a range of more than one full turn is swept
// in full. Both ends are given, so no start is captured, and the other two local angles are set to
// 0.
TweenHandle TweenManager::LocalSpinZ(Transform* t, float fromZ, float toZ, float duration) {
  TweenHandle handle = To(duration, {});
  // To has just appended this tween, so it is the last entry of added_.
  Tween* tw = added_.back().get();
  tw->spin = t;
  tw->from = fromZ;
  tw->to = toZ;
  return handle.SetTarget(t->gameObject());
}

void TweenManager::Apply(Tween& tw, float progress) {
  if (tw.spin)
    tw.spin->SetLocalEulerAngles({0, 0, Lerp(tw.from, tw.to, Evaluate(tw.ease, progress))});
  else if (tw.apply)
    tw.apply(Evaluate(tw.ease, progress));
}

// Advances one tween by dt and returns true when its last loop has ended.
bool TweenManager::Step(Tween& tw, float dt) {
  if (tw.delay > 0) {
    tw.delay -= dt;
    if (tw.delay > 0) return false;
    // Time left over after the delay counts towards the tween: a delay of 0.1 with dt = 0.25
    // starts it with 0.15 already elapsed.
    dt = -tw.delay;
    tw.delay = 0;
  }
  // Runs after the delay and before the first Apply, because the setters read what onStart
  // captures.
  if (!tw.started) {
    tw.started = true;
    if (tw.onStart) tw.onStart();
  }
  tw.elapsed += dt;
  // A tween with nothing to set (a delay) only waits for its end.
  if (!tw.spin && !tw.apply && tw.duration > 0 && tw.elapsed < tw.duration) return false;
  return Reach(tw);
}

// Plays out every loop end that the elapsed time has passed. With a duration of 1, endless Yoyo
// and 2.5 elapsed, it applies 1, then 0, then 0.5, and keeps 0.5 as elapsed time.
bool TweenManager::Reach(Tween& tw) {
  for (;;) {
    if (tw.duration <= 0 || tw.elapsed >= tw.duration) {
      // Odd passes of a Yoyo run from end to start, so two loops finish on the start value.
      bool backwards = tw.loopType == LoopType::Yoyo && (tw.completedLoops % 2 == 1);
      Apply(tw, backwards ? 0.0f : 1.0f);
      tw.completedLoops++;
      if (tw.loops >= 0 && tw.completedLoops >= std::max(1, tw.loops)) return true;
      if (tw.duration <= 0) return false;  // an endless zero-length loop waits for the next frame
      // The surplus is carried over rather than reset, so loops do not drift when frames do not
      // divide the duration evenly.
      tw.elapsed -= tw.duration;
      if (tw.loopType == LoopType::Restart && tw.onStart) {
        // Restart loops go back to the start value captured at the beginning.
      }
      continue;
    }
    float k = tw.elapsed / tw.duration;
    bool backwards = tw.loopType == LoopType::Yoyo && (tw.completedLoops % 2 == 1);
    if (backwards) k = 1 - k;
    Apply(tw, k);
    return false;
  }
}

// The token must be tested before the target is read, since an expired one means the object has
// been freed.
bool TweenManager::TargetGone(const Tween& tw) {
  // A target marked for destruction counts as gone: its tweens stop in the same frame.
  return tw.hasTarget && (tw.targetToken.expired() || tw.target->isDestroyed());
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  if (!added_.empty()) {
    // Tweens created by callbacks further down land in added_ again and take their first step in
    // the next Update.
    for (auto& a : added_) tweens_.push_back(std::move(a));
    added_.clear();
  }
  updating_ = true;
  // While this runs, callbacks add tweens only to added_ and kill others only by their
  // flag, so the list keeps its length and place.
  std::unique_ptr<Tween>* const list = tweens_.data();
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tw = *list[i];
    if (tw.done || tw.paused) continue;
    if (TargetGone(tw)) {
      // Ends without onComplete, as the callback may rely on the lost target.
      tw.done = true;
      anyDone_ = true;
      continue;
    }
    // Time stands still for a skipped decoration, and its completion callback does not run either.
    if (tw.decoration && !runDecorations) continue;
    const float dt = tw.unscaled ? unscaledDelta : scaledDelta;
    bool finished;
    if (tw.started && !(tw.delay > 0) && !tw.spin && !tw.apply && tw.duration > 0) {
      // A timer under way (nothing to set, no delay left) only counts its time, as Step
      // would, until it reaches its end.
      tw.elapsed += dt;
      if (tw.elapsed < tw.duration) continue;
      finished = Reach(tw);
    } else {
      finished = Step(tw, dt);
    }
    if (tw.done) continue;  // killed by its own setter
    if (finished) {
      // Set before the callback, so a handle already reads as inactive inside it.
      tw.done = true;
      anyDone_ = true;
      if (tw.onComplete) {
        // Moved to a local first, so the running function survives even if it assigns a new
        // onComplete through its handle.
        auto cb = std::move(tw.onComplete);
        cb();
      }
    }
  }
  updating_ = false;
  // Most frames end no tween: the list is swept only after one ended or was killed.
  if (anyDone_) {
    anyDone_ = false;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done; });
  }
}

void TweenManager::KillAll() {
  added_.clear();
  // Update is walking tweens_ by a raw pointer and a fixed count, so clearing it here would free
  // the tween whose callback is running. added_ is not being walked and can be emptied at once.
  if (updating_) {
    for (auto& t : tweens_) t->done = true;
    anyDone_ = true;
    return;
  }
  tweens_.clear();
}

void TweenManager::KillAllWithoutLiveTarget() {
  // A tween that never had a target is dropped too, as nothing ties it to an object that lives on.
  auto orphan = [](const std::unique_ptr<Tween>& t) { return !t->hasTarget || TargetGone(*t); };
  std::erase_if(added_, orphan);
  if (updating_) {
    for (auto& t : tweens_)
      if (orphan(t)) t->done = true;
    anyDone_ = true;
    return;
  }
  std::erase_if(tweens_, orphan);
}

// Counts paused, delayed and still queued tweens as well; only those flagged as done are left out.
std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (const auto& t : tweens_) n += !t->done;
  for (const auto& t : added_) n += !t->done;
  return n;
}

}  // namespace engine
