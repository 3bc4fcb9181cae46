// MainQuestGird: one row of the quest panel — a quest's description, live progress,
// reward, and its go and claim buttons (only row 0 acts). Filled by MainQuests.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/ui.h"

class MainQuestGird : public engine::Component {
 public:
  int num = 0;        // the row's place in the panel: 0, 1 or 2
  int questsNum = 0;  // the quest shown
  std::int32_t processCount = 0;
  engine::Text* descriptionText = nullptr;  // bound to "StrQuests" + quest number
  engine::Text* processText = nullptr;      // "progress/required"
  engine::Text* rewardCountText = nullptr;
  engine::Slider* questsSlider = nullptr;
  engine::GameObject* acquireBtn = nullptr;  // shown when complete
  engine::GameObject* goBtn = nullptr;       // shown when not complete
  std::int32_t requestCount = 0;
  bool isComplete = false;
  bool isShow = false;

  void Ini(int num);
  void Hide();
  void UpdateQuest();
  void GoBtnOnclick();
  void AcquireBtnOnclick();
};
