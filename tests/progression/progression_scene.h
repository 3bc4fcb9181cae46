// ProgressionScene: the shared game fixture plus builders of the progression panels
// (tasks, sign-in, random events, blind box, offline, money man) and a private data
// folder for the task files, removed after each test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ads/ads_manager.h"
#include "characters/player_controller.h"
#include "core/common_unit.h"
#include "core/data_manager.h"
#include "engine/files.h"
#include "engine/resources.h"
#include "progression/blind_box.h"
#include "progression/day_btn.h"
#include "progression/money_man.h"
#include "progression/offline.h"
#include "progression/random_event.h"
#include "progression/random_event_effect_grid.h"
#include "progression/sign_in.h"
#include "progression/task.h"
#include "progression/task_grid.h"
#include "support/game_scene.h"
#include "test_paths.h"
#include "ui/tip.h"

namespace test {

// A fresh data folder for one test.
class TempDataFolder {
 public:
  // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable array and
  // not a pointer to a literal.
  TempDataFolder() {
    char pattern[] = "/tmp/fts-progression-XXXXXX";
    path_ = mkdtemp(pattern);
    engine::DataFolder::SetPath(path_);
  }
  // The engine lets go of the folder before it is deleted. Passing an error code keeps a failed
  // removal from throwing, which in a destructor would end the whole test run.
  ~TempDataFolder() {
    engine::DataFolder::SetPath("");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Each panel builder creates the objects, wires the component's public fields between BeginBuild
// and EndBuild, and returns the component. Tests then run a frame before using it. A panel field
// added to the game must be wired here too if its code reads it.
class ProgressionScene : public GameScene {
 public:
  ProgressionScene() : GameScene(7) {
    engine::Resources::SetRoot(test::AssetsDir());
    BuildCore();
  }

  // The core managers every panel calls, as a relaunch builds them again.
  void BuildCore() {
    // Runs from the constructor and again from RelaunchAll, so anything added here is present both
    // on a first start and after a relaunch.
    Registry();
    Assets();
    Audio();
    Main();
    scene().BeginBuild();
    scene().CreateObject("DataManager")->AddComponent<DataManager>();
    scene().CreateObject("Tip")->AddComponent<Tip>();
    scene().EndBuild();
  }
  // Only the core comes back: panels, the player and the ads manager have to be built again, and
  // pointers taken earlier must be replaced. Saved preferences carry over, which the sign-in tests
  // use to continue a cycle on a later day.
  void RelaunchAll() {
    Relaunch();
    BuildCore();
  }

  engine::GameObject* Shown(const std::string& name, engine::Transform* parent = nullptr) {
    return UIObject(name, parent);
  }
  // The object is created first and then switched off, so a panel starts closed and a test can see
  // it being opened.
  engine::GameObject* Hidden(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* obj = UIObject(name, parent);
    obj->SetActive(false);
    return obj;
  }

  // Kept out of BuildCore, so a test that presses a button granting its reward through an ad calls
  // this itself, and calls it again after each relaunch.
  AdsManager* Ads() {
    scene().BeginBuild();
    auto* ads = scene().CreateObject("AdsManager")->AddComponent<AdsManager>();
    scene().EndBuild();
    return ads;
  }

  // Builds three rows, as many as the records SeedTasks writes. A test that seeds records does so
  // before building the panel, so they are already loaded when the panel starts.
  Task* TaskPanel() {
    scene().BeginBuild();
    engine::GameObject* root = UIObject("Task");
    auto* task = root->AddComponent<Task>();
    task->panelBG = Hidden("TaskBG", &root->transform);
    task->taskPanel = Shown("TaskPanel", &root->transform);
    task->taskBtn = Shown("TaskBtn", &root->transform);
    task->tipImg = Shown("TaskTip", &root->transform);
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* row = UIObject("Row" + std::to_string(i), &task->taskPanel->transform);
      auto* grid = row->AddComponent<TaskGrid>();
      grid->taskContentText = TextObject("Content", &row->transform);
      grid->taskProcessText = TextObject("Process", &row->transform);
      grid->rewardCountText = TextObject("Reward", &row->transform);
      grid->taskSlider = UIObject("Slider", &row->transform)->AddComponent<engine::Slider>();
      grid->skipBtn = ButtonObject("Skip", &row->transform)->gameObject();
      grid->ADWaitImg = Hidden("ADWait", &row->transform);
      grid->acquireBtn = ButtonObject("Acquire", &row->transform)->gameObject();
      task->taskGrids.push_back(grid);
    }
    scene().EndBuild();
    return task;
  }

  // Writes today's three task records and stamps today, as an earlier start would have
  // (the save keeps a copy of each record beside its file).
  void SeedTasks(const TaskData (&records)[3]) {
    for (int i = 0; i < 3; ++i) {
      // The name serves twice: record 1 becomes the file TaskData1.SaveData and the preference key
      // TaskData1, both holding the same JSON.
      const std::string name = "TaskData" + std::to_string(i);
      engine::WriteFileAtomic(engine::DataFolder::Path() + "/" + name + ".SaveData", records[i].ToJson());
      engine::Prefs::Global().SetString(name, records[i].ToJson());
    }
    engine::Prefs::Global().SetString("taskTime", engine::Clock::Now().ToLocaleText());
    // Must come last, once the files, their copies and the day stamp are all written.
    DataManager::ReadTaskData();  // as the settings holder reads it when it wakes
  }

  SignIn* SignInPanel() {
    scene().BeginBuild();
    engine::GameObject* root = UIObject("SignIn");
    auto* signIn = root->AddComponent<SignIn>();
    signIn->pangelBG = Hidden("SignInBG", &root->transform);
    signIn->signInPanel = Shown("SignInPanel", &root->transform);
    signIn->signInBtn = Shown("SignInBtn", &root->transform);
    signIn->tipImg = Shown("SignInTip", &root->transform);
    // The position in dayBtnList is the day of the cycle, counted from 0, so the buttons must be
    // added in order.
    for (int i = 0; i < 7; ++i) {
      engine::GameObject* obj = UIObject("Day" + std::to_string(i), &signIn->signInPanel->transform);
      obj->AddComponent<engine::Image>();
      auto* day = obj->AddComponent<DayBtn>();
      day->rewardImg = UIObject("RewardImg", &obj->transform)->AddComponent<engine::Image>();
      day->acquiredImg = Hidden("Acquired", &obj->transform);
      day->replenishImg = Hidden("Replenish", &obj->transform);
      day->rewardCountText = TextObject("RewardCount", &obj->transform);
      day->ADWaitImg = Shown("ADWait", &obj->transform);
      engine::GameObject* light = UIObject("Light", &obj->transform);
      light->AddComponent<engine::Image>();
      // This field holds the transform, not the image, because the tests read the light's scale
      // from it.
      day->lightImg = &light->transform;
      day->dayNumText = TextObject("DayNum", &obj->transform);
      signIn->dayBtnList.push_back(day);
    }
    scene().EndBuild();
    return signIn;
  }

  Offline* OfflinePanel() {
    scene().BeginBuild();
    engine::GameObject* root = UIObject("Offline");
    auto* offline = root->AddComponent<Offline>();
    offline->panelBG = Hidden("OfflineBG", &root->transform);
    offline->offlinePanel = Shown("OfflinePanel", &root->transform);
    // The panel is active but scaled to nothing, so it starts invisible although it was built with
    // Shown.
    offline->offlinePanel->transform.SetLocalScale({0, 0, 0});
    offline->offlineRewardText = TextObject("OfflineReward", &root->transform);
    scene().EndBuild();
    return offline;
  }

  MoneyMan* MoneyManPanel() {
    scene().BeginBuild();
    engine::GameObject* root = UIObject("MoneyMan");
    auto* man = root->AddComponent<MoneyMan>();
    man->panelBG = Hidden("MoneyManBG", &root->transform);
    man->moneyManPanel = Shown("MoneyManPanel", &root->transform);
    man->MoneyManBtn = ButtonObject("MoneyManBtn", &root->transform);
    man->MoneyManBtn->transform()->SetLocalPosition({0, 700, 0});
    man->rewardText = TextObject("MoneyManReward", &root->transform);
    scene().EndBuild();
    return man;
  }

  // Builds the event panel with an empty button strip and six effect bars, all hidden until an
  // event starts.
  RandomEvent* Events() {
    scene().BeginBuild();
    engine::GameObject* root = UIObject("RandomEvent");
    auto* events = root->AddComponent<RandomEvent>();
    events->panelBG = Hidden("EventBG", &root->transform);
    events->eventPanel = Shown("EventPanel", &root->transform);
    events->eventBtnContent = &UIObject("EventStrip", &root->transform)->transform;
    events->eventImg = UIObject("EventImg", &root->transform)->AddComponent<engine::Image>();
    events->eventDescribeText = TextObject("Describe", &root->transform);
    events->eventEffectText = TextObject("Effect", &root->transform);
    events->eventTriggerText = TextObject("Trigger", &root->transform);
    // Addresses of the panel's own grid fields, placed by the numeric value of the event kind. The
    // loop fills the fields through them, so the order here must follow RandomEventType; a changed
    // enum order would give a bar the wrong kind.
    RandomEventEffectGrid** grids[] = {&events->spinachEffectGrid,  nullptr,
                                       &events->shoppingEffectGrid, &events->fitnessEffectGrid,
                                       &events->jetEffectGrid,      &events->patrolEffectGrid,
                                       &events->musicEffectGrid};
    for (int k = 0; k < 7; ++k) {
      // Slot 1 is empty: the kind with that value has no bar, and EffectBar1 is never created.
      if (!grids[k]) continue;
      engine::GameObject* bar = Hidden("EffectBar" + std::to_string(k), &root->transform);
      auto* grid = bar->AddComponent<RandomEventEffectGrid>();
      grid->eventType = static_cast<RandomEventType>(k);
      grid->effectSlider = UIObject("EffectSlider", &bar->transform)->AddComponent<engine::Slider>();
      *grids[k] = grid;
    }
    scene().EndBuild();
    return events;
  }

  // The speed effect starts switched off, so a test that finds it active knows an event turned it
  // on.
  PlayerController* Player() {
    scene().BeginBuild();
    engine::GameObject* obj = scene().CreateObject("Player");
    auto* player = obj->AddComponent<PlayerController>();
    player->speedEffect = scene().CreateObject("SpeedEffect", &obj->transform);
    player->speedEffect->SetActive(false);
    player->model = scene().CreateObject("Model", &obj->transform);
    scene().EndBuild();
    return player;
  }

  BlindBox* Box() {
    scene().BeginBuild();
    engine::GameObject* root = UIObject("BlindBox");
    auto* box = root->AddComponent<BlindBox>();
    for (int i = 0; i < 3; ++i) {
      // The boxes are separate scene objects, not children of the panel root, so hiding the root
      // leaves them as they are. The renderer and animator of one box share an index, which is
      // also the value selectNum takes.
      engine::GameObject* b = scene().CreateObject("Box" + std::to_string(i));
      box->blindBoxMats[static_cast<std::size_t>(i)] = b->AddComponent<engine::MeshRenderer>();
      box->blineBoxAnis[static_cast<std::size_t>(i)] = b->AddComponent<engine::Animator>();
    }
    box->worldUICamera = scene().CreateObject("WorldUICamera");
    box->blindCVC = scene().CreateObject("BlindCVC");
    // The opposite of the world UI camera, which starts active; opening the blind box swaps the
    // two.
    box->blindCVC->SetActive(false);
    box->blindPanel = Shown("BlindPanel", &root->transform);
    // Both windows hang under blindPanel, so scaling that one panel to 0 hides the offer and the
    // result together.
    box->blindWindow = Shown("BlindWindow", &box->blindPanel->transform);
    box->resultWindow = Hidden("ResultWindow", &box->blindPanel->transform);
    box->rewardText = TextObject("BlindReward", &box->resultWindow->transform);
    scene().EndBuild();
    return box;
  }

  int Money() { return AssetManager::Instance()->moneyCount; }
  // Sets the real and the shown amount together, so a test starts with the two in agreement and
  // can check that a payment moves both.
  void SetMoney(int m) {
    AssetManager::Instance()->moneyCount = m;
    AssetManager::Instance()->showMoneyCount = m;
  }
  // Floating tips now showing this text.
  int TipsShowing(const std::string& text) {
    int n = 0;
    // A destroyed object can still be in the list, so it is skipped. The Tip manager's object has
    // the same name, and the text comparison decides what counts.
    for (const auto& o : scene().objects())
      if (!o->isDestroyed() && o->name == "Tip")
        if (auto* t = o->GetComponent<engine::Text>(); t && t->text == text) ++n;
    return n;
  }
};

}  // namespace test
