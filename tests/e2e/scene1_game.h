// Scene1Game: the end-to-end fixture. Builds the real Scene1 as the game does (a temp
// data folder with its SQLite save, a fixed clock, the assets and translations, the
// ad settings, the registered scenes), steps it at 1/60 s, and plays it only through
// pointer events: taps on buttons and the floating joystick.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "areas/area.h"
#include "characters/gesture_controller.h"
#include "characters/item.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/loading.h"
#include "core/main_manager.h"
#include "core/scene_data.h"
#include "engine/ads_sdk.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/localization.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "progression/task.h"
#include "progression/task_grid.h"
#include "scene/game_scenes.h"
#include "scene/scene_description.h"
#include "staff/thief.h"
#include "store/character_manager.h"
#include "store/checkout_counter.h"
#include "store/customer.h"
#include "test_paths.h"

namespace e2e {

constexpr float kFrame = 1.0f / 60.0f;
// Where a finger goes down to steer, and how far it drags.
constexpr engine::Vec2 kStickCentre{540, 700};
constexpr float kStickDrag = 150;
// Half the player's width plus a margin: how far routes keep from solids and pads.
constexpr float kPlayerGirth = 0.5f;

// The authored file of the shop `sceneId` ("Scene1", "Scene2"), read the way the
// builder reads it.
inline SceneDescription ShopDescription(const std::string& sceneId) {
  std::string error;
  const auto text = engine::Resources::LoadText("scenes/" + sceneId);
  auto d = text ? ParseSceneDescription(*text, "scenes/" + sceneId + ".json", &error) : std::nullopt;
  EXPECT_TRUE(d.has_value()) << error;
  return d ? *d : SceneDescription{};
}

// Every row of the save whose key starts with `prefix`, as stored (type and value).
inline std::map<std::string, std::string> SavedRows(const std::string& prefix) {
  std::map<std::string, std::string> rows;
  for (const auto& e : engine::Prefs::Global().AllEntries())
    if (e.key.rfind(prefix, 0) == 0) rows[e.key] = std::to_string(static_cast<int>(e.type)) + ":" + e.value;
  return rows;
}

// 2024-03-05 10:00:00, a Tuesday.
inline engine::DateTime StartDate() {
  engine::DateTime d;
  d.year = 2024, d.month = 3, d.day = 5, d.hour = 10;
  return d;
}

// Today's three daily tasks as a previous run saved them, each at the given progress.
inline void SaveTodaysTasks(const std::string& dataDir, const TaskType (&kinds)[3],
                            const int (&counts)[3] = {0, 0, 0}) {
  for (int i = 0; i < 3; ++i) {
    TaskData d;
    d.name = "TaskData" + std::to_string(i);
    d.taskType = kinds[i];
    d.requestCount = Task::RequestCountOf(kinds[i]);
    d.curCount = counts[i];
    ASSERT_TRUE(engine::WriteFileAtomic(dataDir + "/" + d.name + ".SaveData", d.ToJson()));
  }
  engine::Prefs::Global().SetString("taskTime", StartDate().ToLocaleText());
}

// Simulated ads that load in `loadSeconds` and play for `adSeconds`.
inline void UseSimulatedAds(float loadSeconds, float adSeconds) {
  engine::AdsSdkSettings sdk;
  sdk.mode = engine::AdsSdkMode::Simulated;
  sdk.loadSeconds = loadSeconds;
  sdk.adSeconds = adSeconds;
  engine::AdsSdk::Configure(sdk);
}

inline float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The price of each good at the till, as the shop's price list has it.
inline std::int32_t PriceOf(ItemType good) {
  switch (good) {
    case ItemType::Sunflower:
    case ItemType::Corn:
      return 1;
    case ItemType::Honey:
    case ItemType::Wool:
      return 2;
    case ItemType::SunflowerOil:
    case ItemType::CornFlour:
      return 3;
    case ItemType::Bread:
      return 6;
    case ItemType::Milk:
      return 4;
  }
  return 0;
}

// Watches one checkout counter and records each sale as it ends: a customer leaves
// the queue only when its sale is over, carrying the goods it paid for.
class SaleWatch {
 public:
  explicit SaleWatch(CheckoutCounter* counter) : counter_(counter), lastTotal_(counter->totalMoneyCount) {}
  // Call once per frame.
  void Observe() {
    std::vector<engine::WeakRef<Customer>> now;
    for (Customer* c : counter_->customerSettleQueneList) now.emplace_back(c);
    std::int32_t due = 0;
    int ended = 0;
    for (const auto& before : last_) {
      Customer* c = before.Get();
      if (!c) continue;
      bool stays = false;
      for (const auto& n : now) stays = stays || n == c;
      if (!stays) {
        due += Record(*c);
        ++ended;
      }
    }
    // The takings of the sales that ended this frame land on the counter at once
    // (unless the player collects them right away, or the counter is full).
    if (ended > 0 && !counter_->isPlayerMoneyStay) {
      const std::int32_t expected = std::min(lastTotal_ + due, CheckoutCounter::kMaxMoney);
      if (counter_->totalMoneyCount == expected)
        ++matched;
      else
        ++mismatched;
    }
    lastTotal_ = counter_->totalMoneyCount;
    last_ = std::move(now);
  }
  int sales = 0;                    // sales that ended
  int angrySales = 0;               // of which by angry customers, who pay half, rounded up
  std::int32_t paid = 0;            // what the sales came to
  std::map<ItemType, int> sold;     // goods sold, by kind
  int matched = 0, mismatched = 0;  // frames whose sales raised the counter's total by their price, or not

 private:
  std::int32_t Record(const Customer& c) {
    std::int32_t price = 0;
    for (const Item* item : c.handItemList) {
      if (!item) continue;
      price += PriceOf(item->itemType);
      sold[item->itemType] += 1;
    }
    if (c.isAnger) {
      price = (price + 1) / 2;
      ++angrySales;
    }
    paid += price;
    ++sales;
    return price;
  }
  CheckoutCounter* counter_;
  std::int32_t lastTotal_;
  std::vector<engine::WeakRef<Customer>> last_;
};

class Scene1Game {
 public:
  explicit Scene1Game(std::uint64_t seed = 1) : seed_(seed) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fts-e2e-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
    engine::DataFolder::SetPath(dataDir_);
    engine::Prefs::SetGlobal(engine::Prefs::Open(dataDir_ + "/prefs.sqlite"));
    engine::Clock::SetFixed(StartDate());
    engine::Resources::SetRoot(test::AssetsDir());
    engine::Localization::LoadFolder(test::AssetsDir() + "/i18n");
    AdsManager::ConfigureDefaults(AdsManager::Settings{});
    Loading::requestedShop.clear();
    // The first shop's keys until a test loads another (an earlier game may have left the dairy's).
    SceneData::SetSceneID(kGameSceneName);
    RegisterGameScenes();
  }
  ~Scene1Game() {
    scene_.reset();
    engine::Prefs::SetGlobal(nullptr);
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  }
  Scene1Game(const Scene1Game&) = delete;
  Scene1Game& operator=(const Scene1Game&) = delete;

  const std::string& dataDir() const { return dataDir_; }

  // The authored scene text, read the way the builder reads it.
  static SceneDescription Description() { return ShopDescription("Scene1"); }
  // Saves every area of the shop `sceneId` as built (nothing owed, empty stocks).
  static void SaveShopBuilt(const std::string& sceneId) {
    for (const AreaDescription& a : ShopDescription(sceneId).areas) {
      AreaData data;
      data.areaState = AreaState::Build;
      data.needMoney = 0;
      engine::Prefs::Global().SetString(sceneId + "/" + a.Key(), data.ToJson());
    }
  }
  // Saves every area of the first shop as built. A shop built so far has long made
  // its first sale: the guide is over too.
  static void SaveEveryAreaBuilt() {
    SaveShopBuilt("Scene1");
    engine::Prefs::Global().SetInt("Scene1/Novice", 5);
  }
  // The saved record of an area, or nothing.
  static std::optional<AreaData> SavedArea(const std::string& key) {
    return AreaData::FromJson(engine::Prefs::Global().GetString("Scene1/" + key));
  }
  static std::int32_t SavedMoney() { return engine::Prefs::Global().GetInt("Scene1/moneyCount"); }
  // Saves a staff member of the shop `sceneId` as hired at `level` and unlocked,
  // under its character keys.
  static void SaveHired(const std::string& key, int level = 1, const std::string& sceneId = "Scene1") {
    engine::Prefs::Global().SetInt(sceneId + "/" + key, level);
    engine::Prefs::Global().SetInt(sceneId + "/" + key + "Unlock", 1);
  }
  // Saves both employees and both cashiers of the shop `sceneId` as hired at level 1.
  static void SaveAllStaffHired(const std::string& sceneId = "Scene1") {
    for (const char* key : {"Employee0", "Employee1", "Cashier0", "Cashier1"}) SaveHired(key, 1, sceneId);
  }
  // Saves the first shop's first counter as built with `takings` on it (a bundle of
  // money for every five), for a thief to rob.
  static void SaveCounterHolding(std::int32_t takings) {
    AreaData data;
    data.areaState = AreaState::Build;
    data.getCount = takings;
    engine::Prefs::Global().SetString("Scene1/CheckoutCounter0", data.ToJson());
  }
  engine::Scene& scene() { return *scene_; }

  // A fresh engine scene with Scene1 loaded, as the loader leaves it.
  void Load() { LoadShop(kGameSceneName); }
  // A fresh engine scene with the shop `sceneId` loaded under its own scene id.
  void LoadShop(const std::string& sceneId) {
    scene_ = std::make_unique<engine::Scene>(seed_);
    SceneData::SetSceneID(sceneId);
    scene_->LoadScene(sceneId);
  }
  // A fresh engine scene started as the game starts: the loading scene, whose bar
  // hands over to Scene1. Fails the test when the game scene does not show in time.
  void Launch() {
    scene_ = std::make_unique<engine::Scene>(seed_);
    scene_->LoadScene(kLoadingSceneName);
    EXPECT_TRUE(StepUntil([&] { return IsShopScene(scene_->activeSceneName()); }, 5))
        << "the loading scene never showed the game";
  }
  // As a kill: the scene is dropped with no frame more, and the store is opened again
  // from its file, as the next run finds it. Load() starts that run.
  void Kill() {
    scene_.reset();
    engine::Prefs::SetGlobal(nullptr);
    engine::Prefs::SetGlobal(engine::Prefs::Open(dataDir_ + "/prefs.sqlite"));
  }
  // The scene is dropped and built again on the same save, as a relaunch.
  void Restart() {
    scene_.reset();
    Load();
  }

  // The frame length of every step (1/60 s unless a test picks 1/30 s for a long run).
  float frameLength = kFrame;
  // Called after every frame, to watch the game as it runs.
  std::function<void()> onFrame;

  void Frame() {
    scene_->Frame(frameLength);
    if (onFrame) onFrame();
  }
  void Step(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / frameLength)); i < n; ++i) Frame();
  }
  // Steps until `done` holds or `seconds` pass; true when it held.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / frameLength)); i < n; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // Sends a thief in now, as the shop's timer sends one, and steps until he has robbed
  // a counter: the thief, or null (the test failed) when none came or he did not rob
  // within `seconds`.
  Thief* SendThiefToRob(float seconds = 30) {
    CharacterManager* characters = CharacterManager::InstanceIfExists();
    EXPECT_NE(characters, nullptr);
    if (!characters) return nullptr;
    characters->SpawnThief();
    Frame();
    engine::WeakRef<Thief> robber(scene_->FindObjectOfType<Thief>());
    EXPECT_TRUE(robber) << "no thief came in";
    const bool robbed = robber && StepUntil([&] { return robber && robber->isSteal; }, seconds);
    EXPECT_TRUE(robbed) << "the thief never robbed the counter";
    return robbed ? robber.Get() : nullptr;
  }

  // ---- look-ups ----
  template <class T = Area>
  T* Find(const std::string& name) const {
    engine::GameObject* g = FindAny(name);
    return g ? g->GetComponent<T>() : nullptr;
  }
  engine::GameObject* FindAny(const std::string& name) const {
    for (const auto& o : scene_->objects())
      if (!o->isDestroyed() && o->name == name) return o.get();
    return nullptr;
  }
  // The object at `path` below the first object named `parent`, or null.
  engine::GameObject* Child(const char* parent, const char* path) const {
    engine::GameObject* p = FindAny(parent);
    engine::Transform* t = p ? p->transform.Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  PlayerController* player() const { return PlayerController::Instance; }
  engine::Vec3 playerPos() const { return player()->transform()->Position(); }
  AssetManager* wallet() const { return AssetManager::InstanceIfExists(); }

  // ---- taps ----
  // Presses and releases on the centre of a button, as a finger does; fails the test
  // when something else lies on top of it.
  void Tap(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    auto* rect = button->GetComponent<engine::UIRect>();
    ASSERT_NE(rect, nullptr) << button->name;
    engine::Vec2 mn, mx;
    rect->ScreenRect(mn, mx);
    const engine::Vec2 at{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
    engine::GameObject* hit = scene_->ui.HitTest(at);
    ASSERT_TRUE(hit && hit->transform.IsChildOf(&button->transform))
        << button->name << " is covered by " << (hit ? hit->name : std::string("nothing"));
    scene_->ui.PointerDown(at);
    scene_->ui.PointerUp(at);
    Frame();
  }
  // Waits up to 90 s for a random event's pop-up button, lets it settle and taps it;
  // false when no button came.
  bool TapTheEventButton() {
    engine::GameObject* eventBtn = nullptr;
    if (!StepUntil(
            [&] {
              eventBtn = FindAny("EventBtn");
              return eventBtn && eventBtn->activeInHierarchy();
            },
            90))
      return false;
    Step(1.0f);
    Tap(eventBtn);
    Step(0.5f);
    return true;
  }
  // The button that closes the panel now owning the screen, or null when none does.
  engine::GameObject* CloseButtonOfOpenPanel() const {
    struct Closer {
      UIPanel panel;
      const char* object;
      const char* button;  // the offline panel closes by taking its reward
    };
    static const Closer kClosers[] = {{UIPanel::SignIn, "SignInPanel", "CloseBtn"},
                                      {UIPanel::Offline, "OfflinePanel", "SingleBtn"},
                                      {UIPanel::Event, "EventPanel", "CloseBtn"},
                                      {UIPanel::MoneyMan, "MoneyManPanel", "CloseBtn"},
                                      {UIPanel::Task, "TaskPanel", "CloseBtn"},
                                      {UIPanel::MainQuests, "QuestsPanel", "CloseBtn"},
                                      {UIPanel::Setting, "SettingPanel", "CloseBtn"},
                                      {UIPanel::Help, "HelpPanel", "CloseBtn"},
                                      {UIPanel::Staff, "HirePanel", "CloseBtn"},
                                      {UIPanel::Staff, "UpgradePanel", "CloseBtn"},
                                      {UIPanel::BlindBox, "BlindPanel", "BlindWindow/CloseBtn"},
                                      {UIPanel::BlindBox, "BlindPanel", "ResultWindow/TakeBtn"}};
    for (const Closer& c : kClosers) {
      if (c.panel != MainManager::curUIPanel) continue;
      engine::GameObject* p = FindAny(c.object);
      if (!p || !p->activeInHierarchy() || p->transform.LossyScale().x <= 0) continue;
      engine::Transform* b = p->transform.Find(c.button);
      if (b && b->gameObject()->activeInHierarchy()) return b->gameObject();
    }
    return nullptr;
  }
  // Lets the start-up run (offline check, sign-in) and closes, by taps, every panel
  // that opened by itself, until the screen is back to the game.
  void CloseSelfOpeningPanels() {
    Step(0.5f);
    for (int round = 0; round < 6 && MainManager::curUIPanel != UIPanel::Main; ++round) {
      engine::GameObject* close = CloseButtonOfOpenPanel();
      ASSERT_NE(close, nullptr) << "no way to close panel " << static_cast<int>(MainManager::curUIPanel);
      Tap(close);
      Step(0.5f);
    }
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main) << "a panel stayed open";
  }
  // Today's tasks as a previous run saved them, the thief already caught (so that task
  // waits to be claimed); then the shop is loaded and its self-opening panels closed.
  void LoadWithTheCatchTaskDone() {
    SaveTodaysTasks(dataDir_, {TaskType::Catch, TaskType::Money, TaskType::Customer}, {1, 0, 0});
    Load();
    CloseSelfOpeningPanels();
  }
  // Opens the task panel by its button: the row of the task `data` whose claim button
  // shows, or null.
  TaskGrid* OpenTasksAtClaimOf(const TaskData* data) {
    Tap(FindAny("TaskBtn"));
    Step(0.5f);
    if (!Task::instance || !data) return nullptr;
    for (TaskGrid* grid : Task::instance->taskGrids)
      if (grid && grid->taskData == data && grid->acquireBtn && grid->acquireBtn->activeInHierarchy()) return grid;
    return nullptr;
  }

  // ---- the joystick ----
  // Points the held stick so the player walks along world direction `d` (x, z):
  // the player turns the stick's direction by -30 degrees about up, so the finger
  // drags along d turned by +30 degrees, screen (x, y) = world (x, z).
  void Steer(engine::Vec3 d) {
    d.y = 0;
    const float len = d.Length();
    if (len < 1e-4f) return;
    const engine::Vec3 s = engine::Quat::Euler(0, 30, 0) * (d * (1.0f / len));
    const GestureController* stick = GestureController::InstanceIfExists();
    if (!pressed_ || !stick || stick->downType == DownType::Up) {
      // (Again) after a camera shot stopped the stick.
      if (pressed_) scene_->ui.PointerUp(lastDrag_);
      scene_->ui.PointerDown(kStickCentre);
      pressed_ = true;
    }
    lastDrag_ = {kStickCentre.x + s.x * kStickDrag, kStickCentre.y + s.z * kStickDrag};
    scene_->ui.PointerMove(lastDrag_);
  }
  void Release() {
    if (!pressed_) return;
    scene_->ui.PointerUp(lastDrag_);
    pressed_ = false;
  }
  // Walks through the way points (x, z) with the stick, then lets go. Fails the test
  // when the player does not get within `reach` of each point in time.
  void WalkPath(const std::vector<engine::Vec3>& points, float reach = 0.25f, float secondsPerPoint = 20) {
    // Way points right by the figure before it sets off are passed over (all but the
    // goal): turning round to reach one so close would circle it.
    std::size_t first = 0;
    while (first + 1 < points.size() && FlatDistance(playerPos(), points[first]) < 0.6f) ++first;
    for (std::size_t i = first; i < points.size(); ++i) {
      const engine::Vec3& p = points[i];
      const bool arrived = StepUntil(
          [&] {
            if (FlatDistance(playerPos(), p) < reach) return true;
            Steer(p - playerPos());
            return false;
          },
          secondsPerPoint);
      if (!arrived) {
        Release();
        ADD_FAILURE() << "the player did not reach (" << p.x << ", " << p.z << "); it stands at (" << playerPos().x
                      << ", " << playerPos().z << ")";
        return;
      }
    }
    Release();
    Frame();
  }
  // Way points from the player to `goal` over the walking graph, with the player's
  // girth, keeping clear of every pad and circle the player would react to except
  // those on the objects in `allowed` (and their children).
  std::vector<engine::Vec3> Route(engine::Vec3 goal, const std::vector<engine::GameObject*>& allowed) const {
    engine::GridGraph graph = scene_->navigation.graph;
    graph.characterRadius = kPlayerGirth;
    graph.Scan(scene_->physics);
    static const char* kTouchy[] = {"AreaGround", "BuildArea", "HireCircle", "UpgradeCircle", "BlindBox"};
    for (engine::Collider* c : scene_->physics.colliders()) {
      if (!c->isTrigger || !c->isActiveAndEnabled()) continue;
      engine::GameObject* o = c->gameObject();
      bool touchy = false;
      for (const char* tag : kTouchy) touchy = touchy || o->CompareTag(tag);
      bool ok = false;
      for (engine::GameObject* a : allowed) ok = ok || (a && o->transform.IsChildOf(&a->transform));
      if (!touchy || ok) continue;
      engine::Vec3 mn, mx;
      c->Bounds(mn, mx);
      int x0, z0, x1, z1;
      graph.WorldToCell(mn - engine::Vec3{kPlayerGirth, 0, kPlayerGirth}, x0, z0);
      graph.WorldToCell(mx + engine::Vec3{kPlayerGirth, 0, kPlayerGirth}, x1, z1);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) graph.SetWalkable(x, z, false);
    }
    engine::Path path = graph.FindPath(playerPos(), goal);
    EXPECT_FALSE(path.error) << "no way to (" << goal.x << ", " << goal.z << "): " << path.errorLog;
    std::vector<engine::Vec3> points(path.vectorPath.begin() + (path.vectorPath.empty() ? 0 : 1),
                                     path.vectorPath.end());
    return points;
  }
  // Walks to the centre of `target` (a pad or any object) by the joystick, touching
  // no other pad on the way.
  void WalkTo(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    WalkPath(Route(target->transform.Position(), {target}));
  }
  // Walks to a point, touching no pad on the way.
  void WalkTo(engine::Vec3 point) { WalkPath(Route(point, {})); }

 private:
  std::uint64_t seed_;
  std::string dataDir_;
  std::unique_ptr<engine::Scene> scene_;
  bool pressed_ = false;
  engine::Vec2 lastDrag_;
};

}  // namespace e2e
