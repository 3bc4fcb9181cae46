// The value-animation service: moves, local moves, paths, rotations, scales and
// float tweens with eases, loops, an unscaled-time flag, pause/play/kill and
// completion callbacks. A delay is a tween that animates nothing. A tween bound to
// a target object dies silently with it; a killed tween never calls back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;
class Transform;
class TweenManager;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
enum class LoopType { Restart, Yoyo };

float Evaluate(Ease ease, float t);

// Refers to one tween by id; safe to use after the tween has ended (it then does nothing).
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}

  bool IsActive() const;  // still running or paused (not completed, not killed)
  bool IsPlaying() const;
  void Kill();
  void Pause();
  void Play();
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops for ever
  TweenHandle& SetUpdate(bool unscaledTime);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetTarget(GameObject* target);
  TweenHandle& OnComplete(std::function<void()> callback);
  // Marks the tween as idle decoration (a swing, a bob, a spin): it only changes how
  // things look, so it is not run where nothing is drawn.
  TweenHandle& SetDecoration();
  std::uint64_t id() const { return id_; }

 private:
  TweenManager* manager_ = nullptr;
  std::uint64_t id_ = 0;
};

class TweenManager {
 public:
  struct Tween {
    std::uint64_t id = 0;
    float duration = 0;
    float elapsed = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool done = false;
    // A turn of `spin` about its local z axis from `from` to `to` degrees, applied
    // without a callback; otherwise `apply` does the work.
    Transform* spin = nullptr;
    float from = 0, to = 0;
    bool decoration = false;
    std::function<void()> onStart;     // captures start values when the tween begins
    std::function<void(float)> apply;  // applies the eased progress
    std::function<void()> onComplete;
    std::weak_ptr<int> targetToken;
    const GameObject* target = nullptr;  // read only while targetToken lives
    bool hasTarget = false;
  };

  // A tween of `duration` seconds that calls apply(easedProgress) every update.
  TweenHandle To(float duration, std::function<void(float)> apply, std::function<void()> onStart = {});
  TweenHandle Delay(float seconds);
  TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter);

  TweenHandle Move(Transform* t, const Vec3& to, float duration);
  TweenHandle MoveZ(Transform* t, float z, float duration);
  TweenHandle LocalMove(Transform* t, const Vec3& to, float duration);
  TweenHandle LocalMoveX(Transform* t, float x, float duration);
  TweenHandle LocalMoveY(Transform* t, float y, float duration);
  TweenHandle LocalMoveZ(Transform* t, float z, float duration);
  // Straight segments from the current local position through `points`, at constant speed.
  TweenHandle LocalPath(Transform* t, std::vector<Vec3> points, float duration);
  TweenHandle Rotate(Transform* t, const Vec3& eulerTo, float duration);
  TweenHandle LocalRotate(Transform* t, const Vec3& eulerTo, float duration);
  TweenHandle Scale(Transform* t, const Vec3& to, float duration);
  TweenHandle Scale(Transform* t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }
  TweenHandle ScaleY(Transform* t, float y, float duration);
  // Local Euler angles (0, 0, z) from `fromZ` to `toZ` degrees (set at once at the
  // start, as a Float tween would at its first update).
  TweenHandle LocalSpinZ(Transform* t, float fromZ, float toZ, float duration);

  // Whether decoration tweens run (off in the headless game, where nothing is drawn).
  bool runDecorations = true;

  // Advances every tween; called once per frame by the Scene.
  void Update(float scaledDelta, float unscaledDelta);
  void KillAll();
  // Kills every tween except those bound to a target that is still alive.
  void KillAllWithoutLiveTarget();
  std::size_t ActiveCount() const;
  Tween* Find(std::uint64_t id);
  const Tween* Find(std::uint64_t id) const;

 private:
  friend class TweenHandle;  // a kill through a handle marks the list for sweeping
  // Advances the tween by dt; true when it finished in this step and its callback
  // should run.
  bool Step(Tween& tw, float dt);
  // The rest of a step once the time is counted: the end of each loop it passed, or
  // the value at its place; true when the last loop ended.
  bool Reach(Tween& tw);
  // Sets the tween's value at `progress` (0 to 1) through its ease; a tween with nothing
  // to set (a delay) skips the ease too.
  static void Apply(Tween& tw, float progress);
  static bool TargetGone(const Tween& tw);
  std::uint64_t nextId_ = 1;
  bool updating_ = false;  // while Update runs, kills only flag tweens
  bool anyDone_ = false;   // a tween ended or was killed since the last sweep
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> added_;
};

}  // namespace engine
