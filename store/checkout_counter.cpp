/*
 * Carries a sale from a customer joining the line to the money leaving the counter. Update starts
 * a sale for the front customer, and each stage then schedules the next through tweens and delays:
 * StartSettle turns the buyer, Settle packs the goods, FinishSale hands over the box, books the
 * money and calls the line forward. isSettle stays true along that chain and keeps a second sale
 * from starting. The pile is held twice, as the number totalMoneyCount and as the bundles in
 * moneyObjStack; sales, collections and thefts save the number through areaData.
 */
#include "store/checkout_counter.h"

#include <algorithm>

#include "areas/build_area.h"
#include "characters/character.h"
#include "characters/item.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/pool_manager.h"
#include "engine/scene.h"
#include "engine/visuals.h"
#include "progression/task.h"
#include "store/character_manager.h"
#include "store/customer.h"
#include "store/item_box.h"
#include "ui/novice.h"

namespace {

constexpr float kSliderBase = 2.0f;      // the slider runs 0.2 s per item plus 2 s
constexpr float kSliderPerItem = 0.2f;   // also the gap between two packed items
constexpr float kFirstPackDelay = 0.3f;  // the top item leaves 0.5 s after the box opened
constexpr float kBoxGrowDur = 0.4f;
constexpr float kFlyHeight = 3.0f;
constexpr float kCloseToFly = 0.3f;
constexpr float kCartShrinkDur = 1.0f;
constexpr float kFlyToPay = 1.0f;
constexpr float kMoneyAniDelay = 0.3f;
const engine::Vec3 kMoneyRotation{0, 90, 0};
const engine::Vec3 kMoneyAtPlayer{0, 0.5f, 0};

bool IsPlayer(const Character* character) { return character && character->characterType == CharacterType::Player; }

void SetTrail(engine::GameObject* money, bool on) {
  if (engine::Transform* trail = money->transform.Find("Trail"))
    if (auto* renderer = trail->gameObject()->GetComponent<engine::TrailRenderer>()) renderer->SetEnabled(on);
}

}  // namespace

std::int32_t CheckoutCounter::SalePrice(const std::vector<Item*>& goods, bool angry) {
  std::int32_t price = 0;
  for (const Item* item : goods)
    if (item) price += CommonUnit::itemPrice().at(item->itemType);
  // An angry customer pays half, rounded up.
  return angry ? (price + 1) / 2 : price;
}

// ---- lifecycle ----

void CheckoutCounter::Start() {
  // Set before Ini, because PlaceMoneyObj refuses bundles once this count is reached: at 0, a
  // saved pile would not be laid out.
  moneyObjMaxCount = static_cast<std::int32_t>(moneyObjPointArray.size());
  customerSettleQueneList.clear();
  Ini();
}

void CheckoutCounter::Ini() {
  switch (areaData.areaState) {
    case AreaState::Build: {
      // The counter keeps its purchase pad, hidden.
      if (buildArea) buildArea->gameObject()->SetActive(false);
      AreaObject()->SetActive(true);
      // A saved total outside 0..240 (a damaged or edited save) is pulled back into range.
      totalMoneyCount = std::clamp(areaData.getCount, 0, kMaxMoney);
      areaData.getCount = totalMoneyCount;
      // A saved total of 23 gives 23 / 5 = 4 bundles; the other 3 exist only in the number.
      // Bundles already on the stack are subtracted, so running Ini again adds just the missing
      // ones.
      if (totalMoneyCount >= kMoneyPerBundle) {
        const auto due = totalMoneyCount / kMoneyPerBundle - static_cast<std::int32_t>(moneyObjStack.size());
        for (std::int32_t i = 0; i < due; ++i)
          if (!PlaceMoneyObj()) break;
      }
      RunOnBuiltList();
      if (CharacterManager* manager = CharacterManager::Instance()) manager->StartSpawnThief();
      break;
    }
    case AreaState::Wait:
      ShowWaitState();
      break;
    case AreaState::Hide:
      ShowHideState();
      break;
  }
}

// ---- pads ----

void CheckoutCounter::Enter(int areaGroundNum, Character* character) {
  if (!IsPlayer(character)) return;
  // Stepping on pad 1 collects the pile, and while the flag stays set CreatMoneyObj collects new
  // takings too. Pad 0 only sets a flag that Update reads.
  if (areaGroundNum == 1) {
    isPlayerMoneyStay = true;
    if (!moneyObjStack.empty()) GetMoney();
  } else if (areaGroundNum == 0) {
    isPlayerSettleStay = true;
  }
}

void CheckoutCounter::Exit(int areaGroundNum, Character* character) {
  if (!IsPlayer(character)) return;
  if (areaGroundNum == 1)
    isPlayerMoneyStay = false;
  else if (areaGroundNum == 0)
    isPlayerSettleStay = false;
}

// ---- the queue ----

void CheckoutCounter::EnterQuene(Customer* customer) {
  if (!customer) return;
  customerSettleQueneList.push_back(customer);
  customer->characterState = CharacterState::Quene;
  // The count already includes the newcomer: the first goes to the settle point, the second to
  // queue place 0. With three places the sixth gets min(4, 2) = 2, so a longer line shares the
  // last place.
  const std::size_t count = customerSettleQueneList.size();
  engine::Transform* place = settlePoint;
  if (count > 1 && !quenePointArray.empty()) place = quenePointArray[std::min(count - 2, quenePointArray.size() - 1)];
  customer->tarPoint = place;
  if (place) customer->Move(place->Position());
}

void CheckoutCounter::QueneGoAhead() {
  isSettle = false;
  PlaceQueue(0);
}

void CheckoutCounter::PlaceQueue(std::size_t first) {
  for (std::size_t i = first; i < customerSettleQueneList.size(); ++i) {
    Customer* customer = customerSettleQueneList[i];
    // One going in the same frame leaves the queue in its own turn.
    if (customer->gameObject()->isDestroyed()) continue;
    engine::Transform* place = settlePoint;
    if (i > 0 && !quenePointArray.empty()) place = quenePointArray[std::min(i - 1, quenePointArray.size() - 1)];
    customer->tarPoint = place;
    // A customer that has arrived has isReach set and the state Settle, and Customer::Update would
    // skip the arrival check at the new place unless both are reset.
    customer->isReach = false;
    customer->characterState = CharacterState::Quene;
    if (place) customer->Move(place->Position());
  }
}

void CheckoutCounter::CustomerGone(Customer* customer) {
  // Customer::OnDestroy calls this on each counter, so a customer that never queued here, or has
  // paid and been taken off, ends at this test.
  const auto it = std::find(customerSettleQueneList.begin(), customerSettleQueneList.end(), customer);
  if (it == customerSettleQueneList.end()) return;
  // Worked out before the erase, which invalidates the iterator and puts another customer at the
  // front.
  const bool paying = isSettle && it == customerSettleQueneList.begin();
  const auto index = static_cast<std::size_t>(it - customerSettleQueneList.begin());
  customerSettleQueneList.erase(it);
  // When the whole scene goes, nobody is left to move up.
  if (gameObject()->isDestroyed()) return;
  if (!paying) {
    // A sale in progress goes on with its own buyer at the front.
    PlaceQueue(isSettle ? std::max<std::size_t>(index, 1) : index);
    return;
  }
  // The buyer took neither its box nor its goods: the sale ends with nothing paid,
  // so the counter is free for the next customer.
  curMoneyCount = 0;
  if (ItemBox* box = saleBox_.Get()) scene()->Destroy(box->gameObject());
  saleBox_.Reset();
  if (settleSlider) settleSlider->gameObject()->SetActive(false);
  QueneGoAhead();
}

void CheckoutCounter::Update() {
  if (isSettle || customerSettleQueneList.empty() || !settlePoint) return;
  // Someone must serve: the player on the settle pad or a cashier. The front customer must also
  // stand within 0.5 of the settle point.
  if (!isPlayerSettleStay && !isCashier) return;
  const Customer* first = customerSettleQueneList.front();
  if (engine::Vec3::Distance(first->transform()->Position(), settlePoint->Position()) < kSettleDistance) StartSettle();
}

// ---- a sale ----

void CheckoutCounter::StartSettle() {
  if (customerSettleQueneList.empty()) return;
  // Set before the 0.3 s turn begins; otherwise Update would start the same sale again on the next
  // frame.
  isSettle = true;
  Customer* customer = customerSettleQueneList.front();
  const engine::Vec3 facing = settlePoint ? settlePoint->EulerAngles() : customer->transform()->EulerAngles();
  scene()->tweens.Rotate(customer->transform(), facing, kTurnDur).SetEase(engine::Ease::Linear).OnComplete([this] {
    Settle();
  });
}

void CheckoutCounter::Settle() {
  if (customerSettleQueneList.empty()) {
    isSettle = false;
    return;
  }
  Customer* customer = customerSettleQueneList.front();
  engine::Scene* s = scene();
  const auto n = static_cast<int>(customer->handItemList.size());

  if (settleSlider) {
    settleSlider->gameObject()->SetActive(true);
    settleSlider->SetValue(0);
  }
  curMoneyCount = 0;
  saleMilkCount_ = 0;

  Common* common = Common::Instance();
  engine::GameObject* box = nullptr;
  if (common && common->itemBoxTemplate) box = s->Instantiate(common->itemBoxTemplate, itemBoxParent);
  if (!box) box = s->CreateObject("ItemBox", itemBoxParent);
  box->transform.SetLocalPosition({});
  ItemBox* itemBox = box->GetComponent<ItemBox>();
  if (!itemBox) itemBox = box->AddComponent<ItemBox>();
  saleBox_.Reset(itemBox);

  // The slider runs beside the sale and does not end it: 3 items take 0.2 * 3 + 2 = 2.6 s. It is
  // hidden at payment.
  if (settleSlider) {
    engine::Slider* slider = settleSlider;
    s->tweens
        .Float(0, 1, kSliderPerItem * static_cast<float>(n) + kSliderBase, [slider](float v) { slider->SetValue(v); })
        .SetEase(engine::Ease::Linear)
        .SetTarget(slider->gameObject());
  }

  // The customer may be destroyed while a tween or delay is pending, so each later stage asks the
  // weak reference again and stops if it is empty. Cleaning up is then the work of CustomerGone.
  engine::WeakRef<Customer> buyer(customer);
  s->tweens.ScaleY(&box->transform, 1.0f, kBoxGrowDur).OnComplete([this, buyer, itemBox, n] {
    Customer* c = buyer.Get();
    if (!c) return;
    itemBox->BoxOpen();
    // With empty hands there is no item whose landing could end the sale, so it is finished at
    // once with a price of 0.
    if (n == 0) {
      FinishSale(c, itemBox->gameObject());
      return;
    }
    // Items leave from the end of the hand list. With 3 items, index 2 waits 1 * 0.2 + 0.3 = 0.5
    // s, index 1 waits 0.7 s and index 0 waits 0.9 s. The price and the milk are summed here at
    // once, not as the items land.
    for (int index = n - 1; index >= 0; --index) {
      Item* item = c->handItemList[static_cast<std::size_t>(index)];
      curMoneyCount += CommonUnit::itemPrice().at(item->itemType);
      if (item->itemType == ItemType::Milk) ++saleMilkCount_;
      const float delay = static_cast<float>(n - index) * kSliderPerItem + kFirstPackDelay;
      CommonUnit::Delay(this, delay, [this, buyer, itemBox, item, index] {
        Customer* owner = buyer.Get();
        if (!owner) return;
        const auto slot = static_cast<std::size_t>(index);
        engine::Transform* anchor = slot < itemBox->boxPointArray.size() && itemBox->boxPointArray[slot]
                                        ? itemBox->boxPointArray[slot]
                                        : itemBox->transform();
        engine::Transform* t = item->transform();
        t->SetParent(anchor, true);
        if (isPlayerSettleStay) AudioManager::PlayPackedSound();
        scene()
            ->tweens.LocalRotate(t, CommonUnit::handItemRotation().at(item->itemType), CommonUnit::ItemFlyDur)
            .SetEase(engine::Ease::Linear);
        CommonUnit::FlyPath(t, engine::Vec3{}, kFlyHeight).OnComplete([this, buyer, itemBox, t, index] {
          t->SetLocalEulerAngles({0, 0, 0});
          // Index 0 leaves last, so its landing is the sign that the hand is packed and the box
          // can close.
          if (index != 0) return;
          if (Customer* last = buyer.Get()) FinishSale(last, itemBox->gameObject());
        });
      });
    }
  });
  if (Novice* novice = Novice::InstanceIfExists()) novice->CompleteStep(4);
}

// Works through two nested delays: 0.3 s after closing, the box flies off and becomes the
// customer's; 1 s later the money is booked. Until then the buyer stays at the head of the queue
// and isSettle stays true.
void CheckoutCounter::FinishSale(Customer* customer, engine::GameObject* box) {
  ItemBox* itemBox = box->GetComponent<ItemBox>();
  itemBox->BoxClose();
  engine::WeakRef<Customer> buyer(customer);
  // Taken now: the next sale may start before this one is paid.
  const int milk = saleMilkCount_;
  CommonUnit::Delay(this, kCloseToFly, [this, buyer, itemBox, milk] {
    Customer* c = buyer.Get();
    if (!c) return;
    itemBox->BoxFly();
    if (c->cart) {
      engine::Transform* cart = c->cart;
      scene()->tweens.Scale(cart, 0.0f, kCartShrinkDur).OnComplete([buyer, cart] {
        cart->gameObject()->scene()->Destroy(cart->gameObject());
        // Cleared only if it still names this cart, so that Customer::OnDestroy does not destroy
        // the same cart again.
        if (Customer* owner = buyer.Get())
          if (owner->cart == cart) owner->cart = nullptr;
      });
    }
    itemBox->tarTrans = c->itemBoxPoint ? c->itemBoxPoint : c->transform();
    c->itemBox = itemBox;
    saleBox_.Reset();  // the customer owns it now
    CommonUnit::Delay(this, kFlyToPay, [this, buyer, milk] {
      Customer* payer = buyer.Get();
      if (!payer) return;
      // Has to precede CreatMoneyObj, which adds curMoneyCount to the pile: goods worth 15 bring
      // (15 + 1) / 2 = 8 from an angry buyer.
      if (payer->isAnger) curMoneyCount = (curMoneyCount + 1) / 2;  // half, rounded up
      if (Common* common = Common::Instance()) {
        payer->tarPoint = common->endPoint();
        payer->Move(payer->tarPoint->Position());
      }
      // The payer leaves the list before QueneGoAhead, which would otherwise send it back to the
      // settle point.
      std::erase(customerSettleQueneList, payer);
      CreatMoneyObj();
      QueneGoAhead();
      if (Task::instance) {
        Task::instance->CustomerEvent();
        Task::instance->MilkEvent(milk);
      }
      if (CharacterManager* manager = CharacterManager::Instance()) manager->DelaySpawnCustomer();
      if (settleSlider) settleSlider->gameObject()->SetActive(false);
    });
  });
}

// ---- the money pile ----

bool CheckoutCounter::PlaceMoneyObj() {
  // This class adds and removes bundles only at the end of the stack, so its size is also the
  // index of the next free place.
  const auto placed = static_cast<std::int32_t>(moneyObjStack.size());
  if (placed >= moneyObjMaxCount || placed >= static_cast<std::int32_t>(moneyObjPointArray.size())) return false;
  Common* common = Common::Instance();
  if (!common) return false;
  engine::GameObject* money = PoolManager::Get()->GetObj(common->moneyTemplate, "Money");
  moneyObjStack.push_back(money);
  money->transform.SetParent(moneyObjPointArray[static_cast<std::size_t>(placed)], true);
  money->transform.SetEulerAngles(kMoneyRotation);
  money->transform.SetLocalPosition({});
  return true;
}

void CheckoutCounter::CreatMoneyObj() {
  // Money above the cap is lost: 238 on the counter plus a sale of 9 makes 247 and is cut to 240.
  // That is 48 bundles, so one joins the 47 already there.
  totalMoneyCount = std::min(totalMoneyCount + curMoneyCount, kMaxMoney);
  const auto due = totalMoneyCount / kMoneyPerBundle - static_cast<std::int32_t>(moneyObjStack.size());
  for (std::int32_t i = 0; i < due; ++i)
    if (!PlaceMoneyObj()) break;
  areaData.getCount = totalMoneyCount;
  SaveAreaData();
  if (isPlayerMoneyStay) GetMoney();
}

void CheckoutCounter::GetMoney() {
  // Without a bundle nothing is paid out; 1 to 4 money stays until later sales complete a bundle.
  if (moneyObjStack.empty()) return;
  AudioManager::PlayGetMoneySound();
  // The whole total is taken, change included: 23 on the counter shows 4 bundles but pays 23. It
  // is copied first because the next line clears the field.
  const std::int32_t m = totalMoneyCount;
  totalMoneyCount = 0;
  ++collections;
  // The counter's record and the wallet are saved in the same frame, so they land in
  // one store transaction: a quit or kill can neither collect the money twice nor lose it.
  areaData.getCount = totalMoneyCount;
  SaveAreaData();
  AssetManager* wallet = AssetManager::Instance();
  if (wallet) {
    wallet->UpdateAndSaveMoneyData(m);
    wallet->showMoneyCount = SaturatingAdd(wallet->showMoneyCount, m);
  }
  if (Task::instance) Task::instance->MoneyEvent(m);

  PlayerController* player = PlayerController::Instance;
  PoolManager* pool = PoolManager::Get();
  while (!moneyObjStack.empty()) {
    // Each bundle leaves the stack before it flies, so a sale booked meanwhile counts an empty
    // pile and fills it from the first place.
    engine::GameObject* money = moneyObjStack.back();
    moneyObjStack.pop_back();
    if (!player) {
      pool->PushObj(money);
      continue;
    }
    money->transform.SetParent(player->transform(), true);
    CommonUnit::FlyPath(&money->transform, kMoneyAtPlayer, kFlyHeight).OnComplete([money] {
      if (PoolManager* p = PoolManager::Get()) p->PushObj(money);
    });
  }

  // Only the animation and the text wait 0.3 s; the wallet was credited above.
  CommonUnit::Delay(this, kMoneyAniDelay, [m] {
    if (AssetManager* w = AssetManager::Instance()) {
      w->GetMoneyAni(m);
      w->UpdateMoneyText();
    }
  });
}

void CheckoutCounter::StealMoney(Character* thief) {
  if (moneyObjStack.empty() || !thief) return;
  // Copied before the loop, because the stack shrinks with each pass and a test against its live
  // size would stop about halfway.
  const std::size_t bundles = moneyObjStack.size();
  std::int32_t taken = 0;
  for (std::size_t i = 0; i < bundles; ++i) {
    if (static_cast<std::int32_t>(thief->handItemList.size()) >= thief->maxItemCount) break;
    engine::GameObject* money = moneyObjStack.back();
    moneyObjStack.pop_back();
    Item* item = money->GetComponent<Item>();
    if (!item) item = money->AddComponent<Item>();
    const std::size_t slot = thief->handItemList.size();
    thief->handItemList.push_back(item);
    // Counts what the bag really took: from 58 money in 11 bundles, a thief with room for 3 leaves
    // 58 - 3 * 5 = 43 and 8 bundles, which still matches 43 / 5.
    ++taken;
    engine::Transform* anchor =
        slot < thief->handPoints.size() && thief->handPoints[slot] ? thief->handPoints[slot] : thief->transform();
    money->transform.SetParent(anchor, true);
    scene()->tweens.LocalRotate(&money->transform, {0, 0, 0}, CommonUnit::ItemFlyDur).SetEase(engine::Ease::Linear);
    CommonUnit::FlyPath(&money->transform, engine::Vec3{}, kFlyHeight).OnComplete([money] { SetTrail(money, false); });
  }
  // The thief takes the bundles in its bag and no more: the rest of the pile, and the
  // change below a bundle, stay on the counter. (A bag that holds the whole pile leaves
  // only the change, as it always did.)
  totalMoneyCount -= taken * kMoneyPerBundle;
  areaData.getCount = totalMoneyCount;
  SaveAreaData();
}
