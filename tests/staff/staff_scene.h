// StaffScene: the staff tests' small world — the shared game fixture plus a walking
// graph, stand-in areas with input and output pads, employees with a saved level,
// and the staff panel with its rows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "areas/area.h"
#include "areas/area_ground.h"
#include "engine/animator.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "staff/employee.h"
#include "staff/hire_grid.h"
#include "staff/staff_manager.h"
#include "staff/staff_upgrade_grid.h"
#include "support/game_scene.h"

namespace test {

// An area whose answers to employees are set by the test; it logs every visit.
class StandInArea : public Area {
 public:
  // Both answers start as yes, so a test clears just the one it wants refused.
  bool putable = true;
  bool obtainable = true;
  std::vector<Area*> suppliers;  // appended to the employee's list, as built suppliers are
  int giveCount = 0;             // goods handed over per visit, while the hand has room
  bool takesAll = true;          // a delivery empties the hand
  std::vector<std::string>* visits = nullptr;
  std::vector<std::size_t>* handSizes = nullptr;  // the hand's size on each visit, before the hand-over

  void Wake() override { areaData.areaState = AreaState::Build; }
  bool isPutable() override { return putable; }
  bool isObtainable() override { return obtainable; }
  // The suppliers are appended and the employee's list is not cleared here, so two calls on the
  // same list leave every supplier in it twice.
  void GetRawArrayList(Employee* employee) override {
    for (Area* a : suppliers) employee->tarRawAreaList.push_back(a);
  }
  // The visit is recorded first, so the logged size is the hand as it arrived. The loop then stops
  // at giveCount or at a full hand, whichever comes first: with giveCount 5 and room for 3, three
  // sunflowers are handed over. With the default of 0 the visit is logged and nothing changes
  // hands.
  void EmployeeGetItem(Employee* employee) override {
    Record("get", employee);
    for (int i = 0; i < giveCount && !employee->HandFull(); ++i) {
      engine::GameObject* good = scene()->Instantiate(ItemPrefab(ItemType::Sunflower));
      employee->AddToHand(good->GetComponent<Item>());
    }
  }
  void EmployeePushItem(Employee* employee) override {
    Record("push", employee);
    if (!takesAll) return;
    // The objects are destroyed while the list still names them; clearing it afterwards keeps the
    // employee from holding pointers to destroyed goods.
    for (Item* item : employee->handItemList) scene()->Destroy(item->gameObject());
    employee->handItemList.clear();
  }

 private:
  // One visit adds one entry to each log that is set, so entry i of both belongs to the same
  // visit. An area named Mill writes "get Mill" or "push Mill".
  void Record(const char* what, const Employee* employee) {
    if (visits) visits->push_back(std::string(what) + " " + gameObject()->name);
    if (handSizes) handSizes->push_back(employee->handItemList.size());
  }
};

// The constructor prepares the shared services and the walking graph; a test then adds what it
// needs. Areas log into the scene's own vectors, and panel rows hang below the pages made by
// Staff(), so Staff() has to come before HireRow and UpgradeRow.
class StaffScene : public GameScene {
 public:
  StaffScene() {
    Registry();
    Audio();
    Main();
    Assets();
    // 60 cells of 0.5 make 30 units a side, so the graph runs from -15 to 15 on x and z. The scan
    // sees the physics as it is before the test adds areas or employees.
    scene().navigation.graph.Configure({-15, 0, -15}, 60, 60, 0.5f);
    scene().navigation.Scan(scene().physics);
  }

  // An area at `pos` with its put-in point and input pad 1.5 in front (−z), and its
  // take-out point and output pad 1.5 behind (+z).
  StandInArea* AreaAt(const std::string& name, engine::Vec3 pos) {
    engine::GameObject* obj = scene().CreateObject(name);
    obj->transform.SetLocalPosition(pos);
    auto* area = obj->AddComponent<StandInArea>();
    area->visits = &visits;
    area->handSizes = &handSizes;
    // The pads are children of the area, so their offsets follow it: an area at (4, 0, 2) takes
    // goods at (4, 0, 0.5) and gives them at (4, 0, 3.5).
    area->PushPoint = Pad(obj, "InPad", {0, 0, -1.5f}, true);
    area->GetPoint = Pad(obj, "OutPad", {0, 0, 1.5f}, false);
    return area;
  }

  // An employee with saved level and unlock flag (level 0 and locked: no record at all).
  Employee* EmployeeAt(int num, int level, bool unlocked, engine::Vec3 pos = {}) {
    const std::string key = "Employee" + std::to_string(num);
    // The record is written before the Employee component exists, so it is there to be read when
    // the employee starts. Employee 3 at level 2 and unlocked saves Employee3 = 2 and
    // Employee3Unlock = 1. The object gets the same name as the key.
    if (level > 0 || unlocked) {
      SceneData::SetInt(key, level);
      SceneData::SetInt(key + "Unlock", unlocked ? 1 : 0);
    }
    scene().BeginBuild();
    engine::GameObject* obj = scene().CreateObject(key);
    obj->tag = "Employee";
    obj->transform.SetLocalPosition(pos);
    auto* body = obj->AddComponent<engine::Rigidbody>();
    // A kinematic body without gravity is not pushed by forces, so the employee's position is left
    // to its path mover while its collider still takes part in triggers.
    body->isKinematic = true;
    body->useGravity = false;
    obj->AddComponent<engine::BoxCollider>()->size = {0.5f, 1, 0.5f};
    obj->AddComponent<engine::PathRequester>();
    obj->AddComponent<engine::PathMover>();
    obj->AddComponent<engine::Animator>();
    auto* employee = obj->AddComponent<Employee>();
    employee->characterNum = num;
    // Twelve places stack upwards in front of the body in steps of 0.25, from height 1 for the
    // first to 3.75 for the last.
    for (int i = 0; i < 12; ++i) {
      engine::GameObject* point = scene().CreateObject("HandPoint" + std::to_string(i), &obj->transform);
      point->transform.SetLocalPosition({0, 1 + 0.25f * static_cast<float>(i), 0.4f});
      employee->handPoints.push_back(&point->transform);
    }
    employee->maxText = scene().CreateObject("MaxText", &obj->transform);
    employee->employeeUI = scene().CreateObject("RecycleMark", &obj->transform);
    employee->employeeUI->SetActive(false);
    employee->upgradeImg = scene().CreateObject("UpgradeImg", &obj->transform);
    employee->upgradeImg->SetActive(false);
    employee->upgradeText = TextObject("UpgradeText");
    employee->cvc = scene().CreateObject("EmployeeCVC");
    employee->cvc->SetActive(false);
    employee->unlockEffect =
        scene().CreateObject("UnlockEffect", &obj->transform)->AddComponent<engine::ParticleEffect>();
    scene().EndBuild();
    return employee;
  }

  // Puts `count` goods straight into the hand.
  void Fill(Employee* employee, int count) {
    // Goods go in without a HandFull check and without an area, so no visit is logged. A count of
    // 0 leaves the hand as it was.
    for (int i = 0; i < count; ++i)
      employee->AddToHand(scene().Instantiate(ItemPrefab(ItemType::Corn))->GetComponent<Item>());
  }

  // The staff panel: background, two pages, both pads, the camera and the effect.
  StaffManager* Staff() {
    scene().BeginBuild();
    engine::GameObject* root = UIObject("StaffManager");
    auto* staff = root->AddComponent<StaffManager>();
    staff->panelBG = UIObject("PanelBG", &root->transform);
    staff->hirePanel = UIObject("HirePanel", &root->transform);
    staff->upgradePanel = UIObject("UpgradePanel", &root->transform);
    // The background and both pages start hidden, so a test begins with the panel closed and can
    // tell that opening it did something.
    staff->panelBG->SetActive(false);
    staff->hirePanel->SetActive(false);
    staff->upgradePanel->SetActive(false);
    staff->hireCircle = scene().CreateObject("HireCircle");
    staff->hireCircle->tag = "HireCircle";
    staff->upgradeCircle = scene().CreateObject("UpgradeCircle");
    staff->upgradeCircle->tag = "UpgradeCircle";
    staff->staffCVC = scene().CreateObject("StaffCVC");
    staff->staffCVC->SetActive(false);
    staff->unlockEffect = scene().CreateObject("StaffUnlockEffect")->AddComponent<engine::ParticleEffect>();
    scene().EndBuild();
    return staff;
  }

  HireGrid* HireRow(StaffManager* staff, Character* character, int price) {
    engine::GameObject* obj = UIObject("HireGrid", &staff->hirePanel->transform);
    auto* row = obj->AddComponent<HireGrid>();
    row->character = character;
    row->hirePrice = price;
    row->hireBtn = ButtonObject("HireBtn", &obj->transform);
    // The listener keeps a plain pointer to the row. The button is the row's child, so the two
    // belong to the same object tree.
    row->hireBtn->AddListener([row] { row->HireBtnOnclick(); });
    row->hireImg = UIObject("HireImg", &obj->transform);
    // The row joins the manager's list last, when its character, price, button and image are all
    // set.
    staff->hireGrids.push_back(row);
    return row;
  }

  StaffUpgradeGrid* UpgradeRow(StaffManager* staff, Character* character, std::vector<std::int32_t> prices) {
    engine::GameObject* obj = UIObject("UpgradeGrid", &staff->upgradePanel->transform);
    auto* row = obj->AddComponent<StaffUpgradeGrid>();
    row->character = character;
    row->upgradePrices = std::move(prices);
    row->upgradeBtn = ButtonObject("UpgradeBtn", &obj->transform);
    // Pressing the button in a test runs the row's own handler, just as a press in the game would.
    row->upgradeBtn->AddListener([row] { row->UpgradeBtnOnclick(); });
    row->speedText = TextObject("SpeedText", &obj->transform);
    row->carryText = TextObject("CarryText", &obj->transform);
    row->levelText = TextObject("LevelText", &obj->transform);
    row->upgradePriceText = TextObject("PriceText", &obj->transform);
    row->levelSlider = UIObject("LevelSlider", &obj->transform)->AddComponent<engine::Slider>();
    row->levelSlider->maxValue = 8;
    staff->upgradeGrids.push_back(row);
    return row;
  }

  // The texts of the tips floating now.
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    // A destroyed object can still be in the scene's list, so it is skipped here; otherwise a tip
    // that has already gone would be counted as floating.
    for (const auto& o : scene().objects())
      if (!o->isDestroyed() && o->name == "Tip")
        if (auto* text = o->GetComponent<engine::Text>()) out.push_back(text->DisplayText());
    return out;
  }

  // All areas of the scene write to these two vectors, so the entries also give the order of
  // visits across different areas.
  std::vector<std::string> visits;
  std::vector<std::size_t> handSizes;

 private:
  // The returned transform is the pad itself, so an area's hand-over point and the trigger box
  // around it share one centre. isPush tells the input pad from the output pad.
  engine::Transform* Pad(engine::GameObject* area, const std::string& name, engine::Vec3 local, bool isPush) {
    engine::GameObject* pad = scene().CreateObject(name, &area->transform);
    pad->tag = "AreaGround";
    pad->transform.SetLocalPosition(local);
    pad->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    auto* ground = pad->AddComponent<AreaGround>();
    ground->isPush = isPush;
    return &pad->transform;
  }
};

}  // namespace test
