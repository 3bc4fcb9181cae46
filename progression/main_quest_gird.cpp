/*
 * Binds a panel row to a quest and keeps its progress current. Ini stores the quest number and its
 * requirement, UpdateQuest then recounts progress through MainQuests and swaps the two buttons,
 * and the button handlers pass the request back to MainQuests.
 */
#include "progression/main_quest_gird.h"

#include <string>

#include "core/audio_manager.h"
#include "progression/main_quests.h"
#include "ui/tip.h"

namespace {

// The quest line of the scene's quest panel (empty when the scene has none).
const std::vector<std::pair<QuestsType, std::int32_t>>& Line() {
  // Static, so the reference returned when there is no quest panel stays valid.
  static const std::vector<std::pair<QuestsType, std::int32_t>> kNone;
  const MainQuests* quests = MainQuests::InstanceIfExists();
  return quests ? quests->questLine : kNone;
}

bool Known(int quest) { return quest >= 0 && static_cast<std::size_t>(quest) < Line().size(); }

std::string TermOf(int quest) {
  const MainQuests* quests = MainQuests::InstanceIfExists();
  return quests ? quests->QuestTerm(quest) : "StrQuests" + std::to_string(quest);
}

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

void MainQuestGird::Ini(int quest) {
  // An unknown number leaves the row as it was, visibility included.
  if (!Known(quest)) return;
  isShow = true;
  gameObject()->SetActive(true);
  questsNum = quest;
  requestCount = Line()[static_cast<std::size_t>(quest)].second;
  if (questsSlider) questsSlider->maxValue = static_cast<float>(requestCount);
  if (rewardCountText) rewardCountText->text = std::to_string(MainQuests::Reward(quest));
  if (descriptionText) descriptionText->termKey = TermOf(quest);
}

void MainQuestGird::Hide() {
  isShow = false;
  gameObject()->SetActive(false);
}

void MainQuestGird::UpdateQuest() {
  if (!isShow || !Known(questsNum)) return;
  if (descriptionText) descriptionText->termKey = TermOf(questsNum);
  const MainQuests* quests = MainQuests::InstanceIfExists();
  processCount = quests ? quests->GetQuestsProcess(Line()[static_cast<std::size_t>(questsNum)].first) : 0;
  if (processText) processText->text = std::to_string(processCount) + "/" + std::to_string(requestCount);
  if (questsSlider) questsSlider->SetValue(static_cast<float>(processCount));
  // A surplus counts as complete: 3 built of 2 required shows "3/2" and the claim button.
  isComplete = processCount >= requestCount;
  SetShown(acquireBtn, isComplete);
  SetShown(goBtn, !isComplete);
}

void MainQuestGird::GoBtnOnclick() {
  AudioManager::PlayClickSound();
  // Quests are handled in order, so rows 1 and 2 answer with a warning and a tip.
  if (num != 0) {
    AudioManager::PlayWarmingSound();
    Tip::ShowQuestsTip();
    return;
  }
  // The progress count doubles as the index of the next target: with 1 of 2 built, Go receives 1
  // and looks at the second object.
  if (MainQuests* quests = MainQuests::InstanceIfExists())
    quests->Go(Line()[static_cast<std::size_t>(questsNum)].first, processCount);
}

void MainQuestGird::AcquireBtnOnclick() {
  AudioManager::PlayClickSound();
  if (num != 0) {
    AudioManager::PlayWarmingSound();
    Tip::ShowQuestsTip();
    return;
  }
  // GetReward refills the rows before it returns, so this row may hold another quest afterwards.
  if (MainQuests* quests = MainQuests::InstanceIfExists()) quests->GetReward(questsNum);
}
