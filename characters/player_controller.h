// PlayerController: the player's figure. Walks where the joystick (or the keyboard)
// points, carries goods, and reacts to pads, purchase pads, customers, money bundles,
// the blind box and the staff circles; also the thief-chase catch mode and effects.
#pragma once

#include <functional>
#include <vector>

#include "characters/character.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui.h"

class AreaGround;
class BuildArea;
class Customer;
class GestureController;

class PlayerController : public Character {
 public:
  static inline PlayerController* Instance = nullptr;  // set when the player wakes

  float moveSpeed = 7;  // 7 until the player starts, then speed + bonus
  engine::Animator* animator = nullptr;
  engine::GameObject* maxText = nullptr;     // the "max" label over a full stack
  engine::GameObject* upgradeImg = nullptr;  // the badge shown after an upgrade
  engine::Text* upgradeText = nullptr;
  engine::GameObject* model = nullptr;
  engine::GameObject* catchNet = nullptr;
  engine::GameObject* hand = nullptr;
  engine::GameObject* pushMoneyEffect = nullptr;
  engine::GameObject* speedEffect = nullptr;
  bool isCatch = false;
  bool isBuild = false;
  // The playable ground (x, z), behind its fence: the figure's centre stays inside,
  // whatever it is steered towards.
  engine::Vec3 groundMin, groundMax;
  bool groundBounded = false;

  // A walking direction from the keyboard (x right, y up the screen), set by the
  // desktop front end; used instead of the stick while non-zero, under the same rules.
  static inline engine::Vec2 keyboardDirection;

  // Calls into other subsystems whose code sets them (wiring, kept across scene loads):
  static inline std::function<void()> onCatch;             // a thief was caught (daily task count)
  static inline std::function<void()> onShowHirePanel;     // stepped on the hire circle
  static inline std::function<void()> onShowUpgradePanel;  // stepped on the upgrade circle
  static inline std::function<void()> onShowBlindWindow;   // stepped on the blind box
  static inline std::function<bool()> isSpinachEvent;      // the +2 carry bonus runs
  static inline std::function<bool()> isJetEvent;          // the +2 speed bonus runs

  static constexpr float kTurnAngle = -30.0f;  // the stick's screen axes seen from the camera

  PlayerController() { characterType = CharacterType::Player; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnDestroy() override;

  void Wake() override;
  void UpdateCarryState() override;
  void GetItem() override;
  void PushItem() override;
  void Upgrade() override;
  void Unlock() override;

  void Ini();
  void SwitchCollider(bool enabled);
  void ShowPushMoneyEffect();
  void HidePushMoneyEffect();
  void ShowSpeedEffect();
  void HideSpeedEffect();
  void HidePlayerModel();
  void ShowPlayerModel();
  void StartCatch();
  void StopCatch();
  void Catch();

  // Hands every wanted good from the stack to the customer (top down).
  void GiveToCustomer(Customer* customer);
  // Picks up a scattered money bundle: flies to the player, then adds 5 to the wallet.
  void PickUpMoney(engine::GameObject* money);
  // The keyboard or joystick (`stick`, null when none) direction on the ground, before the
  // -30 degree turn; zero when idle.
  engine::Vec3 InputDirection(const GestureController* stick) const;

 private:
  static Customer* FindCustomer(engine::GameObject* obj);
  // Picks up the bundles that were already touching when they became "Money".
  void PickUpNewlyTaggedMoney();
  // Loose goods touching the player that are not (yet) tagged "Money": a dropped bundle
  // is tagged a moment after it lands, and a contact does not begin again by itself.
  std::vector<engine::WeakRef<engine::Collider>> untaggedTouches_;
  // The pads the player stands on. Catch mode leaves them at its start, since leaving
  // a pad during the chase is not reported and the area would think it still stood on.
  std::vector<engine::WeakRef<AreaGround>> standingPads_;
  std::vector<engine::WeakRef<BuildArea>> standingBuildPads_;
  // Touches begun while a spot was being built, answered when it is done; and pads
  // stepped on during a chase, answered when the chase ends with the player still on
  // them (a touch begins only once, so else the pad would ignore the player).
  std::vector<engine::WeakRef<engine::Collider>> heldBackTouches_;
  void HoldBack(engine::Collider* other);
  void AnswerHeldBackTouches();
  engine::TweenHandle badgeTween_;
};
