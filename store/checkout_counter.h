// CheckoutCounter: the area where customers queue and pay. A sale packs the first
// customer's goods into a box and piles the takings as money bundles (one per 5, at
// most 240 money); the player collects them on the money pad, thieves steal them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "areas/area.h"
#include "engine/tween.h"
#include "engine/ui.h"

class Character;
class Customer;
class Item;
class ItemBox;

class CheckoutCounter : public Area {
 public:
  std::vector<engine::Transform*> moneyObjPointArray;  // bundle places, in filling order
  std::vector<engine::GameObject*> moneyObjStack;      // bundles on the counter, back() = top
  std::int32_t moneyObjMaxCount = 0;                   // number of bundle places, set on start
  std::int32_t totalMoneyCount = 0;                    // money lying on the counter, 0 to 240
  std::int32_t collections = 0;                        // times the player took the money in this session
  std::int32_t curMoneyCount = 0;                      // price of the sale in progress
  std::vector<engine::Transform*> quenePointArray;     // queue places behind the settle point
  engine::Transform* settlePoint = nullptr;
  std::vector<Customer*> customerSettleQueneList;  // the queue, front() pays next
  engine::Transform* itemBoxParent = nullptr;
  bool isPlayerSettleStay = false;
  bool isPlayerMoneyStay = false;
  bool isCashier = false;
  bool isSettle = false;  // a sale is in progress
  engine::Transform* stealPoint = nullptr;
  engine::Slider* settleSlider = nullptr;

  static constexpr std::int32_t kMaxMoney = 240;
  static constexpr std::int32_t kMoneyPerBundle = 5;
  static constexpr float kSettleDistance = 0.5f;
  static constexpr float kTurnDur = 0.3f;

  CheckoutCounter() { areaType = AreaType::CheckoutCounter; }

  void Start() override;
  void Update() override;
  void Enter(int areaGroundNum, Character* character) override;
  void Exit(int areaGroundNum, Character* character) override;
  void Ini() override;

  void EnterQuene(Customer* customer);
  void QueneGoAhead();
  void StartSettle();
  void Settle();
  void CreatMoneyObj();
  void GetMoney();
  void StealMoney(Character* thief);
  // A customer of the queue is gone (destroyed): it leaves the queue, a sale it was
  // paying ends unpaid, and the customers behind it move up.
  void CustomerGone(Customer* customer);

  // The sale's price: the sum of the goods' prices, half (rounded up) when angry.
  static std::int32_t SalePrice(const std::vector<Item*>& goods, bool angry);

 private:
  // Puts one bundle from the pool on the next free place; false when all are taken.
  bool PlaceMoneyObj();
  void FinishSale(Customer* customer, engine::GameObject* box);
  // Walks every customer from queue index `first` on to its place.
  void PlaceQueue(std::size_t first);
  engine::WeakRef<ItemBox> saleBox_;  // the box of the sale in progress, while it sits on the counter
  int saleMilkCount_ = 0;             // bottles of milk in the sale in progress, for the daily task
};
