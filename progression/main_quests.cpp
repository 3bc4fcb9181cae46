/*
 * Keeps a list of claimed flags, one per quest, and derives the panel from it. Start loads the
 * flags, then UpdateMainQuest hands the first unclaimed quests to the rows and refreshes them;
 * claiming sets a flag, pays, saves and runs the same assignment again. Progress is not stored but
 * recounted from the scene's objects on each refresh. The panel pauses the game while open, and
 * the Go shot closes it before moving the camera.
 */
#include "progression/main_quests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "areas/area.h"
#include "characters/character.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "core/scene_data.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "progression/main_quest_gird.h"

namespace {

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

// Requirements are totals, not additions: the sunflower field quests ask for 2, 4 and 6, so six
// fields satisfy all three. Saved flags and rewards go by position, so inserting or moving an
// entry would shift existing claims onto other quests.
const std::vector<std::pair<QuestsType, std::int32_t>> MainQuests::questsContentList = {
    {QuestsType::ChecketoutCounter, 1}, {QuestsType::SunflowerRack, 1},
    {QuestsType::SunflowerField, 2},    {QuestsType::HoneyRack, 1},
    {QuestsType::BeeField, 1},          {QuestsType::Employee, 1},
    {QuestsType::SunflowerOilRack, 1},  {QuestsType::SunflowerOilMachine, 1},
    {QuestsType::SunflowerField, 4},    {QuestsType::Cashier, 1},
    {QuestsType::CornRack, 1},          {QuestsType::CornField, 2},
    {QuestsType::CornFlourRack, 1},     {QuestsType::CornFlourMachine, 1},
    {QuestsType::Employee, 2},          {QuestsType::SunflowerField, 6},
    {QuestsType::WoolRack, 1},          {QuestsType::SheepField, 1},
    {QuestsType::ChecketoutCounter, 2}, {QuestsType::CornField, 4},
    {QuestsType::Cashier, 2},           {QuestsType::BreadRack, 1},
    {QuestsType::BreadMachine, 1},
};

// Integer division makes steps of ten: quests 0 to 9 pay 5, 10 to 19 pay 15, and 20 to 22 pay 25.
std::int32_t MainQuests::Reward(int num) { return (num / 10) * 10 + 5; }

MainQuests::ClaimedList MainQuests::ReadClaimedList(const std::string& text) {
  ClaimedList out;
  // With exceptions turned off, broken text gives a discarded value, which is not an array and so
  // falls through to the hand-written reading below.
  const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
  if (stored.is_array()) {
    for (const auto& flag : stored) {
      // The type is tested first because get<bool> throws on anything else. An entry such as 1
      // still takes its place as unclaimed, so later flags keep their positions.
      out.flags.push_back(flag.is_boolean() && flag.get<bool>());
      out.mended = out.mended || !flag.is_boolean();
    }
    return out;
  }
  // Not a list any more (cut short, or words spoiled): the flags still standing between
  // the commas are read in order, anything else is unclaimed.
  out.mended = true;
  const std::size_t open = text.find('[');
  if (open == std::string::npos) return out;
  std::size_t at = open + 1;
  // For the cut text "[true,false,tr" the items are "true", "false" and "tr", giving claimed,
  // unclaimed, unclaimed.
  while (at < text.size()) {
    std::size_t end = text.find_first_of(",]", at);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(at, end - at);
    const auto first = item.find_first_not_of(" \t\r\n");
    const auto last = item.find_last_not_of(" \t\r\n");
    item = first == std::string::npos ? "" : item.substr(first, last - first + 1);
    // An empty item counts when a comma follows it, to keep the later flags in place:
    // "[true,,true" gives true, false, true. Nothing is added for the gap after a final comma or
    // for "[]".
    if (!item.empty() || (end < text.size() && text[end] == ',')) out.flags.push_back(item == "true");
    if (end >= text.size() || text[end] == ']') break;
    at = end + 1;
  }
  return out;
}

std::string MainQuests::QuestTerm(int quest) const {
  const auto i = static_cast<std::size_t>(quest);
  // A negative number becomes a huge unsigned one, fails the size test and gets the default term.
  if (i < questTerms.size() && !questTerms[i].empty()) return questTerms[i];
  return "StrQuests" + std::to_string(quest);
}

std::string MainQuests::SaveKey() { return SceneData::GetSceneID() + "MainQuests"; }

void MainQuests::UpdateMainQuestsGridIfExists() {
  if (MainQuests* quests = MainQuests::InstanceIfExists()) quests->UpdateMainQuestsGrid();
}

void MainQuests::Awake() {
  // Cache the instance now: the object hides itself once every quest is claimed.
  (void)Singleton<MainQuests>::InstanceIfExists();
  Area::onAnyBuilt = [] { MainQuests::UpdateMainQuestsGridIfExists(); };
}

void MainQuests::Start() {
  // The flags must be loaded first, as the row assignment reads them.
  IniData();
  UpdateMainQuest();
}

void MainQuests::IniData() {
  const std::size_t count = questLine.size();
  // Sized to this shop's quest line and cleared before reading, so with no saved list every quest
  // starts unclaimed.
  questAcquireStateList.assign(count, false);
  const std::string key = SaveKey();
  if (!SceneData::HashKey(key)) return;

  const std::string text = SceneData::GetString(key);
  const ClaimedList read = ReadClaimedList(text);
  // A list of another length keeps the claims it has; the rest reads as unclaimed.
  for (std::size_t i = 0; i < count && i < read.flags.size(); ++i) questAcquireStateList[i] = read.flags[i];
  // Loading writes nothing back; the stored text is replaced at the next save.
  if (read.mended)
    engine::Log::Write("MainQuests: damaged claimed list under " + SceneData::FullKey(key) + " (" + text.substr(0, 80) +
                       "); kept the " + std::to_string(std::count(read.flags.begin(), read.flags.end(), true)) +
                       " claims it still shows, the rest read as unclaimed");
}

void MainQuests::SaveMainQuestData() const {
  nlohmann::json list = nlohmann::json::array();
  for (const bool claimed : questAcquireStateList) list.push_back(claimed);
  SceneData::SetString(SaveKey(), list.dump());
}

void MainQuests::UpdateMainQuest() {
  // Both start hidden and are shown again as soon as one unclaimed quest turns up.
  SetShown(questsBtn, false);
  gameObject()->SetActive(false);

  std::size_t assigned = 0;
  // Picks the first three unclaimed quests in order: with quests 0 and 2 claimed, the rows get 1,
  // 3 and 4.
  for (std::size_t quest = 0; quest < questAcquireStateList.size() && assigned < kRowCount; ++quest) {
    if (questAcquireStateList[quest]) continue;
    if (assigned < mainQuestGirdList.size() && mainQuestGirdList[assigned])
      mainQuestGirdList[assigned]->Ini(static_cast<int>(quest));
    ++assigned;
    SetShown(questsBtn, true);
    gameObject()->SetActive(true);
  }

  // Everything is claimed, so the button and this object stay hidden and the panel is closed.
  if (assigned == 0) {
    HideMainQuestPanel();
    return;
  }
  // Near the end of the line there are fewer quests than rows: with two left, the third row is
  // hidden.
  for (std::size_t row = assigned; row < mainQuestGirdList.size(); ++row)
    if (mainQuestGirdList[row]) mainQuestGirdList[row]->Hide();
  // Has to follow Ini and Hide, because UpdateQuest skips rows that are not marked as shown.
  UpdateMainQuestsGrid();
}

void MainQuests::UpdateMainQuestsGrid() {
  SetShown(tipImg, false);
  for (MainQuestGird* row : mainQuestGirdList)
    if (row) row->UpdateQuest();
  // Row 0 alone decides the mark, as the other rows can't be claimed yet even when complete.
  if (!mainQuestGirdList.empty() && mainQuestGirdList[0] && mainQuestGirdList[0]->isComplete) SetShown(tipImg, true);
}

const std::vector<engine::GameObject*>& MainQuests::GetQuestsObj(QuestsType type) const {
  switch (type) {
    case QuestsType::ChecketoutCounter:
      return checkoutCounters;
    case QuestsType::SunflowerRack:
      return sunflowerRacks;
    case QuestsType::SunflowerField:
      return sunflowerFields;
    case QuestsType::HoneyRack:
      return honeyRacks;
    case QuestsType::BeeField:
      return beeFields;
    case QuestsType::Employee:
      return employees;
    case QuestsType::SunflowerOilRack:
      return sunflowerOilRacks;
    case QuestsType::SunflowerOilMachine:
      return sunflowerOilMachines;
    case QuestsType::Cashier:
      return cashiers;
    case QuestsType::CornRack:
      return cornRacks;
    case QuestsType::CornField:
      return cornFields;
    case QuestsType::CornFlourRack:
      return cornFlourRacks;
    case QuestsType::CornFlourMachine:
      return cornFlourMachines;
    case QuestsType::WoolRack:
      return woolRacks;
    case QuestsType::SheepField:
      return SheepFields;
    case QuestsType::BreadRack:
      return breadRacks;
    case QuestsType::BreadMachine:
      return breadMachines;
    case QuestsType::CowField:
      return cowFields;
    case QuestsType::MilkRack:
      return milkRacks;
  }
  // Reached only by a value outside the enum, since each named kind returns above.
  return sunflowerFields;
}

std::int32_t MainQuests::GetQuestsProcess(QuestsType type) const {
  const std::vector<engine::GameObject*>& objects = GetQuestsObj(type);
  if (objects.empty() || !objects.front()) return 0;
  std::int32_t count = 0;
  // The first object decides how the whole list is counted: as areas in the Build state, or else
  // as characters above level 0. Later entries that are null or lack that component add nothing,
  // but a null first entry makes the result 0.
  if (objects.front()->GetComponent<Area>()) {
    for (const engine::GameObject* obj : objects)
      if (const Area* area = obj ? obj->GetComponent<Area>() : nullptr)
        count += area->areaData.areaState == AreaState::Build;
    return count;
  }
  for (const engine::GameObject* obj : objects)
    if (const Character* character = obj ? obj->GetComponent<Character>() : nullptr)
      count += character->characterLevel > 0;
  return count;
}

// num is the progress so far, used as a zero-based index: with 2 fields built, index 2 is the
// third field. This points at the next one to build as long as the player follows the list's
// order.
void MainQuests::Go(QuestsType questsType, int num) {
  const std::vector<engine::GameObject*>& objects = GetQuestsObj(questsType);
  // The index comes from the live count; a scene with fewer objects than a quest asks for has no target.
  if (num < 0 || static_cast<std::size_t>(num) >= objects.size() || !objects[static_cast<std::size_t>(num)]) return;
  const engine::GameObject* target = objects[static_cast<std::size_t>(num)];
  // Closing the panel brings the side bars back, so it must come before ShowQuestsCVC, which hides
  // them for the shot.
  HideMainQuestPanel();
  const engine::Transform* point = nullptr;
  if (const Area* area = target->GetComponent<Area>())
    point = area->questsPoint();
  else if (const Character* character = target->GetComponent<Character>())
    point = character->questsPoint();
  ShowQuestsCVC(point ? point->Position() : target->transform.Position());
}

void MainQuests::ShowQuestsCVC(const engine::Vec3& pos) {
  if (questsCVC) {
    questsCVC->transform.SetPosition(pos + cameraOffset);
    questsCVC->SetActive(true);
  }
  MainManager* main = MainManager::Instance();
  if (main) {
    main->StartCVC();
    main->HideLeftRightBar();
  }
  // Ends what was begun above: StopCVC pairs with StartCVC and the bars return. The manager is
  // looked up again, not held across the wait.
  CommonUnit::Delay(this, kCameraShot, [this] {
    SetShown(questsCVC, false);
    if (MainManager* m = MainManager::Instance()) {
      m->StopCVC();
      m->ShowLeftRightBar();
    }
  });
}

void MainQuests::GetReward(int num) {
  if (num < 0 || static_cast<std::size_t>(num) >= questAcquireStateList.size()) return;
  AudioManager::PlayRewardSound();
  // The flag is set before saving and refilling, as both read it. Claiming quest 0 while the rows
  // show 0, 1 and 2 moves them on to 1, 2 and 3.
  questAcquireStateList[static_cast<std::size_t>(num)] = true;
  if (AssetManager* wallet = AssetManager::Instance()) wallet->MoneyFly(Reward(num));
  SaveMainQuestData();
  UpdateMainQuest();
}

void MainQuests::QuestsBtnOnclick() {
  // Opens from the main screen alone, so it can't cover another panel or pause the game a second
  // time.
  if (MainManager::curUIPanel != UIPanel::Main) return;
  AudioManager::PlayClickSound();
  MainManager::curUIPanel = UIPanel::MainQuests;
  SetShown(panelBG, true);
  CommonUnit::PauseGame();
  if (questsPanel) {
    // Starting from zero makes the panel grow on each opening, whatever scale it was left at.
    questsPanel->transform.SetLocalScale({0, 0, 0});
    scene()->tweens.Scale(&questsPanel->transform, Common::UIScale_S, CommonUnit::UIAniDur).SetUpdate(true);
  }
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
}

void MainQuests::CloseBtnOnclick() {
  // Closing sets the state to Main at once, so further clicks during the shrink are ignored.
  if (MainManager::curUIPanel != UIPanel::MainQuests) return;
  AudioManager::PlayClickSound();
  HideMainQuestPanel();
}

void MainQuests::HideMainQuestPanel() {
  MainManager::curUIPanel = UIPanel::Main;
  // The game resumes when the shrink ends. Without a panel, a delay of the same length takes its
  // place, so the game is never left paused.
  if (questsPanel)
    scene()->tweens.Scale(&questsPanel->transform, 0.0f, CommonUnit::UIAniDur).SetUpdate(true).OnComplete([] {
      CommonUnit::ContinueGame();
    });
  else
    CommonUnit::Delay(
        this, CommonUnit::UIAniDur, [] { CommonUnit::ContinueGame(); }, true);
  SetShown(panelBG, false);
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
}
