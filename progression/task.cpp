#include "progression/task.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "ads/ads_manager.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/data_manager.h"
#include "core/main_manager.h"
#include "core/statics.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "progression/task_grid.h"

namespace {

void ResetInstance() { Task::instance = nullptr; }

constexpr TaskType kAllTypes[] = {TaskType::Money, TaskType::Video, TaskType::Customer,
                                  TaskType::Happy, TaskType::Event, TaskType::Catch};

void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}

bool IsComplete(const TaskData& d) { return d.curCount >= d.requestCount; }

void WriteTaskFile(const std::string& path, const std::string& text) {
  // One line per file for a run of failures, not one per write.
  static std::set<std::string> failing;
  if (engine::WriteFileAtomic(path, text)) {
    failing.erase(path);
  } else if (failing.insert(path).second) {
    engine::Log::Write("Task file " + path + " cannot be written; progress is kept in the save");
  }
}

}  // namespace

std::int32_t Task::RequestCountOf(TaskType type) {
  switch (type) {
    case TaskType::Money:
      return 200;
    case TaskType::Video:
      return 7;
    case TaskType::Customer:
      return 40;
    case TaskType::Happy:
      return 25;
    case TaskType::Event:
      return 5;
    case TaskType::Catch:
      return 1;
    case TaskType::Milk:
      return 30;
  }
  return 1;
}

const char* Task::TermKeyOf(TaskType type) {
  switch (type) {
    case TaskType::Money:
      return "StrTaskMoney";
    case TaskType::Video:
      return "StrTaskVideo";
    case TaskType::Customer:
      return "StrTaskCustomer";
    case TaskType::Happy:
      return "StrTaskHappy";
    case TaskType::Event:
      return "StrTaskEvent";
    case TaskType::Catch:
      return "StrTaskCatch";
    case TaskType::Milk:
      return "StrTaskMilk";
  }
  return "";
}

std::vector<TaskType> Task::DrawableKinds() {
  std::vector<TaskType> kinds(std::begin(kAllTypes), std::end(kAllTypes));
  const Common* common = Common::InstanceIfExists();
  if (common && common->milkRackTrans) kinds.push_back(TaskType::Milk);
  return kinds;
}

void Task::Awake() {
  RegisterStaticReset(&ResetInstance);
  instance = this;
  // The player reports a caught thief through its hook.
  PlayerController::onCatch = [] {
    if (Task::instance) Task::instance->CatchEvent();
  };
}

void Task::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Task::Start() {
  InitializeData();
  UpdateTaskRow();
  SetShown(taskPanel, false);
}

bool Task::isCreateToday() const { return CommonUnit::isSameDay(DataManager::taskTime, engine::Clock::Now()); }

const std::string& Task::PathOf(const TaskData& taskData) const {
  if (taskData.name == "TaskData1") return taskDataPath1;
  if (taskData.name == "TaskData2") return taskDataPath2;
  return taskDataPath0;
}

void Task::InitializeData() {
  // The day of the last draw is read when the settings holder wakes; make sure it has.
  DataManager::Instance();
  taskDataList.clear();
  std::string* paths[] = {&taskDataPath0, &taskDataPath1, &taskDataPath2};
  for (int i = 0; i < 3; ++i) {
    TaskData& record = records_[static_cast<std::size_t>(i)];
    record = TaskData{};
    record.name = "TaskData" + std::to_string(i);
    // The default record of the asset; every field is overwritten below.
    if (auto asset = engine::Resources::Load("Data/" + record.name)) TaskData::FromJson(asset->dump(), record);
    taskDataList.push_back(&record);
    *paths[i] = engine::DataFolder::Path() + "/" + record.name + ".SaveData";
  }

  if (isCreateToday()) {
    std::vector<TaskData*> unread;
    std::vector<TaskType> used;
    for (TaskData* record : taskDataList) {
      const bool ok = ReadTaskData(*record);
      // A kind read twice (a hand-edited file) is drawn anew like an unreadable one.
      if (!ok || std::find(used.begin(), used.end(), record->taskType) != used.end()) {
        unread.push_back(record);
        continue;
      }
      used.push_back(record->taskType);
    }
    // A lost file draws a new task of a kind the others do not have; the others keep their progress.
    if (!unread.empty()) {
      taskTypeList.clear();
      for (TaskType t : DrawableKinds())
        if (std::find(used.begin(), used.end(), t) == used.end()) taskTypeList.push_back(t);
      for (TaskData* record : unread) CreateTask(*record);
    }
  } else {
    taskTypeList = DrawableKinds();
    for (TaskData* record : taskDataList) CreateTask(*record);
    DataManager::UpdateAndSaveTaskData();
  }
  moneyData = videoData = customerData = happyData = eventData = catchData = milkData = nullptr;
  for (TaskData* record : taskDataList) TaskClassify(*record);
}

void Task::CreateTask(TaskData& taskData) {
  if (taskTypeList.empty()) return;
  const int index = scene()->random.Range(0, static_cast<int>(taskTypeList.size()));
  taskData.taskType = taskTypeList[static_cast<std::size_t>(index)];
  taskTypeList.erase(taskTypeList.begin() + index);
  taskData.curCount = 0;
  taskData.requestCount = RequestCountOf(taskData.taskType);
  taskData.isAcquired = false;
  SaveTaskData(taskData);
}

void Task::TaskClassify(TaskData& taskData) {
  switch (taskData.taskType) {
    case TaskType::Money:
      moneyData = &taskData;
      break;
    case TaskType::Video:
      videoData = &taskData;
      break;
    case TaskType::Customer:
      customerData = &taskData;
      break;
    case TaskType::Happy:
      happyData = &taskData;
      break;
    case TaskType::Event:
      eventData = &taskData;
      break;
    case TaskType::Catch:
      catchData = &taskData;
      break;
    case TaskType::Milk:
      milkData = &taskData;
      break;
  }
}

bool Task::ReadTaskData(TaskData& taskData) {
  const std::string& path = PathOf(taskData);
  const std::optional<std::string> file = engine::ReadFile(path);
  // The store's copy is committed with the frame that paid a claim; the file follows it
  // a moment later, so after a kill in between only the store knows of the claim.
  engine::Prefs& prefs = engine::Prefs::Global();
  TaskData read;
  read.name = taskData.name;
  if (prefs.HasKey(taskData.name) && TaskData::FromJson(prefs.GetString(taskData.name), read)) {
    const std::string text = read.ToJson();
    if (file != text) {
      engine::Log::Write("Task file " + path + " is behind the save; written again from it");
      WriteTaskFile(path, text);
    }
    CopyTaskData(read, taskData);
    return true;
  }
  if (!file || !TaskData::FromJson(*file, read)) {
    engine::Log::Write("Task file " + path + " is missing or unreadable; a new task is drawn");
    return false;
  }
  CopyTaskData(read, taskData);
  return true;
}

void Task::SaveTaskData(const TaskData& taskData) {
  // The record goes into the frame's transaction with the money and progress of the
  // frame, so a claim and its pay are stored together; the file is written once the
  // frame is stored, so it never says "claimed" while the pay could still be lost.
  const std::string text = taskData.ToJson();
  engine::Prefs::Global().SetString(taskData.name, text);
  const std::string& path = PathOf(taskData);
  engine::Prefs::AfterFrameCommit([path, text] { WriteTaskFile(path, text); }, path);
}

void Task::CopyTaskData(const TaskData& from, TaskData& to) {
  to.taskType = from.taskType;
  to.curCount = from.curCount;
  to.requestCount = from.requestCount;
  to.isAcquired = from.isAcquired;
}

void Task::Count(TaskData* data, int amount) {
  if (!data) return;
  if (data->curCount < data->requestCount) {
    // Added in 64 bits so a huge amount cannot wrap past the target.
    const long long next = static_cast<long long>(data->curCount) + amount;
    data->curCount = static_cast<std::int32_t>(std::min<long long>(next, data->requestCount));
  }
  SaveTaskData(*data);
  UpdateTaskRow();
}

void Task::MoneyEvent(int money) { Count(moneyData, money); }
void Task::VideoEvent() { Count(videoData, 1); }
void Task::CustomerEvent() { Count(customerData, 1); }
void Task::HappyEvent() { Count(happyData, 1); }
void Task::EventEvent() { Count(eventData, 1); }
void Task::CatchEvent() { Count(catchData, 1); }
void Task::MilkEvent(int bottles) {
  if (bottles > 0) Count(milkData, bottles);
}

void Task::SkipTask() {
  if (!selectTaskData) return;
  selectTaskData->curCount = selectTaskData->requestCount;
  SaveTaskData(*selectTaskData);
  UpdateTaskRow();
}

void Task::SingleReward() {
  if (!selectTaskData) return;
  selectTaskData->isAcquired = true;
  SaveTaskData(*selectTaskData);
  if (AssetManager* assets = AssetManager::Instance()) assets->MoneyFly(taskRewardCount);
  UpdateTaskRow();
  AudioManager::PlayRewardSound();
}

void Task::UpdateTaskRow() {
  std::stable_sort(taskDataList.begin(), taskDataList.end(), [](const TaskData* a, const TaskData* b) {
    if (a->isAcquired != b->isAcquired) return !a->isAcquired;
    return IsComplete(*a) && !IsComplete(*b);
  });
  SetShown(taskBtn, false);
  SetShown(tipImg, false);
  for (const TaskData* record : taskDataList) {
    if (record->isAcquired) continue;
    // The button stays while a finished task waits to be claimed: the attention mark
    // is its child, and the panel is the only way to the claim.
    SetShown(taskBtn, true);
    if (IsComplete(*record)) SetShown(tipImg, true);
  }
  bool anyRow = false;
  for (std::size_t i = 0; i < taskGrids.size() && i < taskDataList.size(); ++i) {
    TaskGrid* grid = taskGrids[i];
    if (!grid) continue;
    grid->taskData = taskDataList[i];
    grid->UpdateTaskGrid();
    anyRow = anyRow || grid->gameObject()->activeSelf();
  }
  // Only the open task panel closes: a count arriving while another panel is open (an ad
  // reward counts for the Video task) must not take the screen from that panel.
  if (!anyRow && MainManager::curUIPanel == UIPanel::Task) HideTaskPanel();
}

void Task::OnADLoaded() {
  for (TaskGrid* grid : taskGrids) {
    if (!grid) continue;
    if (grid->skipBtn)
      if (auto* b = grid->skipBtn->GetComponent<engine::Button>()) b->interactable = true;
    SetShown(grid->ADWaitImg, false);
  }
}

void Task::OnADLoading() {
  for (TaskGrid* grid : taskGrids) {
    if (!grid) continue;
    if (grid->skipBtn)
      if (auto* b = grid->skipBtn->GetComponent<engine::Button>()) b->interactable = false;
    SetShown(grid->ADWaitImg, true);
  }
}

void Task::TaskBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Main) return;
  AudioManager::PlayClickSound();
  MainManager::curUIPanel = UIPanel::Task;
  SetShown(panelBG, true);
  SetShown(taskPanel, true);
  CommonUnit::PauseGame();
  if (taskPanel) {
    engine::Transform* panel = &taskPanel->transform;
    if (taskBtn) panel->SetPosition(taskBtn->transform.Position());
    panel->SetLocalScale(engine::Vec3{});
    scene()->tweens.LocalMove(panel, engine::Vec3{}, 0.1f).SetUpdate(true);
    scene()->tweens.Scale(panel, Common::UIScale_S, 0.1f).SetUpdate(true);
  }
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
}

void Task::TaskCloseBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Task) return;
  HideTaskPanel();
}

void Task::HideTaskPanel() {
  MainManager::curUIPanel = UIPanel::Main;
  SetShown(panelBG, false);
  AudioManager::PlayClickSound();
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
  if (!taskPanel) {
    CommonUnit::ContinueGame();
    return;
  }
  engine::Transform* panel = &taskPanel->transform;
  engine::GameObject* panelObj = taskPanel;
  scene()->tweens.Scale(panel, 0.0f, 0.1f).SetUpdate(true).OnComplete([panelObj] {
    panelObj->SetActive(false);
    CommonUnit::ContinueGame();
  });
  if (taskBtn) {
    const engine::Vec3 target = panel->parent() ? panel->parent()->InverseTransformPoint(taskBtn->transform.Position())
                                                : taskBtn->transform.Position();
    scene()->tweens.LocalMove(panel, target, 0.1f).SetUpdate(true);
  }
}
