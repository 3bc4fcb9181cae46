/*
 * Runs the player figure: steers it from keyboard or joystick each fixed step and answers trigger
 * contacts by collecting money, entering pads, serving customers and opening panels. Two flags
 * hold contacts up: isBuild while a new spot grows, and isCatch during a chase. Touches kept in
 * heldBackTouches_ go through OnTriggerEnter again once both are off. Ini turns the level and the
 * running bonuses into maxItemCount and moveSpeed, so it has to run again whenever one of them
 * changes.
 */
#include "characters/player_controller.h"

#include <algorithm>

#include "areas/area.h"
#include "areas/area_ground.h"
#include "areas/build_area.h"
#include "characters/gesture_controller.h"
#include "characters/item.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "core/statics.h"
#include "engine/localization.h"
#include "engine/scene.h"
#include "store/customer.h"
#include "store/customer_ui.h"

namespace {

constexpr int kBonus = 2;               // spinach adds carry, jet adds speed
constexpr float kAnimSpeedBase = 5.0f;  // "Speed" = moveSpeed / 5
constexpr float kTurnRate = 10.0f;      // each fixed step closes dt x 10 of the turn
constexpr float kBadgeGrowDur = 0.2f;
constexpr float kBadgeShowTime = 2.0f;
constexpr float kCatchShotTime = 1.0f;
constexpr float kMoneyFlyPerUnit = 0.1f;  // seconds per world unit of distance
constexpr std::int32_t kMoneyPerBundle = 5;
constexpr float kGroundInset = 0.2f;              // how far inside the fence the figure's centre is held
constexpr float kCustomerNextTargetDelay = 0.3f;  // the customer turns to its next good

void ResetPlayerStatics() {
  PlayerController::Instance = nullptr;
  PlayerController::keyboardDirection = {};
}

// Calling an empty std::function throws, so an unset hook counts as not running.
bool Running(const std::function<bool()>& flag) { return flag && flag(); }

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

template <class T>
T* Find(engine::GameObject* obj) {
  if (T* own = obj->GetComponent<T>()) return own;
  return obj->GetComponentInParent<T>();
}

}  // namespace

void PlayerController::Awake() {
  // Instance and keyboardDirection are static and would outlive this object, so their reset is
  // registered before the base Awake calls Wake, which sets Instance.
  RegisterStaticReset(&ResetPlayerStatics);
  Character::Awake();
}

void PlayerController::Wake() {
  ReadCharacterData();
  Instance = this;
}

void PlayerController::OnDestroy() {
  // Clears the pointer only if it is still this player's, so destroying an old figure cannot
  // unregister a newer one.
  if (Instance == this) Instance = nullptr;
}

void PlayerController::Start() { Ini(); }

void PlayerController::Ini() {
  maxItemCount = carry() + (Running(isSpinachEvent) ? kBonus : 0);
  moveSpeed = speed() + (Running(isJetEvent) ? static_cast<float>(kBonus) : 0.0f);
  // The label rises with the capacity to stay above a full stack: 3 goods put it at height 1.0, 5
  // goods at 1.5.
  if (maxText) maxText->transform.SetLocalPosition({0, static_cast<float>(maxItemCount) * 0.25f + 0.25f, 0});
  UpdateCarryState();
  if (animator) animator->SetFloat("Speed", moveSpeed / kAnimSpeedBase);
}

engine::Vec3 PlayerController::InputDirection(const GestureController* stick) const {
  if (MainManager::curUIPanel != UIPanel::Main) return {};
  // Any keyboard direction takes precedence over the stick.
  if (keyboardDirection.x != 0 || keyboardDirection.y != 0) return {keyboardDirection.x, 0, keyboardDirection.y};
  if (!stick || stick->downType != DownType::Move) return {};
  return {stick->Horizontal(), 0, stick->Vertical()};
}

void PlayerController::FixedUpdate() {
  // Done before the input is read, so money is collected even while the player stands still or a
  // panel is open.
  PickUpNewlyTaggedMoney();
  const GestureController* stick = GestureController::InstanceIfExists();
  const engine::Vec3 input = InputDirection(stick);
  static const engine::Quat kTurn = engine::Quat::AngleAxis(kTurnAngle, engine::Vec3::Up());
  const engine::Vec3 dir = kTurn * input;
  const bool steering =
      (stick && stick->downType == DownType::Move) || keyboardDirection.x != 0 || keyboardDirection.y != 0;
  if (animator) animator->SetBool("IsRun", steering && MainManager::curUIPanel == UIPanel::Main);
  // Without a direction there is nothing to look along, so the figure keeps its rotation and
  // place.
  if (dir.SqrLength() < 1e-10f) return;

  const float dt = scene()->time.fixedDeltaTime;
  engine::Transform* t = transform();
  const engine::Quat target = engine::Quat::LookRotation(dir);
  // A fixed step of 0.02 s closes 0.2 of the remaining turn. The move below follows the new
  // forward direction, so the figure curves into a turn instead of sliding sideways.
  t->SetRotation(engine::Quat::Slerp(t->Rotation(), target, dt * kTurnRate));
  // Full speed whatever the stick's distance: only its direction steers.
  engine::Vec3 next = t->Position() + t->Forward() * (moveSpeed * dt);
  // Clamping each axis by itself is what allows the slide: a blocked x leaves z free. Limits of -5
  // and 5 hold the centre between -4.8 and 4.8. std::clamp needs its low bound no higher than its
  // high one, so the ground must be at least 0.4 wide on both axes.
  if (groundBounded) {
    // Stopped at the fence: held just inside it, sliding along it.
    next.x = std::clamp(next.x, groundMin.x + kGroundInset, groundMax.x - kGroundInset);
    next.z = std::clamp(next.z, groundMin.z + kGroundInset, groundMax.z - kGroundInset);
  }
  t->SetPosition(next);
}

void PlayerController::OnTriggerEnter(engine::Collider* other) {
  engine::GameObject* obj = other->gameObject();
  // Money is picked up in every mode.
  if (obj->CompareTag("Money")) {
    PickUpMoney(obj);
    return;
  }
  // A good may be tagged "Money" while already being touched, which brings no new enter event, so
  // the touch is remembered for PickUpNewlyTaggedMoney.
  if (obj->GetComponent<Item>()) untaggedTouches_.emplace_back(other);
  if (isCatch) {
    // Only pads are kept for after the chase; touches with customers, boxes and circles are
    // dropped.
    if (obj->CompareTag("AreaGround") || obj->CompareTag("BuildArea")) HoldBack(other);
    return;
  }
  if (isBuild) {
    // Met while a new spot grows (often its own pad, appearing under the figure):
    // answered once the spot is ready, unless the player has left it by then.
    HoldBack(other);
    return;
  }
  if (obj->CompareTag("AreaGround")) {
    if (auto* pad = Find<AreaGround>(obj)) {
      // Remembered so that StartCatch can step off every pad still stood on.
      standingPads_.emplace_back(pad);
      pad->Enter(this);
    }
    UpdateCarryState();
  } else if (obj->CompareTag("Customer")) {
    GiveToCustomer(FindCustomer(obj));
  } else if (obj->CompareTag("BuildArea")) {
    if (auto* pad = Find<BuildArea>(obj)) {
      standingBuildPads_.emplace_back(pad);
      pad->Enter();
    }
  } else if (obj->CompareTag("BlindBox")) {
    if (onShowBlindWindow) onShowBlindWindow();
  } else if (obj->CompareTag("HireCircle")) {
    if (onShowHirePanel) onShowHirePanel();
  } else if (obj->CompareTag("UpgradeCircle")) {
    if (onShowUpgradePanel) onShowUpgradePanel();
  }
}

void PlayerController::OnTriggerExit(engine::Collider* other) {
  // Both lists are pruned even during a chase, so a touch that has ended is not answered later.
  std::erase_if(untaggedTouches_, [other](const auto& c) { return !c || c == other; });
  std::erase_if(heldBackTouches_, [other](const auto& c) { return !c || c == other; });
  // StartCatch has already left the pads stood on, so passing this exit on would leave them twice.
  if (isCatch) return;
  engine::GameObject* obj = other->gameObject();
  if (obj->CompareTag("AreaGround")) {
    if (auto* pad = Find<AreaGround>(obj)) {
      std::erase_if(standingPads_, [pad](const auto& p) { return !p || p.Get() == pad; });
      pad->Exit(this);
    }
  } else if (obj->CompareTag("BuildArea")) {
    if (auto* pad = Find<BuildArea>(obj)) {
      std::erase_if(standingBuildPads_, [pad](const auto& p) { return !p || p.Get() == pad; });
      pad->Exit();
    }
  }
}

void PlayerController::PickUpNewlyTaggedMoney() {
  if (untaggedTouches_.empty()) return;
  // Bundles are gathered first and picked up afterwards, so nothing a pickup sets off can change
  // untaggedTouches_ while erase_if is walking it.
  std::vector<engine::GameObject*> tagged;
  std::erase_if(untaggedTouches_, [&tagged](const auto& c) {
    if (!c || !c->isActiveAndEnabled()) return true;
    if (!c->gameObject()->CompareTag("Money")) return false;
    tagged.push_back(c->gameObject());
    return true;
  });
  for (engine::GameObject* money : tagged) PickUpMoney(money);
}

void PlayerController::PickUpMoney(engine::GameObject* money) {
  if (!money || money->isDestroyed()) return;
  // Switched off first, so the bundle cannot be touched again during its flight.
  if (auto* box = money->GetComponent<engine::Collider>()) box->SetEnabled(false);
  money->transform.SetParent(transform(), true);
  if (auto* body = money->GetComponent<engine::Rigidbody>()) {
    // The body goes so that physics does not pull the bundle away from the tween's path.
    body->SetEnabled(false);
    scene()->DestroyComponent(body);
  }
  const float d = engine::Vec3::Distance(money->transform.Position(), transform()->Position());
  AudioManager::PlayGetMoneySound();
  engine::Scene* s = scene();
  // A bundle 4 units away flies for 0.4 s. The wallet grows by kMoneyPerBundle only on landing,
  // not at the touch.
  s->tweens.LocalMove(&money->transform, engine::Vec3{0, 1, 0}, d * kMoneyFlyPerUnit).OnComplete([s, money] {
    s->Destroy(money);
    if (AssetManager* wallet = AssetManager::Instance()) wallet->PickMoney(kMoneyPerBundle);
  });
}

void PlayerController::UpdateCarryState() {
  const auto held = static_cast<std::int32_t>(handItemList.size());
  if (animator) animator->SetBool("IsCarry", held > 0);
  // The stack can be above the limit, not just at it: Ini lowers maxItemCount when the spinach
  // bonus is over but takes no goods away.
  SetShown(maxText, held >= maxItemCount);
}

void PlayerController::GetItem() { AudioManager::PlayPushSound(); }

void PlayerController::PushItem() { AudioManager::PlayPushSound(); }

// The badge text depends on the level before it is raised: going from 1 to 2 shows "Speed+", from
// 2 to 3 "Carry+".
void PlayerController::Upgrade() {
  // Odd levels raise speed, even levels carrying.
  if (upgradeText) upgradeText->text = engine::Localization::Get(characterLevel % 2 == 1 ? "Speed+" : "Carry+");
  characterLevel += 1;
  SaveCharacterData();
  if (upgradeImg) {
    // Stops the hide timer of an earlier upgrade, which would otherwise cut the new badge short.
    badgeTween_.Kill();
    upgradeImg->transform.SetLocalScale({0, 0, 0});
    scene()->tweens.Scale(&upgradeImg->transform, 1.0f, kBadgeGrowDur);
    upgradeImg->SetActive(true);
    badgeTween_ = CommonUnit::Delay(this, kBadgeShowTime, [this] { SetShown(upgradeImg, false); });
  }
  // Recomputes capacity and speed, which still hold the old level's values.
  Ini();
  AudioManager::PlayUpgradeSound();
}

void PlayerController::Unlock() {
  isUnlock = true;
  SaveCharacterData();
}

// Switches no collider: it only sets isBuild, which makes OnTriggerEnter hold touches back.
// Enabling answers the ones that waited.
void PlayerController::SwitchCollider(bool enabled) {
  isBuild = !enabled;
  if (enabled) AnswerHeldBackTouches();
}

void PlayerController::HoldBack(engine::Collider* other) {
  // A collider is listed once, so a touch held back twice is answered once.
  if (std::find(heldBackTouches_.begin(), heldBackTouches_.end(), other) == heldBackTouches_.end())
    heldBackTouches_.emplace_back(other);
}

void PlayerController::AnswerHeldBackTouches() {
  if (isBuild || isCatch) return;
  // The touches held back, still going on (a touch that ended was dropped from the
  // list, a collider switched off has none), answered now in the order met.
  const auto held = std::move(heldBackTouches_);
  // A moved-from vector has unspecified contents, hence the clear. Walking the separate list lets
  // OnTriggerEnter hold touches back again without disturbing the loop.
  heldBackTouches_.clear();
  for (const auto& c : held)
    if (engine::Collider* other = c.Get(); other && other->isActiveAndEnabled() && !isBuild && !isCatch)
      OnTriggerEnter(other);
}

void PlayerController::ShowPushMoneyEffect() { SetShown(pushMoneyEffect, true); }
void PlayerController::HidePushMoneyEffect() { SetShown(pushMoneyEffect, false); }
void PlayerController::ShowSpeedEffect() { SetShown(speedEffect, true); }
void PlayerController::HideSpeedEffect() { SetShown(speedEffect, false); }
void PlayerController::HidePlayerModel() { SetShown(model, false); }

void PlayerController::ShowPlayerModel() {
  SetShown(model, true);
  UpdateCarryState();
}

void PlayerController::StartCatch() {
  // The chase ignores pads, leaving included: step off the ones stood on now, so no
  // area goes on handing goods to (or taking money from) a player who has run off.
  const auto pads = std::move(standingPads_);
  const auto buildPads = std::move(standingBuildPads_);
  standingPads_.clear();
  standingBuildPads_.clear();
  // Stood on still when the chase ends, they count again then.
  for (const auto& p : pads)
    if (AreaGround* pad = p.Get()) {
      pad->Exit(this);
      // Stored by its collider, because OnTriggerExit matches on that: leaving the pad during the
      // chase takes it off the list.
      if (auto* c = pad->gameObject()->GetComponent<engine::BoxCollider>()) HoldBack(c);
    }
  for (const auto& p : buildPads)
    if (BuildArea* pad = p.Get()) {
      pad->Exit();
      if (auto* c = pad->gameObject()->GetComponent<engine::BoxCollider>()) HoldBack(c);
    }
  UpdateCarryState();
  SetShown(hand, false);
  SetShown(catchNet, true);
  if (animator) animator->SetBool("IsCatch", true);
  // Set last, once the pads have been left; from here on OnTriggerExit no longer passes exits to
  // pads.
  isCatch = true;
}

void PlayerController::StopCatch() {
  if (animator) {
    animator->SetBool("IsCatch", false);
    animator->SetTrigger("Idle");
  }
  SetShown(hand, true);
  SetShown(catchNet, false);
  // Must be cleared before the held touches are answered, since AnswerHeldBackTouches returns at
  // once while it is set.
  isCatch = false;
  AnswerHeldBackTouches();
}

void PlayerController::Catch() {
  if (MainManager* main = MainManager::Instance()) main->StartCVC();
  if (animator) {
    animator->SetTrigger("Catch");
    animator->SetBool("IsCatch", false);
  }
  AudioManager::PlayCatchSound();
  if (onCatch) onCatch();
  // isCatch stays set for the length of the camera shot, so pads met meanwhile are still held
  // back. The callback then restores the hand and answers them, much as StopCatch does.
  CommonUnit::Delay(this, kCatchShotTime, [this] {
    if (MainManager* main = MainManager::Instance()) main->StopCVC();
    SetShown(hand, true);
    SetShown(catchNet, false);
    if (animator) animator->SetTrigger("Idle");
    isCatch = false;
    AnswerHeldBackTouches();
  });
}

Customer* PlayerController::FindCustomer(engine::GameObject* obj) { return obj->GetComponentInParent<Customer>(); }

void PlayerController::GiveToCustomer(Customer* customer) {
  if (!customer || customer->isEnd) return;
  // From the top of the stack down; goods may leave from the middle.
  for (std::size_t i = handItemList.size(); i-- > 0;) {
    Item* item = handItemList[i];
    if (!item || item->itemType != customer->curItemType) continue;
    // Points into the customer's own entry, where [0] is the number wanted and [1] the number
    // given, so the increment below changes the customer's count directly.
    auto* counts = customer->tarItemDic.Entry(customer->curItemType);
    if (!counts) break;
    (*counts)[1] += 1;
    // Erasing shifts only the goods above i, which the downward loop has already passed.
    handItemList.erase(handItemList.begin() + static_cast<std::ptrdiff_t>(i));
    customer->AddToHand(item);
    // Moves the goods above the gap down to their new hand points and plays the push sound through
    // PushItem.
    Sort();
    // With 3 wanted and 2 given before, this good makes 3 and completes the order. The loop must
    // stop here: curItemType changes no earlier than the delayed UpdateTarget, so going on could
    // hand over more than was wanted.
    if ((*counts)[1] >= (*counts)[0]) {
      customer->OnIdle();
      if (customer->rackArea) customer->rackArea->CustomerExit(customer);
      CommonUnit::Delay(customer, kCustomerNextTargetDelay, [customer] { customer->UpdateTarget(); });
      break;
    }
    if (customer->customerUI) customer->customerUI->UpdateItemUI();
  }
  UpdateCarryState();
}
