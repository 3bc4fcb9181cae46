// Thief: walks in from an entrance to a built counter's steal point, takes the money
// bundles and runs for the escape point. Caught by the player's net it drops the
// bundles as pick-ups. Spawned by CharacterManager.
#pragma once

#include <functional>

#include "characters/character.h"
#include "engine/animator.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/tween.h"

class CheckoutCounter;

class Thief : public Character {
 public:
  engine::PathRequester* pathRequester = nullptr;
  engine::PathMover* pathMover = nullptr;
  engine::Transform* tarPoint = nullptr;  // the steal point, then the escape point
  bool isSteal = false;                   // made its attempt at the counter; never cleared
  CheckoutCounter* tarCheckoutCounter = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* escapePoint = nullptr;  // unused: the registry's escape point is the target
  engine::GameObject* demon = nullptr;       // marker shown once it steals
  engine::Path path;

  static constexpr float kReachDistance = 0.3f;
  static constexpr float kEscapeDelay = 1.0f;
  static constexpr float kDropDelay = 1.0f;
  static constexpr float kMoneyTagDelay = 0.5f;
  static constexpr float kShrinkDur = 0.2f;
  static constexpr float kDropForceY = 100.0f;
  static constexpr float kDropForceXZ = 300.0f;  // x and z drawn from [-300, 300]

  // Unused: the patrol flag is read from RandomEvent itself. Kept only while the
  // random-event code still assigns it.
  static inline std::function<bool()> isPatrolEvent;

  Thief() { characterType = CharacterType::Thief; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnDestroy() override;

  void Move(const engine::Vec3& pos);
  void OnPathComplete(const engine::Path& p);
  void Caught();
  // Stole and is still on the run: neither caught nor gone through the exit.
  bool IsOnTheRun() const { return isSteal && !isCaught_ && !isDestroyed(); }

 private:
  void Escape();
  bool isCaught_ = false;
  engine::TweenHandle escapeTimer_;  // the 1 s wait before running for the exit; a catch cancels it
};
