// TaskGrid: one row of the daily task panel — the task's text, progress bar, and
// its claim and skip buttons. Refreshed by Task::UpdateTaskRow.
#pragma once

#include "core/scene_data.h"
#include "engine/object.h"
#include "engine/ui.h"

class TaskGrid : public engine::Component {
 public:
  TaskData* taskData = nullptr;  // the record shown; assigned on every refresh
  engine::Text* taskContentText = nullptr;
  engine::Text* taskProcessText = nullptr;
  engine::Text* rewardCountText = nullptr;
  engine::Slider* taskSlider = nullptr;
  engine::GameObject* skipBtn = nullptr;  // carries a Button
  engine::GameObject* ADWaitImg = nullptr;
  engine::GameObject* acquireBtn = nullptr;

  void UpdateTaskGrid();
  void AcquireBtnOnclick();
  void SkipBtnOnclick();
};
