// A small shop for the store-front and thief suites: a walking graph over a 40 x 40
// floor, an entrance, an exit with its "Destory" volume, two racks (sunflower, honey)
// with their customer volumes, two checkout counters with queue places, a customer
// and a packing-box template, and a fully dressed money bundle.
//
//   entrance (0, -10)      exit (12, -10)
//   sunflower rack (-6, 0)   honey rack (6, 0)
//   counter 0 (0, 8): settle point (0, 5), queue places (0, 4), (0, 3), ...
//   counter 1 (10, 8): settle point (10, 5)
#pragma once

#include <string>
#include <vector>

#include "areas/area.h"
#include "characters/player_controller.h"
#include "engine/animator.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/visuals.h"
#include "progression/random_event.h"
#include "staff/thief.h"
#include "store/cart.h"
#include "store/character_manager.h"
#include "store/checkout_counter.h"
#include "store/customer.h"
#include "store/customer_ui.h"
#include "store/item_box.h"
#include "support/game_scene.h"

namespace test {

// A rack stand-in that only keeps its line, so a customer at it is never served.
class LineRack : public Area {
 public:
  int entered = 0;
  void CustomerEnter(Customer* customer) override {
    ++entered;
    customerList.push_back(customer);
  }
  void CustomerExit(Customer* customer) override { std::erase(customerList, customer); }
};

class StoreScene : public GameScene {
 public:
  explicit StoreScene(std::uint64_t seed = 7) : GameScene(seed) {
    wallet = Assets();
    Audio();
    Main();
    common = Registry();
    Pool();
    scene().navigation.graph.Configure({-20, 0, -20}, 80, 80, 0.5f);
    common->moneyTemplate = MoneyPrefab();
    common->itemBoxTemplate = ItemBoxPrefab();
    common->customerTemplateArray = {CustomerPrefab()};

    scene().BeginBuild();
    entrance = Point("Entrance", {0, 0, -10});
    common->customerSpawnPointArray = {entrance};
    exit = Point("Exit", {12, 0, -10});
    common->endPointList = {exit};
    Volume("ExitVolume", "Destory", exit, {1.5f, 2, 1.5f});
    sunflowerRack = MakeRack(AreaType::SunflowerRack, {-6, 0, 0});
    honeyRack = MakeRack(AreaType::HoneyRack, {6, 0, 0});
    common->sunflowerRackTrans = &sunflowerRack->gameObject()->transform;
    common->honeyRackTrans = &honeyRack->gameObject()->transform;
    scene().EndBuild();

    counter0 = MakeCounter(0, {0, 0, 8});
    counter1 = MakeCounter(1, {10, 0, 8});
    common->checkoutCounterList = {counter0, counter1};
  }

  // The random events, whose flags and notifications customers and thieves follow.
  RandomEvent* Events() {
    if (RandomEvent* events = RandomEvent::InstanceIfExists()) return events;
    scene().BeginBuild();
    auto* events = scene().CreateObject("RandomEvent")->AddComponent<RandomEvent>();
    scene().EndBuild();
    return events;
  }

  AssetManager* wallet = nullptr;
  Common* common = nullptr;
  engine::Transform* entrance = nullptr;
  engine::Transform* exit = nullptr;
  LineRack* sunflowerRack = nullptr;
  LineRack* honeyRack = nullptr;
  CheckoutCounter* counter0 = nullptr;
  CheckoutCounter* counter1 = nullptr;

  engine::Transform* Point(const std::string& name, engine::Vec3 pos, engine::Transform* parent = nullptr) {
    engine::GameObject* obj = scene().CreateObject(name, parent);
    obj->transform.SetPosition(pos);
    return &obj->transform;
  }

  // A trigger volume under `parent`, centred on it.
  engine::GameObject* Volume(const std::string& name, const std::string& tag, engine::Transform* parent,
                             engine::Vec3 size) {
    engine::GameObject* obj = scene().CreateObject(name, parent);
    obj->tag = tag;
    auto* box = obj->AddComponent<engine::BoxCollider>();
    box->size = size;
    return obj;
  }

  LineRack* MakeRack(AreaType type, engine::Vec3 pos) {
    engine::GameObject* root = scene().CreateObject(std::string(ToString(type)) + "0");
    root->transform.SetPosition(pos);
    auto* rack = root->AddComponent<LineRack>();
    rack->areaType = type;
    // Covers the spot and the random offset of up to 0.5 around it.
    Volume("CustomerVolume", "Area", &root->transform, {2.5f, 2, 2.5f});
    return rack;
  }

  // A counter in state Build (unless told otherwise) with 6 queue places behind the
  // settle point and `places` bundle places; the record is whatever the store holds.
  CheckoutCounter* MakeCounter(int num, engine::Vec3 pos, int places = 60) {
    scene().BeginBuild();
    engine::GameObject* root = scene().CreateObject("CheckoutCounter" + std::to_string(num));
    root->transform.SetPosition(pos);
    auto* counter = root->AddComponent<CheckoutCounter>();
    counter->areaNum = num;
    counter->areaObject = scene().CreateObject("Model", &root->transform);
    counter->settlePoint = Point("SettlePoint", pos + engine::Vec3{0, 0, -3}, &root->transform);
    counter->settlePoint->SetEulerAngles({0, 90, 0});
    for (int i = 0; i < 6; ++i)
      counter->quenePointArray.push_back(Point(
          "QuenePoint" + std::to_string(i), pos + engine::Vec3{0, 0, -4.0f - static_cast<float>(i)}, &root->transform));
    for (int i = 0; i < places; ++i)
      counter->moneyObjPointArray.push_back(Point("MoneyPoint" + std::to_string(i),
                                                  pos + engine::Vec3{0, 1 + 0.1f * static_cast<float>(i), 0},
                                                  &root->transform));
    counter->stealPoint = Point("StealPoint", pos + engine::Vec3{2, 0, 0}, &root->transform);
    counter->itemBoxParent = Point("ItemBoxParent", pos + engine::Vec3{0, 1, -1}, &root->transform);
    engine::GameObject* slider = UIObject("SettleSlider" + std::to_string(num));
    counter->settleSlider = slider->AddComponent<engine::Slider>();
    slider->SetActive(false);
    scene().EndBuild();
    if (!SceneData::HashKey(counter->SaveKey())) counter->areaData.areaState = AreaState::Build;
    return counter;
  }

  // Stores a counter record, to be read by a counter made after it (or after a relaunch).
  static void SaveCounter(int num, AreaState state, std::int32_t total) {
    AreaData d;
    d.areaState = state;
    d.getCount = total;
    SceneData::SetString("CheckoutCounter" + std::to_string(num), d.ToJson());
  }
  static AreaData SavedCounter(int num) {
    return *AreaData::FromJson(SceneData::GetString("CheckoutCounter" + std::to_string(num)));
  }

  // A money bundle as the scene has it: an Item, a switched-off box collider and
  // animator, and a child "Trail" with a trail renderer.
  static engine::Prefab MoneyPrefab() {
    return [](engine::Scene& s, engine::Transform* parent) {
      engine::GameObject* obj = s.CreateObject("Money", parent);
      obj->AddComponent<Item>();
      obj->AddComponent<engine::BoxCollider>()->SetEnabled(false);
      obj->AddComponent<engine::Animator>()->SetEnabled(false);
      s.CreateObject("Trail", &obj->transform)->AddComponent<engine::TrailRenderer>();
      return obj;
    };
  }

  static engine::Prefab ItemBoxPrefab() {
    return [](engine::Scene& s, engine::Transform* parent) {
      engine::GameObject* obj = s.CreateObject("ItemBox", parent);
      obj->transform.SetLocalScale({1, 0.1f, 1});
      auto* box = obj->AddComponent<ItemBox>();
      box->animator = obj->AddComponent<engine::Animator>();
      for (int i = 0; i < 16; ++i) {
        engine::GameObject* slot = s.CreateObject("BoxPoint" + std::to_string(i), &obj->transform);
        slot->transform.SetLocalPosition({0.1f * static_cast<float>(i % 4), 0, 0.1f * static_cast<float>(i / 4)});
        box->boxPointArray.push_back(&slot->transform);
      }
      return obj;
    };
  }

  // A customer as the templates have it: walker, trigger, 16 hand slots, box point,
  // cart and bubble.
  static engine::Prefab CustomerPrefab() {
    return [](engine::Scene& s, engine::Transform* parent) {
      engine::GameObject* obj = s.CreateObject("Customer", parent);
      obj->tag = "Customer";
      auto* c = obj->AddComponent<Customer>();
      c->pathRequester = obj->AddComponent<engine::PathRequester>();
      c->pathMover = obj->AddComponent<engine::PathMover>();
      c->animator = obj->AddComponent<engine::Animator>();
      auto* body = obj->AddComponent<engine::Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
      obj->AddComponent<engine::SphereCollider>()->radius = 0.3f;
      for (int i = 0; i < 16; ++i) {
        engine::GameObject* hp = s.CreateObject("HandPoint" + std::to_string(i), &obj->transform);
        hp->transform.SetLocalPosition({0, 0.25f * static_cast<float>(i), 0.4f});
        c->handPoints.push_back(&hp->transform);
      }
      c->maxItemCount = 16;
      c->itemBoxPoint = &s.CreateObject("ItemBoxPoint", &obj->transform)->transform;
      c->itemBoxPoint->SetLocalPosition({0, 0.7f, 0.5f});
      engine::GameObject* cart = s.CreateObject("Cart", &obj->transform);
      cart->transform.SetLocalPosition({0, 0, 0.9f});
      auto* follow = cart->AddComponent<Cart>();
      follow->customerTrans = &obj->transform;
      follow->tarTrans = &s.CreateObject("CartPoint", &obj->transform)->transform;
      follow->tarTrans->SetLocalPosition({0, 0, 0.9f});
      c->cart = &cart->transform;

      engine::GameObject* bubble = s.CreateObject("CustomerCanvas", &obj->transform);
      auto* ui = bubble->AddComponent<CustomerUI>();
      ui->customer = c;
      ui->customerCanvas = bubble;
      ui->customerWindow = s.CreateObject("Window", &bubble->transform);
      engine::Transform* w = &ui->customerWindow->transform;
      ui->settleImg = s.CreateObject("SettleImg", w);
      ui->settleImg->SetActive(false);
      ui->itemImg = s.CreateObject("ItemImg", w)->AddComponent<engine::Image>();
      ui->itemValueText = s.CreateObject("ItemValueText", w)->AddComponent<engine::Text>();
      ui->angerImg = s.CreateObject("AngerImg", w);
      ui->angerImg->SetActive(false);
      ui->happyImg = s.CreateObject("HappyImg", w);
      ui->happyImg->SetActive(false);
      c->customerUI = ui;
      return obj;
    };
  }

  // A customer made from the template at `pos`, with a list set by the test (not drawn).
  Customer* MakeCustomer(engine::Vec3 pos, const std::vector<std::pair<ItemType, int>>& list = {}) {
    engine::GameObject* obj = scene().Instantiate(CustomerPrefab());
    obj->transform.SetPosition(pos);
    auto* c = obj->GetComponent<Customer>();
    for (auto [good, wanted] : list) c->tarItemDic.Add(good, {wanted, 0});
    return c;
  }

  // Puts goods straight into a customer's hands, counted as taken.
  void Give(Customer* c, const std::vector<ItemType>& goods) {
    for (ItemType t : goods) {
      auto* item = scene().Instantiate(ItemPrefab(t))->GetComponent<Item>();
      item->transform()->SetParent(c->handPoints[c->handItemList.size()], false);
      item->transform()->SetLocalPosition({});
      c->handItemList.push_back(item);
      if (auto* counts = c->tarItemDic.Entry(t)) (*counts)[1] += 1;
    }
  }

  PlayerController* MakePlayer(engine::Vec3 pos = {-15, 0, 15}) {
    scene().BeginBuild();
    engine::GameObject* obj = scene().CreateObject("Player");
    obj->tag = "Player";
    obj->transform.SetPosition(pos);
    auto* player = obj->AddComponent<PlayerController>();
    player->animator = obj->AddComponent<engine::Animator>();
    auto child = [&](const char* name, bool active) {
      engine::GameObject* c = scene().CreateObject(name, &obj->transform);
      c->SetActive(active);
      return c;
    };
    player->maxText = child("MaxText", false);
    player->upgradeImg = child("UpgradeImg", false);
    player->model = child("Model", true);
    player->catchNet = child("CatchNet", false);
    player->hand = child("Hand", true);
    scene().EndBuild();
    return player;
  }

  std::vector<Customer*> Customers() const {
    std::vector<Customer*> out;
    for (Customer* c : const_cast<StoreScene*>(this)->scene().FindObjectsOfType<Customer>())
      if (!c->isDestroyed() && !c->gameObject()->isDestroyed()) out.push_back(c);
    return out;
  }

  // Steps frames until `done` holds or `limit` seconds have passed; the time it took.
  template <class F>
  float StepUntil(F done, float limit, float frame = 1.0f / 60.0f) {
    float t = 0;
    while (!done() && t < limit) {
      Frame(frame);
      t += frame;
    }
    return t;
  }
};

}  // namespace test
