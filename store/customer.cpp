/*
 * Drives a shopper through its visit. IniItemDic draws the list, and UpdateTarget walks to the
 * next good still short or, when none is, calls Over to join a checkout queue. At a rack the
 * trigger starts a patience timer that ends in Anger, while in the queue Update watches for
 * arrival at tarPoint. isEnd marks the end of shopping and shuts out further rack triggers and
 * target changes. OnDestroy undoes the links that racks, counters and events hold to the customer.
 */
#include "store/customer.h"

#include <string>

#include "areas/area.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "progression/random_event.h"
#include "progression/task.h"
#include "store/character_manager.h"
#include "store/checkout_counter.h"
#include "store/customer_ui.h"
#include "store/item_box.h"
#include "ui/novice.h"

namespace {

bool ShoppingOn() {
  const RandomEvent* events = RandomEvent::InstanceIfExists();
  return events && events->isShopping;
}

bool MusicOn() {
  const RandomEvent* events = RandomEvent::InstanceIfExists();
  return events && events->isMusic;
}

}  // namespace

// ---- ItemDic ----

std::array<std::int32_t, 2>* ItemDic::Entry(ItemType itemType) {
  for (auto& [type, counts] : *this)
    if (type == itemType) return &counts;
  return nullptr;
}

const std::array<std::int32_t, 2>* ItemDic::Entry(ItemType itemType) const {
  for (const auto& [type, counts] : *this)
    if (type == itemType) return &counts;
  return nullptr;
}

void ItemDic::Add(ItemType itemType, std::array<std::int32_t, 2> counts) {
  if (!ContainsKey(itemType)) emplace_back(itemType, counts);
}

// ---- lifecycle ----

void Customer::Awake() {
  Character::Awake();
  // Template data left out falls back to the components on the customer itself.
  if (!pathRequester) pathRequester = gameObject()->GetComponent<engine::PathRequester>();
  if (!pathMover) pathMover = gameObject()->GetComponent<engine::PathMover>();
  if (!animator) animator = gameObject()->GetComponentInChildren<engine::Animator>();
  if (!customerUI) customerUI = gameObject()->GetComponentInChildren<CustomerUI>();
  if (customerUI && !customerUI->customer) customerUI->customer = this;
  // A customer has no saved record and must be visible from the moment it appears.
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void Customer::Start() {
  // The shopping event changes the walking speed; the end of the music event gives
  // customers standing at racks their patience again.
  if (RandomEvent* events = RandomEvent::InstanceIfExists()) {
    events->customerAction.Add(this, [this] { Ini(); });
    events->customerWaitAction.Add(this, [this] { ContinueWait(); });
  }
  isEnd = false;
  // Applies the speed at once, as a shopping event may already be running when the customer
  // appears.
  Ini();
}

void Customer::OnDestroy() {
  if (RandomEvent* events = RandomEvent::InstanceIfExists()) {
    events->customerAction.Remove(this);
    events->customerWaitAction.Remove(this);
  }
  // Nobody may keep a pointer to a customer that is gone.
  if (rackArea) std::erase(rackArea->customerList, this);
  // The customer does not remember which counter it joined, so all are told; those where it is not
  // queued ignore the call.
  if (Common* common = Common::InstanceIfExists())
    for (CheckoutCounter* counter : common->checkoutCounterList)
      if (counter) counter->CustomerGone(this);
  if (itemBox) scene()->Destroy(itemBox->gameObject());
  if (cart) scene()->Destroy(cart->gameObject());
  itemBox = nullptr;
  cart = nullptr;
}

void Customer::Update() {
  // Only the walk to a queue place is watched. After arrival the state is Settle, and the check
  // rests until CheckoutCounter::PlaceQueue sets Quene again.
  if (characterState != CharacterState::Quene || isReach || !tarPoint) return;
  if (!pathMover || !pathMover->enabled()) return;
  if (engine::Vec3::Distance(transform()->Position(), tarPoint->Position()) >= kReachDistance) {
    // A route planned while the spot's cell was blocked ends at the nearest open cell,
    // short of the spot: once the walking grid has changed, the way is asked again
    // (else the whole queue behind waits for ever).
    if (pathMover->reachedEndOfPath() && routeGridVersion_ != scene()->navigation.graph.version())
      Move(tarPoint->Position());
    return;
  }
  isReach = true;
  OnIdle();
  characterState = CharacterState::Settle;
  scene()->tweens.Rotate(transform(), tarPoint->EulerAngles(), kTurnDur);
  if (Novice* novice = Novice::InstanceIfExists()) novice->CompleteStep(3);
}

void Customer::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* obj = other->gameObject();
  if (obj->CompareTag("Destory")) {
    scene()->Destroy(gameObject());
    return;
  }
  if (isEnd || !obj->CompareTag("Area")) return;
  Area* area = obj->GetComponentInParent<Area>();
  if (!area || area->areaType != tarAreaType) return;
  OnIdle();
  Wait();
  // Set before the rack hears of the customer: if CustomerEnter leads to UpdateTarget, the pointer
  // cleared there is not overwritten afterwards.
  rackArea = area;
  area->CustomerEnter(this);
}

// ---- shopping ----

void Customer::IniItemDic() {
  Common* common = Common::Instance();
  std::vector<ItemType> candidates = common ? common->unlockItemTypeList : std::vector<ItemType>{};
  engine::Random& random = scene()->random;
  // Range excludes its upper bound, as the index drawn below requires, so this gives 1 to 4 kinds,
  // each wanted 2 to 4 times. A drawn good leaves the local copy and is not drawn again; with few
  // goods unlocked the list is shorter, and with none UpdateTarget goes straight to Over.
  const int kinds = random.Range(1, 5);
  for (int i = 0; i < kinds && !candidates.empty(); ++i) {
    const int pick = random.Range(0, static_cast<int>(candidates.size()));
    const ItemType good = candidates[static_cast<std::size_t>(pick)];
    candidates.erase(candidates.begin() + pick);
    const std::int32_t wanted = random.Range(2, 5);
    tarItemDic.Add(good, {wanted, 0});
  }
  UpdateTarget();
}

void Customer::UpdateTarget() {
  if (isEnd) return;
  waitTween.Kill();
  rackArea = nullptr;
  if (customerUI) customerUI->Happy();
  for (const auto& [good, counts] : tarItemDic) {
    // The first good still short is next: with {3, 3} followed by {2, 0}, the second is chosen.
    if (counts[1] >= counts[0]) continue;
    curItemType = good;
    tarAreaType = Common::rackAreaDic().at(good);
    engine::Vec3 pos = transform()->Position();
    if (Common* common = Common::Instance()) pos = common->GetRackAreaTrans(tarAreaType)->Position();
    engine::Random& random = scene()->random;
    pos.x += random.Range(-kRackOffset, kRackOffset);
    pos.z += random.Range(-kRackOffset, kRackOffset);
    Move(pos);
    UpdateUI();
    return;
  }
  // Reached only when nothing on the list is short. A customer that gives up comes to Over from
  // Anger instead, and no HappyEvent is sent.
  Over();
  if (Task::instance) Task::instance->HappyEvent();
}

void Customer::UpdateUI() {
  if (customerUI) customerUI->UpdateItemUI();
}

void Customer::Over() {
  if (isEnd) return;
  isEnd = true;
  if (customerUI) customerUI->GoSettle();
  rackArea = nullptr;
  tarAreaType = AreaType::CheckoutCounter;
  Common* common = Common::Instance();
  if (!common || common->checkoutCounterList.empty()) return;
  CheckoutCounter* chosen = common->checkoutCounterList[0];
  if (common->checkoutCounterList.size() > 1) {
    CheckoutCounter* second = common->checkoutCounterList[1];
    // Only the first two counters are compared, and the second counts only once it is built.
    if (second && second->areaData.areaState == AreaState::Build) {
      const engine::Vec3 here = transform()->Position();
      const float toSecond = engine::Vec3::Distance(here, second->transform()->Position());
      // Ties go to the first counter.
      if (!chosen || toSecond < engine::Vec3::Distance(here, chosen->transform()->Position())) chosen = second;
    }
  }
  if (chosen) chosen->EnterQuene(this);
}

void Customer::Anger() {
  // While music plays, the expired wait has no effect and no new one starts here; ContinueWait
  // starts it afresh.
  if (MusicOn()) return;
  if (customerUI) customerUI->Anger();
  isAnger = true;
  // Done before Over, which clears rackArea and with it the way to the rack's list.
  if (rackArea) std::erase(rackArea->customerList, this);
  // Goods in hand are still paid for, at half price through isAnger. With empty hands the customer
  // heads for the exit, and its replacement is ordered below because it never reaches the
  // counter's payment step.
  if (!handItemList.empty()) {
    Over();
    return;
  }
  isEnd = true;
  // It stands at no rack any more: the end of a music event must not restart its patience.
  rackArea = nullptr;
  if (customerUI) customerUI->HideItemUI();
  if (Common* common = Common::Instance()) {
    tarPoint = common->endPoint();
    Move(tarPoint->Position());
  }
  if (CharacterManager* manager = CharacterManager::Instance()) manager->DelaySpawnCustomer();
}

void Customer::Wait() {
  waitTween.Kill();
  waitTween = CommonUnit::Delay(this, kPatience, [this] { Anger(); });
}

void Customer::ContinueWait() {
  // Gives the full 10 s again, not what was left. Customers walking or queueing have a null
  // rackArea and are passed over.
  if (rackArea) Wait();
}

// ---- walking ----

void Customer::Move(const engine::Vec3& pos) {
  if (!pathMover || !pathRequester) return;
  // OnIdle switches the mover off, so each new walk must switch it on. The grid version noted next
  // lets Update tell whether the grid has changed since this request.
  pathMover->SetEnabled(true);
  routeGridVersion_ = scene()->navigation.graph.version();
  pathRequester->StartPath(transform()->Position(), pos, [this](const engine::Path& p) { OnPathComplete(p); });
}

void Customer::OnIdle() {
  if (pathMover) pathMover->SetEnabled(false);
  if (animator) animator->SetBool("IsRun", false);
}

void Customer::OnPathComplete(const engine::Path& p) {
  if (p.error) {
    engine::Log::Write("我是" + gameObject()->name + "我的寻路出错");
    // Keep standing: drop whatever the mover was still following.
    if (pathMover) pathMover->ClearPath();
    return;
  }
  path = p;
  if (animator) animator->SetBool("IsRun", true);
}

void Customer::Ini() {
  const float walkSpeed = ShoppingOn() ? kShoppingSpeed : kWalkSpeed;
  if (pathMover) pathMover->maxSpeed = walkSpeed;
  // The animation keeps pace with the walk: 5 / 5 = 1 during the shopping event, 3 / 5 = 0.6
  // otherwise.
  if (animator) animator->SetFloat("Speed", walkSpeed / 5.0f);
}
