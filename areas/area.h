// Area: the base of every buildable spot (fields, machines, racks, counters, the
// recycle can): its saved record, the Hide -> Wait -> Build lifecycle, the paced
// purchase through its pad, the on-built list, and the virtual interface through
// which the player, employees and customers use it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/scene_data.h"
#include "engine/object.h"
#include "engine/tween.h"

class BuildArea;
class Character;
class Customer;
class Employee;

class Area : public engine::Component {
 public:
  AreaType areaType = AreaType::SunflowerField;
  std::int32_t areaNum = 0;
  engine::Transform* PushPoint = nullptr;
  engine::Transform* GetPoint = nullptr;
  std::vector<Area*> rawAreaArray;
  BuildArea* buildArea = nullptr;
  std::int32_t buildPrice = 0;
  AreaData areaData;
  engine::TweenHandle buildAreaTween;
  std::vector<Customer*> customerList;
  // The on-built list: calls run every time the area shows itself built.
  std::vector<std::function<void()>> onBuiltList;
  // The object that shows the working area (hidden until built); its own object if unset.
  engine::GameObject* areaObject = nullptr;

  // Called right after any area is built (the main quest panel refreshes through it;
  // the quests code sets it). Wiring, not game state: kept across scene loads.
  static inline std::function<void()> onAnyBuilt;
  static constexpr float kBuildGrowDur = 0.2f;   // the built area grows from 0 to 1
  static constexpr float kPushStepDelay = 0.1f;  // between two payment steps

  virtual void Enter(int areaGroundNum, Character* character) { (void)areaGroundNum, (void)character; }
  virtual void Exit(int areaGroundNum, Character* character) { (void)areaGroundNum, (void)character; }
  virtual void CustomerEnter(Customer* customer) { (void)customer; }
  virtual void CustomerExit(Customer* customer) { (void)customer; }
  virtual void EmployeeGetItem(Employee* employee) { (void)employee; }
  virtual void EmployeePushItem(Employee* employee) { (void)employee; }
  virtual void GetRawArrayList(Employee* employee) { (void)employee; }
  virtual bool isPutable() { return true; }
  virtual bool isObtainable() { return true; }
  virtual void Wake();
  virtual void ReadAreaData();
  virtual void SaveAreaData();
  virtual void Unlock();
  virtual void Build();
  virtual void Ini() {}

  void Awake() override { Wake(); }
  void BuildAreaEnter();
  void PushMoney();
  void BuildAreaExit();
  engine::Transform* questsPoint() const;
  // "SunflowerField0", "CheckoutCounter1", ...
  std::string SaveKey() const;
  engine::GameObject* AreaObject() const { return areaObject ? areaObject : gameObject(); }

 protected:
  // Shared pieces of Ini(): hide/show the pad and the area for Wait and Hide, and
  // run the on-built list.
  void ShowWaitState();
  void ShowHideState();
  void ShowBuildState();  // removes the purchase pad and shows the area
  void RemoveBuildPad();  // destroys the purchase pad's object
  void RunOnBuiltList();
};
