// MainQuests: the fixed line of 23 building quests — the quest panel, live progress
// counted from the scene's areas and staff, rewards claimed in order, and the quest
// camera. Areas and staff hires call UpdateMainQuestsGridIfExists() after a change.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "engine/math.h"
#include "engine/object.h"

class MainQuestGird;

// What a quest counts.
enum class QuestsType : std::int32_t {
  ChecketoutCounter = 0,
  SunflowerRack = 1,
  SunflowerField = 2,
  HoneyRack = 3,
  BeeField = 4,
  Employee = 5,
  SunflowerOilRack = 6,
  SunflowerOilMachine = 7,
  Cashier = 8,
  CornRack = 9,
  CornField = 10,
  CornFlourRack = 11,
  CornFlourMachine = 12,
  WoolRack = 13,
  SheepField = 14,
  BreadRack = 15,
  BreadMachine = 16,
  // The dairy of the second shop.
  CowField = 17,
  MilkRack = 18,
};

class MainQuests : public Singleton<MainQuests> {
 public:
  engine::GameObject* panelBG = nullptr;
  engine::GameObject* questsPanel = nullptr;  // shown by scaling up from 0
  engine::GameObject* questsBtn = nullptr;    // the heads-up button that opens the panel
  engine::GameObject* tipImg = nullptr;       // attention mark: row 0 is complete and unclaimed
  // Every object of each kind, in the order the player is expected to build or hire them.
  // Staff arrays hold objects with a Character, the others objects with an Area.
  std::vector<engine::GameObject*> checkoutCounters, sunflowerRacks, sunflowerFields, honeyRacks, beeFields, employees,
      sunflowerOilRacks, sunflowerOilMachines, cashiers, cornRacks, cornFields, cornFlourRacks, cornFlourMachines,
      woolRacks, SheepFields, breadRacks, breadMachines, cowFields, milkRacks;
  engine::GameObject* questsCVC = nullptr;
  std::vector<MainQuestGird*> mainQuestGirdList;  // the panel's three rows
  // The quest table: (what it counts, required count); the position is the quest number.
  static const std::vector<std::pair<QuestsType, std::int32_t>> questsContentList;
  // This shop's quest line: the first shop's table above unless the scene names its
  // own, with the term key of each quest's text ("StrQuests" + number when empty).
  std::vector<std::pair<QuestsType, std::int32_t>> questLine = questsContentList;
  std::vector<std::string> questTerms;
  std::string QuestTerm(int quest) const;
  std::vector<bool> questAcquireStateList;  // claimed flags, one per quest; the only saved state

  static constexpr int kRowCount = 3;
  static constexpr float kCameraShot = 1.0f;
  // Where the Go shot's camera stands from its target: the scene builder sets it from
  // the same side as the game camera and a little farther, so the target is seen with
  // what stands round it, as a player will find it.
  engine::Vec3 cameraOffset{6.5f, 19.5f, -11.3f};

  void Awake() override;
  void Start() override;

  void UpdateMainQuestsGrid();
  void QuestsBtnOnclick();
  void CloseBtnOnclick();
  std::int32_t GetQuestsProcess(QuestsType type) const;
  const std::vector<engine::GameObject*>& GetQuestsObj(QuestsType type) const;
  void Go(QuestsType questsType, int num);
  void GetReward(int num);
  void UpdateMainQuest();
  void HideMainQuestPanel();
  void ShowQuestsCVC(const engine::Vec3& pos);
  void IniData();
  void SaveMainQuestData() const;

  // Refreshes the quest panel of the scene, if it has one (never creates it).
  static void UpdateMainQuestsGridIfExists();
  // The money paid for quest `num`: (num / 10) * 10 + 5.
  static std::int32_t Reward(int num);
  // The scene-store key of the claimed flags: scene id + "MainQuests".
  static std::string SaveKey();
  // The claimed flags of a stored list, keeping every flag that can still be read: an
  // entry that is no flag reads as unclaimed, and a list cut short or spoiled is read
  // up to where it stops. `mended` when the text was not a clean list of flags.
  struct ClaimedList {
    std::vector<bool> flags;
    bool mended = false;
  };
  static ClaimedList ReadClaimedList(const std::string& text);
};
