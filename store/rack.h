// Rack: a shop shelf holding a pile of one good. The player and employees stock it
// from their hands; customers line up and are handed goods first come, first served.
// One implementation for the seven rack kinds, each a thin subclass with its values.
#pragma once

#include <string>
#include <vector>

#include "areas/area.h"
#include "characters/item.h"
#include "engine/math.h"

class Rack : public Area {
 public:
  static constexpr float kServeDelay = 0.3f;  // wait before serving the line after a change

  // The stock slots in filling order (the per-good name, e.g. sunflowerPointArray,
  // refers to this) and the stocked goods, back() the top (e.g. sunflowerStack).
  std::vector<engine::Transform*> pointArray;
  std::vector<Item*> stack;
  std::int32_t maxItemCount = 0;  // the number of slots, set on start
  bool isPlayerStay = false;      // the player stands on the rack's pad

  void Start() override;
  void Enter(int areaGroundNum, Character* character) override;
  void Exit(int areaGroundNum, Character* character) override;
  void CustomerEnter(Customer* customer) override;
  void CustomerExit(Customer* customer) override;
  void EmployeePushItem(Employee* employee) override;
  void GetRawArrayList(Employee* employee) override;
  bool isPutable() override;
  void Ini() override;

  // Stocks the rack's good from the hand, top down, until the rack is full.
  void PushItem(Character* character);
  // Serves the first customer of the line, then restocks from a player on the pad.
  void CustomerGetItem();
  // Hands goods to one customer until its want for the current good is met.
  void GetItem(Customer* customer);

  ItemType good() const { return kind_.good; }

 protected:
  // What tells one rack kind from another.
  struct Kind {
    AreaType areaType;
    ItemType good;
    engine::Vec3 restingRotation;  // local Euler angles of a stocked good
    bool scaleToOne;               // a stocked good's local scale is set to 1
    bool reportsNovice;            // the sunflower rack teaches step 2 of the novice guide
  };
  explicit Rack(const Kind& kind);
  // Base unlock, then the camera shot at the purchase pad (sunflower and honey racks).
  void UnlockWithCameraShot();

 private:
  void SaveCount();
  const Kind kind_;
};

class SunflowerRack : public Rack {
 public:
  SunflowerRack() : Rack({AreaType::SunflowerRack, ItemType::Sunflower, {100, 90, 0}, true, true}) {}
  std::vector<engine::Transform*>& sunflowerPointArray = pointArray;
  std::vector<Item*>& sunflowerStack = stack;
  void Unlock() override { UnlockWithCameraShot(); }
};

class HoneyRack : public Rack {
 public:
  HoneyRack() : Rack({AreaType::HoneyRack, ItemType::Honey, {0, 0, 0}, true, false}) {}
  std::vector<engine::Transform*>& honeyPointArray = pointArray;
  std::vector<Item*>& honeyStack = stack;
  void Unlock() override { UnlockWithCameraShot(); }
};

class SunflowerOilRack : public Rack {
 public:
  SunflowerOilRack() : Rack({AreaType::SunflowerOilRack, ItemType::SunflowerOil, {0, 0, 0}, true, false}) {}
  std::vector<engine::Transform*>& sunflowerOilPointArray = pointArray;
  std::vector<Item*>& sunflowerOilStack = stack;
};

class CornRack : public Rack {
 public:
  CornRack() : Rack({AreaType::CornRack, ItemType::Corn, {0, 0, 85}, false, false}) {}
  std::vector<engine::Transform*>& cornPointArray = pointArray;
  std::vector<Item*>& cornStack = stack;
};

class CornFlourRack : public Rack {
 public:
  CornFlourRack() : Rack({AreaType::CornFlourRack, ItemType::CornFlour, {0, 0, 0}, false, false}) {}
  std::vector<engine::Transform*>& cornFlourPointArray = pointArray;
  std::vector<Item*>& cornFlourStack = stack;
};

class MilkRack : public Rack {
 public:
  MilkRack() : Rack({AreaType::MilkRack, ItemType::Milk, {0, 0, 0}, true, false}) {}
  std::vector<engine::Transform*>& milkPointArray = pointArray;
  std::vector<Item*>& milkStack = stack;
};

class WoolRack : public Rack {
 public:
  WoolRack() : Rack({AreaType::WoolRack, ItemType::Wool, {0, 0, 0}, false, false}) {}
  std::vector<engine::Transform*>& woolPointArray = pointArray;
  std::vector<Item*>& woolStack = stack;
};

class BreadRack : public Rack {
 public:
  BreadRack() : Rack({AreaType::BreadRack, ItemType::Bread, {0, 0, 0}, false, false}) {}
  std::vector<engine::Transform*>& breadPointArray = pointArray;
  std::vector<Item*>& breadStack = stack;
};
