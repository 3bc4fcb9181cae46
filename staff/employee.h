// Employee: a hired worker that carries goods on trips — from the suppliers of a
// delivery target (rack, converter field, machine) to the target's input pad, with
// leftovers taken to the recycle can. Hired and upgraded from the staff panel.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "characters/character.h"
#include "engine/animator.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/visuals.h"

class Area;

class Employee : public Character {
 public:
  std::int32_t employeeNum = 0;  // selects this employee's supplier at the bread machine
  engine::PathRequester* pathRequester = nullptr;
  engine::PathMover* pathMover = nullptr;  // its maximum speed is the employee's speed
  engine::Path path;                       // the last path received
  engine::Animator* animator = nullptr;    // "IsRun", "IsCarry"
  std::vector<Area*> rackAreaList;         // delivery targets, in examining order (reordered at run time)
  Area* tarRackArea = nullptr;             // the delivery target of the current trip
  Area* tarArea = nullptr;                 // the area walked to now
  std::vector<Area*> tarRawAreaList;       // suppliers still to visit on this trip
  Area* recycleCan = nullptr;
  bool isPush = false;  // walking to an input pad (delivery or recycle can)
  engine::Transform* tarTrans = nullptr;
  engine::TweenHandle employeeTween;  // the current wait; at most one
  bool isPauseTween = false;
  bool isPause = false;
  engine::GameObject* maxText = nullptr;     // shown while the hand is full
  engine::GameObject* employeeUI = nullptr;  // shown while heading for the recycle can
  engine::GameObject* upgradeImg = nullptr;  // badge shown for 1 s after an upgrade
  engine::Text* upgradeText = nullptr;
  engine::ParticleEffect* unlockEffect = nullptr;  // played once on hiring; its object is destroyed 3 s later
  engine::GameObject* cvc = nullptr;               // this employee's virtual camera
  engine::BoxCollider* boxCollider = nullptr;      // the trigger that meets pads; the object's own if unset

  static constexpr int kFitnessBonus = 2;
  static constexpr float kPadWait = 0.5f;
  static constexpr float kIdleWait = 2.0f;
  static constexpr float kFirstChoiceDelay = 1.0f;
  static constexpr float kColliderBlink = 0.1f;
  static constexpr float kHireShot = 1.5f;
  static constexpr float kUpgradeShot = 1.0f;
  static constexpr float kEffectLife = 3.0f;
  static constexpr float kBadgeGrow = 0.2f;
  static constexpr float kBadgeShow = 1.0f;

  Employee() { characterType = CharacterType::Employee; }

  void Awake() override;
  // Subscribes to the random events' employee notification (fitness starts or ends).
  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnDestroy() override;

  void UpdateCarryState() override;
  void Hire() override;
  void Upgrade() override;
  void Unlock() override;

  void Ini();
  void SelectTarget();
  void GetEnd();
  void OnPathComplete(const engine::Path& p);
  void Pause();
  void Continue();
  void PlayUpgradeAni();

 private:
  void Move(const engine::Vec3& pos);
  // Drops the contacts with the pads it stands on, so they are entered again.
  void EnterPadsAnew();
  void OnIdle();
  void Wait(float seconds, std::function<void()> next);
  void SetColliderOn(bool on);
  engine::BoxCollider* Collider() const;

  engine::TweenHandle badgeTween_;
};
