// Task: the daily task panel. Three tasks of three different kinds are drawn on the
// first start of each day, counted through the hooks below (checkout, customers,
// player, random events, ads), claimed for 40 money or completed by a rewarded ad.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/scene_data.h"
#include "engine/object.h"

class TaskGrid;

class Task : public engine::Component {
 public:
  static inline Task* instance = nullptr;  // the live task panel; set when it wakes

  engine::GameObject* panelBG = nullptr;
  engine::GameObject* taskPanel = nullptr;
  engine::GameObject* taskBtn = nullptr;
  engine::GameObject* tipImg = nullptr;
  static constexpr std::int32_t taskRewardCount = 40;
  std::vector<TaskType> taskTypeList;   // kinds still free during a draw
  std::vector<TaskGrid*> taskGrids;     // the three rows
  std::vector<TaskData*> taskDataList;  // the three records, in display order after a refresh
  std::string taskDataPath0, taskDataPath1, taskDataPath2;
  TaskData* moneyData = nullptr;
  TaskData* videoData = nullptr;
  TaskData* customerData = nullptr;
  TaskData* happyData = nullptr;
  TaskData* eventData = nullptr;
  TaskData* catchData = nullptr;
  TaskData* milkData = nullptr;        // bottles of milk sold; drawn only where milk is sold
  TaskData* selectTaskData = nullptr;  // the row whose claim or skip button was pressed last

  // The fixed target and the description term of each kind.
  static std::int32_t RequestCountOf(TaskType type);
  static const char* TermKeyOf(TaskType type);
  // The kinds a draw in this shop picks from, in enum order: the six of every shop,
  // and Milk where the shop has a milk rack.
  static std::vector<TaskType> DrawableKinds();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Counting hooks; a kind not drawn today is ignored.
  void MoneyEvent(int money);
  void VideoEvent();
  void CustomerEvent();
  void HappyEvent();
  void EventEvent();
  void CatchEvent();
  void MilkEvent(int bottles);  // bottles of milk in a sale paid at a checkout counter

  void SkipTask();      // reward of the rewarded ad SkipTask
  void SingleReward();  // claims selectTaskData
  void OnADLoaded();
  void OnADLoading();
  void TaskBtnOnclick();
  void TaskCloseBtnOnclick();

  void InitializeData();
  void CreateTask(TaskData& taskData);
  void TaskClassify(TaskData& taskData);
  // Reads the record from the save, where it is stored with the frame that changed it,
  // and writes its file again when the file is behind; from the file alone for a save
  // of an earlier version. False (and the record untouched) when neither reads.
  bool ReadTaskData(TaskData& taskData);
  // Stores the record in the frame's transaction and writes its file after the commit.
  void SaveTaskData(const TaskData& taskData);
  static void CopyTaskData(const TaskData& from, TaskData& to);
  void UpdateTaskRow();
  void HideTaskPanel();
  // The tasks in use were drawn today.
  bool isCreateToday() const;
  // The file of a record, chosen by its name.
  const std::string& PathOf(const TaskData& taskData) const;

 private:
  void Count(TaskData* data, int amount);
  std::array<TaskData, 3> records_;  // named TaskData0..2; taskDataList points into it
};
