// GameScene: the shared fixture of the game test suites. A seeded Scene with an
// in-memory preferences store (kept across Relaunch), a fixed clock, reset game
// statics and scene id "Scene1", frame stepping, and small builders for the core pieces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/gesture_base_controller.h"
#include "characters/gesture_controller.h"
#include "characters/item.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/data_manager.h"
#include "core/main_manager.h"
#include "core/pool_manager.h"
#include "core/scene_data.h"
#include "core/statics.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/localization.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/visuals.h"

namespace test {

// 2024-03-05 10:00:00 local time (+01:00), the default "now" of every test.
inline engine::DateTime DefaultNow() {
  engine::DateTime d;
  d.year = 2024, d.month = 3, d.day = 5, d.hour = 10;
  d.hasOffset = true, d.offsetMinutes = 60;
  return d;
}

// A prefab of one carried good: an object with an Item of `type` and a small box.
inline engine::Prefab ItemPrefab(ItemType type) {
  return [type](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* obj = scene.CreateObject(std::string(ToString(type)), parent);
    obj->AddComponent<Item>()->itemType = type;
    obj->AddComponent<engine::MeshRenderer>()->size = {0.4f, 0.4f, 0.4f};
    return obj;
  };
}

// A prefab of a UI element with a rectangle (and an Image or a Text when asked).
inline engine::Prefab UIPrefab(std::string name, bool withText = false) {
  return [name, withText](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* obj = scene.CreateObject(name, parent);
    obj->AddComponent<engine::UIRect>();
    if (withText)
      obj->AddComponent<engine::Text>();
    else
      obj->AddComponent<engine::Image>();
    return obj;
  };
}

class GameScene {
 public:
  // `prefsPath` ":memory:" keeps the store in memory; a file path keeps it on disk.
  explicit GameScene(std::uint64_t seed = 1, const std::string& prefsPath = ":memory:") : seed_(seed) {
    engine::Prefs::SetGlobal(engine::Prefs::Open(prefsPath));
    engine::Clock::SetFixed(DefaultNow());
    engine::Device::SetScreenSize(1080, 1920);
    engine::Device::SetDisplayLanguageOverride("English");
    engine::Localization::Clear();
    NewScene();
  }
  ~GameScene() {
    scene_.reset();
    engine::Device::ClearOverride();
  }
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  engine::Scene& scene() { return *scene_; }
  engine::Scene* operator->() { return scene_.get(); }

  // Drops the scene and starts an empty new one on the same saved store, as a relaunch.
  void Relaunch() {
    scene_.reset();
    canvas_ = nullptr;
    NewScene();
  }

  // Runs frames of `frame` seconds until `seconds` of real time have passed.
  void Step(float seconds, float frame = 1.0f / 60.0f) { scene_->Run(seconds, frame); }
  // One frame: wakes and starts what was built, runs one update.
  void Frame(float frame = 1.0f / 60.0f) { scene_->Frame(frame); }

  // ---- builders (objects wake at once; they start on the next frame) ----

  // The screen canvas every UI builder puts its objects under.
  engine::GameObject* Canvas() {
    if (canvas_ && !canvas_->isDestroyed()) return canvas_;
    canvas_ = scene_->CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    return canvas_;
  }
  engine::GameObject* UIObject(const std::string& name, engine::Transform* parent = nullptr,
                               engine::Vec3 localPos = {}) {
    engine::GameObject* obj = scene_->CreateObject(name, parent ? parent : &Canvas()->transform);
    obj->AddComponent<engine::UIRect>();
    obj->transform.SetLocalPosition(localPos);
    return obj;
  }
  engine::Text* TextObject(const std::string& name, engine::Transform* parent = nullptr) {
    return UIObject(name, parent)->AddComponent<engine::Text>();
  }
  engine::Button* ButtonObject(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* obj = UIObject(name, parent);
    obj->AddComponent<engine::Image>();
    obj->GetComponent<engine::UIRect>()->raycastTarget = true;
    return obj->AddComponent<engine::Button>();
  }

  // The wallet with its counter (at (540, 1800)), fly target and icon parent.
  // With `uiTemplates` the registry gets icon and "+$" text templates.
  AssetManager* Assets(bool uiTemplates = false) {
    if (uiTemplates) {
      Common* common = Registry();
      common->moneyImgTemplate = UIPrefab("MoneyImg");
      common->getMoneyTextTemplate = UIPrefab("GetMoneyText", true);
    }
    scene_->BeginBuild();
    engine::GameObject* root = UIObject("AssetManager");
    auto* assets = root->AddComponent<AssetManager>();
    assets->moneyText = TextObject("MoneyText", &root->transform);
    assets->moneyFlyTarPoint = &UIObject("MoneyIcon", &root->transform, {540, 1800, 0})->transform;
    assets->moneyImgParent = &UIObject("MoneyImgParent", &root->transform, {540, 960, 0})->transform;
    scene_->EndBuild();
    return assets;
  }

  PoolManager* Pool() {
    if (PoolManager::Instance && !PoolManager::Instance->isDestroyed()) return PoolManager::Instance;
    return scene_->CreateObject("PoolManager")->AddComponent<PoolManager>();
  }

  // The registry with a template for every good and money, and 9-level tables.
  Common* Registry() {
    if (Common* existing = Singleton<Common>::InstanceIfExists()) return existing;
    scene_->BeginBuild();
    auto* common = scene_->CreateObject("Common")->AddComponent<Common>();
    common->sunflowerTemplate = ItemPrefab(ItemType::Sunflower);
    common->honeyTemplate = ItemPrefab(ItemType::Honey);
    common->sunflowerOilTemplate = ItemPrefab(ItemType::SunflowerOil);
    common->cornTemplate = ItemPrefab(ItemType::Corn);
    common->cornFlourTemplate = ItemPrefab(ItemType::CornFlour);
    common->woolTemplate = ItemPrefab(ItemType::Wool);
    common->breadTemplate = ItemPrefab(ItemType::Bread);
    common->moneyTemplate = [](engine::Scene& scene, engine::Transform* parent) {
      engine::GameObject* obj = scene.CreateObject("Money", parent);
      obj->AddComponent<engine::MeshRenderer>()->size = {0.5f, 0.1f, 0.3f};
      return obj;
    };
    common->playerCarrys = {3, 4, 5, 6, 7, 8, 9, 10, 11};
    common->playerSpeeds = {4, 4.5f, 5, 5.5f, 6, 6.5f, 7, 7.5f, 8};
    common->employeeCarrys = {2, 3, 4, 5, 6, 7, 8, 9, 10};
    common->employeeSpeeds = {3, 3.5f, 4, 4.5f, 5, 5.5f, 6, 6.5f, 7};
    scene_->EndBuild();
    return common;
  }

  // The audio manager: music source "BGM" (clip list {"bgm"}) and one effect source
  // per sound under the object "soundParent", each playing the clip of its name
  // without "Source" ("click", "warning", "getMoney", ...).
  AudioManager* Audio() {
    scene_->BeginBuild();
    engine::GameObject* root = scene_->CreateObject("AudioManager");
    auto* audio = root->AddComponent<AudioManager>();
    audio->BGMs = {"bgm"};
    audio->BGMSource = scene_->CreateObject("BGM", &root->transform)->AddComponent<engine::AudioSource>();
    audio->BGMSource->loop = true;
    audio->soundParent = scene_->CreateObject("soundParent", &root->transform);
    auto source = [&](const char* clip) {
      auto* s = scene_->CreateObject(std::string(clip) + "Source", &audio->soundParent->transform)
                    ->AddComponent<engine::AudioSource>();
      s->clip = clip;
      return s;
    };
    audio->clickSource = source("click");
    audio->warmingSource = source("warning");
    audio->rewardSource = source("reward");
    audio->getMoneySource = source("getMoney");
    audio->boxOpenSource = source("boxOpen");
    audio->boxSelectSource = source("boxSelect");
    audio->unlockSource = source("unlock");
    audio->upgradeSource = source("upgrade");
    audio->alarmSource = source("alarm");
    audio->pushSource = source("push");
    audio->getSource = source("get");
    audio->catchSource = source("catch");
    audio->spinachSource = source("spinach");
    audio->shoppingSource = source("shopping");
    audio->fitnessSource = source("fitness");
    audio->jetSource = source("jet");
    audio->patrolSource = source("patrol");
    audio->musicSource = source("music");
    scene_->EndBuild();
    return audio;
  }

  // The bootstrap with side bars at local x 100 (left) and 980 (right), a start-up
  // button and a camera director.
  MainManager* Main() {
    scene_->BeginBuild();
    engine::GameObject* root = scene_->CreateObject("MainManager");
    auto* main = root->AddComponent<MainManager>();
    main->leftBar = &UIObject("LeftBar", nullptr, {100, 960, 0})->transform;
    main->rightBar = &UIObject("RightBar", nullptr, {980, 960, 0})->transform;
    main->button = ButtonObject("StartButton");
    main->mainBrain = scene_->CreateObject("Main Camera")->AddComponent<engine::CameraDirector>();
    scene_->EndBuild();
    return main;
  }

  // The settings holder; it reads the three flags and the task day when it wakes.
  DataManager* Settings() { return scene_->CreateObject("DataManager")->AddComponent<DataManager>(); }

  // The joystick: a full-screen touch area, its base "Gesture" (200 wide, at
  // (540, 400)) and the knob "Core".
  GestureBaseController* Joystick() {
    scene_->BeginBuild();
    engine::GameObject* area = UIObject("Joystick", nullptr, {540, 960, 0});
    auto* rect = area->GetComponent<engine::UIRect>();
    rect->size = {engine::kReferenceWidth, engine::kReferenceHeight};
    rect->raycastTarget = true;
    engine::GameObject* base = UIObject("Gesture", &area->transform, {0, -560, 0});
    base->GetComponent<engine::UIRect>()->size = {200, 200};
    base->AddComponent<engine::FadeGroup>()->alpha = 0;
    engine::GameObject* knob = UIObject("Core", &base->transform);
    knob->AddComponent<GestureController>();
    auto* joystick = area->AddComponent<GestureBaseController>();
    scene_->EndBuild();
    return joystick;
  }

  // ---- audio readback ----
  engine::NullAudioBackend& audio() { return *scene_->audio.nullBackend(); }
  int Played(const std::string& clip) { return audio().PlayCount(clip); }
  // How many events of a kind ("play", "mute", ...) were recorded.
  int AudioEvents(const std::string& what) {
    int n = 0;
    for (const auto& e : audio().events) n += e.what == what;
    return n;
  }

  // Live objects with this name.
  int CountObjects(const std::string& name) const {
    int n = 0;
    for (const auto& o : scene_->objects()) n += !o->isDestroyed() && o->name == name;
    return n;
  }

 private:
  void NewScene() {
    scene_ = std::make_unique<engine::Scene>(seed_);
    ResetGameStatics();
    SceneData::SetSceneID("Scene1");
  }

  std::uint64_t seed_;
  std::unique_ptr<engine::Scene> scene_;
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace test
