/*
 * Moves one kind of good from carriers' hands onto a pile of slots, and from there to waiting
 * customers. PushItem adds at the end of the stack and GetItem removes from the end, so the
 * stack's size is both the stock count and the index of the next free slot. A new arrival triggers
 * serving at once, a restock after a short delay. Both directions save the new count, from which
 * Ini rebuilds the pile.
 */
#include "store/rack.h"

#include <algorithm>
#include <string>

#include "areas/build_area.h"
#include "characters/player_controller.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "core/pool_manager.h"
#include "staff/employee.h"
#include "store/customer.h"
#include "ui/novice.h"

namespace {

bool IsPlayer(const Character* character) { return character && character->characterType == CharacterType::Player; }

}  // namespace

Rack::Rack(const Kind& kind) : kind_(kind) { areaType = kind.areaType; }

void Rack::Start() {
  // Set before Ini: while the limit is 0, PushItem stocks nothing.
  maxItemCount = static_cast<std::int32_t>(pointArray.size());
  Ini();
}

void Rack::Enter(int, Character* character) {
  if (!character) return;
  if (IsPlayer(character)) isPlayerStay = true;
  PushItem(character);
}

void Rack::Exit(int, Character* character) {
  if (IsPlayer(character)) isPlayerStay = false;
}

void Rack::CustomerEnter(Customer* customer) {
  if (!customer) return;
  customerList.push_back(customer);
  CustomerGetItem();
}

// Compares pointers only, so a customer already destroyed can still be taken out of the line; one
// not in it is ignored.
void Rack::CustomerExit(Customer* customer) {
  auto it = std::find(customerList.begin(), customerList.end(), customer);
  if (it != customerList.end()) customerList.erase(it);
}

void Rack::EmployeePushItem(Employee* employee) { PushItem(employee); }

void Rack::GetRawArrayList(Employee* employee) {
  if (!employee) return;
  for (Area* area : rawAreaArray)
    if (area && area->areaData.areaState == AreaState::Build) employee->tarRawAreaList.push_back(area);
}

bool Rack::isPutable() { return areaData.areaState == AreaState::Build; }

void Rack::UnlockWithCameraShot() {
  if (areaData.areaState != AreaState::Hide) return;
  Area::Unlock();
  if (MainManager* main = MainManager::InstanceIfExists())
    main->ShowEventCVC(buildArea ? buildArea->transform()->Position() : transform()->Position());
}

void Rack::SaveCount() {
  areaData.getCount = static_cast<std::int32_t>(stack.size());
  SaveAreaData();
}

void Rack::Ini() {
  switch (areaData.areaState) {
    case AreaState::Build: {
      ShowBuildState();
      Common* common = Common::Instance();
      PoolManager* pool = PoolManager::Get();
      // A saved count outside 0..slots is pulled back into range: a damaged record
      // must not address a slot that does not exist.
      const auto count = std::clamp<std::int32_t>(areaData.getCount, 0, static_cast<std::int32_t>(pointArray.size()));
      for (std::int32_t k = 0; k < count && common && pool; ++k) {
        engine::GameObject* obj = pool->GetObj(common->ItemTemplate(kind_.good), std::string(ToString(kind_.good)));
        engine::Transform* t = &obj->transform;
        // Runs before the push, while the stack's size is still this good's slot: with two
        // stocked, the third goes to pointArray[2].
        t->SetParent(pointArray[stack.size()], true);
        stack.push_back(obj->GetComponent<Item>());
        t->SetLocalPosition(engine::Vec3{});
        t->SetLocalEulerAngles(kind_.restingRotation);
      }
      // The count now matches the pile built: a saved 12 on 8 slots becomes 8.
      areaData.getCount = static_cast<std::int32_t>(stack.size());
      RunOnBuiltList();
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

void Rack::PushItem(Character* character) {
  if (!character) return;
  auto& hand = character->handItemList;
  bool moved = false;
  // Walks down from the top so that erasing at h leaves the indexes still to visit unchanged. With
  // one free slot and two matching goods in hand, the upper one is stocked and the next ends the
  // loop.
  for (int h = static_cast<int>(hand.size()) - 1; h >= 0; --h) {
    Item* item = hand[static_cast<std::size_t>(h)];
    if (!item || item->itemType != kind_.good) continue;
    if (static_cast<std::int32_t>(stack.size()) >= maxItemCount || stack.size() >= pointArray.size()) break;
    engine::Transform* slot = pointArray[stack.size()];
    hand.erase(hand.begin() + h);
    stack.push_back(item);
    CommonUnit::FlyTo(item->transform(), slot, kind_.restingRotation);
    if (kind_.scaleToOne) item->transform()->SetLocalScale(engine::Vec3::One());
    moved = true;
  }
  if (!moved) return;
  character->Sort();
  SaveCount();
  CommonUnit::Delay(this, kServeDelay, [this] { CustomerGetItem(); });
  if (kind_.reportsNovice)
    if (Novice* novice = Singleton<Novice>::InstanceIfExists()) novice->CompleteStep(2);
}

void Rack::CustomerGetItem() {
  if (stack.empty() || customerList.empty()) return;
  GetItem(customerList.front());
  // While the player stays on the pad, every hand-over is followed by a restock.
  if (isPlayerStay)
    if (PlayerController* player = PlayerController::Instance) {
      // Goods moved here schedule another CustomerGetItem, so serving and restocking repeat until
      // a restock moves nothing.
      PushItem(player);
      player->UpdateCarryState();
    }
}

void Rack::GetItem(Customer* customer) {
  if (!customer) return;
  const std::size_t n = stack.size();
  if (n == 0) return;
  auto* entry = customer->tarItemDic.Entry(customer->curItemType);  // {wanted, taken}
  // A customer whose want is met stays first in the line until its 0.3 s delay ends;
  // serving the line meanwhile (a newcomer, a restock) must not hand it more.
  if (!entry || (*entry)[1] >= (*entry)[0]) return;
  // With an entry of {3, 1} and five in stock, two are handed over and three remain. With one in
  // stock the entry ends at {3, 2} and the customer keeps its place in the line.
  for (std::size_t k = 0; k < n; ++k) {
    (*entry)[1] += 1;
    Item* item = stack.back();
    stack.pop_back();
    customer->AddToHand(item);
    if ((*entry)[1] >= (*entry)[0]) {
      // The customer may be gone when the delay ends; it still leaves the line.
      engine::WeakRef<Customer> alive(customer);
      CommonUnit::Delay(this, kServeDelay, [this, customer, alive] {
        if (Customer* c = alive.Get()) c->UpdateTarget();
        // Must come before the next call, which would otherwise find the same customer at the
        // front.
        CustomerExit(customer);
        CustomerGetItem();
      });
      break;
    }
  }
  customer->UpdateUI();
  SaveCount();
}
