/*
 * Shows one task record as a row and passes its button clicks on to Task. UpdateTaskGrid hides the
 * row when it has no record or the reward is claimed; otherwise it offers claim or skip, depending
 * on whether the target is reached.
 */
#include "progression/task_grid.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/audio_manager.h"
#include "progression/task.h"

void TaskGrid::UpdateTaskGrid() {
  if (!taskData || taskData->isAcquired) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  const bool complete = taskData->curCount >= taskData->requestCount;
  if (skipBtn) skipBtn->SetActive(!complete);
  if (acquireBtn) acquireBtn->SetActive(complete);
  if (rewardCountText) rewardCountText->text = "x" + std::to_string(Task::taskRewardCount);
  if (taskContentText) taskContentText->termKey = Task::TermKeyOf(taskData->taskType);
  if (taskSlider) {
    taskSlider->maxValue = static_cast<float>(taskData->requestCount);
    taskSlider->SetValue(static_cast<float>(taskData->curCount));
  }
  if (taskProcessText)
    taskProcessText->text = std::to_string(taskData->curCount) + " / " + std::to_string(taskData->requestCount);
}

void TaskGrid::AcquireBtnOnclick() {
  if (Task* task = Task::instance) {
    task->selectTaskData = taskData;
    task->SingleReward();
  }
  AudioManager::PlayClickSound();
}

void TaskGrid::SkipBtnOnclick() {
  // Remembered before the ad is requested, because Task::SkipTask completes whichever record is
  // selected when it runs.
  if (Task* task = Task::instance) task->selectTaskData = taskData;
  AudioManager::PlayClickSound();
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardADType::SkipTask);
}
