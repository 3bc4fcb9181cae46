// The main quest line: which quests the rows show, live progress from areas and
// staff, claiming in order, the saved claimed list, the panel and the quest camera.
#include "progression/main_quests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/area.h"
#include "characters/character.h"
#include "core/asset_manager.h"
#include "core/main_manager.h"
#include "core/scene_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "progression/main_quest_gird.h"
#include "staff/employee.h"
#include "support/game_scene.h"

namespace {

// A built-or-not area with no record of its own.
class QuestArea : public Area {
 public:
  // Doing nothing here leaves areaNum and areaData as Build fills them in, since nothing else in
  // this class loads or changes them.
  void Wake() override {}
};

// The list is written without spaces, because tests compare it character for character with the
// saved string. Claimed(2) gives "[true,true,false,...]" with 23 entries, and a count of 23 gives
// all true.
std::string Claimed(int count) {
  std::string out = "[";
  for (int i = 0; i < 23; ++i) out += std::string(i ? "," : "") + (i < count ? "true" : "false");
  return out + "]";
}

// A test that needs earlier claims must call Save before Build, because the frame at the end of
// Build starts the quest line and that is when the stored list is read.
class MainQuestsTest : public ::testing::Test {
 protected:
  // Build is left to each test, so that it can first write a saved list or choose how many fields
  // are built.
  MainQuestsTest() { Core(); }
  // Kept apart from the constructor because a relaunched scene needs the same managers set up
  // again before the quest line is built.
  void Core() {
    game.Registry();
    game.Audio();
    game.Main();
    game.Assets();
  }
  // A new scene on the same saved store, with the quest line built again.
  void Relaunch(int fields = 6, int built = 0) {
    // The order matters: the scene is replaced first, then the managers are added, then the quest
    // line. Build points `quests` at the new component, so a row or object pointer taken before
    // this call must not be used afterwards.
    game.Relaunch();
    Core();
    Build(fields, built);
  }

  // The quest line with three rows, and `fields` sunflower fields of which `built` are built.
  MainQuests* Build(int fields = 6, int built = 0) {
    // The references are wired between BeginBuild and EndBuild, so the quest line has its rows and
    // fields before its first frame. The other scene arrays, employees among them, stay empty
    // unless a test fills them.
    game->BeginBuild();
    engine::GameObject* root = game.UIObject("MainQuests");
    quests = root->AddComponent<MainQuests>();
    quests->panelBG = game.UIObject("PanelBG");
    quests->panelBG->SetActive(false);
    quests->questsPanel = game.UIObject("QuestsPanel");
    // The panel starts at scale zero, so the opening test can see it grow to its full size.
    quests->questsPanel->transform.SetLocalScale({0, 0, 0});
    quests->questsBtn = game.UIObject("QuestsBtn");
    quests->tipImg = game.UIObject("TipImg", &quests->questsBtn->transform);
    quests->questsCVC = game->CreateObject("QuestsCVC");
    quests->questsCVC->SetActive(false);
    for (int i = 0; i < MainQuests::kRowCount; ++i) {
      engine::GameObject* obj = game.UIObject("Row" + std::to_string(i), &quests->questsPanel->transform);
      auto* row = obj->AddComponent<MainQuestGird>();
      // The number matches the position in mainQuestGirdList, so Row(i) returns the row whose num
      // is i. It is separate from questsNum, the quest that the row shows at the moment.
      row->num = i;
      row->descriptionText = game.TextObject("Description", &obj->transform);
      row->processText = game.TextObject("Process", &obj->transform);
      row->rewardCountText = game.TextObject("Reward", &obj->transform);
      row->questsSlider = game.UIObject("Slider", &obj->transform)->AddComponent<engine::Slider>();
      row->acquireBtn = game.UIObject("AcquireBtn", &obj->transform);
      row->goBtn = game.UIObject("GoBtn", &obj->transform);
      quests->mainQuestGirdList.push_back(row);
    }
    for (int i = 0; i < fields; ++i) {
      engine::GameObject* obj = game->CreateObject("SunflowerField" + std::to_string(i));
      // Fields stand 10 units apart along x with y and z at zero. Field 1 is therefore at x = 10,
      // the number the camera test counts on.
      obj->transform.SetLocalPosition({10.0f * static_cast<float>(i), 0, 0});
      auto* area = obj->AddComponent<QuestArea>();
      area->areaNum = i;
      // The built fields come first: Build(6, 2) makes fields 0 and 1 built and hides 2 to 5. The
      // next field to build then has the same index as the number already built.
      area->areaData.areaState = i < built ? AreaState::Build : AreaState::Hide;
      quests->sunflowerFields.push_back(obj);
    }
    game->EndBuild();
    game.Frame();  // starts the quest line
    // Taken after the first frame, so Gained measures only what is paid after the quest line has
    // started. A relaunch takes a new baseline.
    startMoney = AssetManager::Instance()->moneyCount;
    return quests;
  }

  // The index is a row position and not a quest number. With eight quests claimed, Row(0) shows
  // quest 8.
  MainQuestGird* Row(int i) { return quests->mainQuestGirdList[static_cast<std::size_t>(i)]; }
  // Gives the quest numbers in row order. A row counts only if its isShow flag is set and its
  // object is active, so a row where the two disagree is left out and the comparison fails.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (MainQuestGird* row : quests->mainQuestGirdList)
      if (row->isShow && row->gameObject()->activeSelf()) out.push_back(row->questsNum);
    return out;
  }
  // Collects the text of each tip still alive in the whole scene. Destroyed objects can still be
  // in the object list, so they are skipped.
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    for (const auto& o : game->objects())
      if (!o->isDestroyed() && o->name == "Tip")
        if (auto* text = o->GetComponent<engine::Text>()) out.push_back(text->DisplayText());
    return out;
  }
  // Money gained since the quest line was built.
  int Gained() const { return AssetManager::Instance()->moneyCount - startMoney; }
  // The key is the one the quest line reads at its start, so calling this after Build has no
  // effect on the rows until a relaunch.
  static void Save(const std::string& list) { SceneData::SetString("Scene1MainQuests", list); }

  test::GameScene game;
  MainQuests* quests = nullptr;
  int startMoney = 0;
};

// A quest is known by its index, in the saved list as well as in the text keys, so moving an entry
// would shift the claims of existing saves. A type can return with a higher target: SunflowerField
// asks for 2, 4 and 6 at quests 2, 8 and 15.
TEST(MainQuestTable, TwentyThreeQuestsWithTheirRewards) {
  using Q = QuestsType;
  const struct {
    QuestsType type;
    int required;
    int reward;
  } table[] = {
      {Q::ChecketoutCounter, 1, 5},  {Q::SunflowerRack, 1, 5},
      {Q::SunflowerField, 2, 5},     {Q::HoneyRack, 1, 5},
      {Q::BeeField, 1, 5},           {Q::Employee, 1, 5},
      {Q::SunflowerOilRack, 1, 5},   {Q::SunflowerOilMachine, 1, 5},
      {Q::SunflowerField, 4, 5},     {Q::Cashier, 1, 5},
      {Q::CornRack, 1, 15},          {Q::CornField, 2, 15},
      {Q::CornFlourRack, 1, 15},     {Q::CornFlourMachine, 1, 15},
      {Q::Employee, 2, 15},          {Q::SunflowerField, 6, 15},
      {Q::WoolRack, 1, 15},          {Q::SheepField, 1, 15},
      {Q::ChecketoutCounter, 2, 15}, {Q::CornField, 4, 15},
      {Q::Cashier, 2, 25},           {Q::BreadRack, 1, 25},
      {Q::BreadMachine, 1, 25},
  };
  // Checked with ASSERT because the loop below indexes both lists by the same number.
  ASSERT_EQ(MainQuests::questsContentList.size(), std::size(table));
  for (std::size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(MainQuests::questsContentList[i], std::make_pair(table[i].type, table[i].required)) << "quest " << i;
    // The reward goes up in steps: quests 0 to 9 pay 5, quests 10 to 19 pay 15 and quests 20 to 22
    // pay 25.
    EXPECT_EQ(MainQuests::Reward(static_cast<int>(i)), table[i].reward) << "quest " << i;
  }
}

TEST_F(MainQuestsTest, FreshSaveShowsTheFirstThreeQuests) {
  Build();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(quests->questsBtn->activeSelf());
  // The text key ends in the quest number, which equals the row number only while nothing has been
  // claimed.
  EXPECT_EQ(Row(2)->descriptionText->termKey, "StrQuests2");
  EXPECT_EQ(Row(2)->processText->text, "0/2");
  EXPECT_EQ(Row(0)->rewardCountText->text, "5");
  // Starting without a saved list does not write one; the claim is what saves.
  EXPECT_FALSE(SceneData::HashKey("Scene1MainQuests"));
}

TEST_F(MainQuestsTest, ClaimingQuest0PaysMovesTheQuestsUpAndSaves) {
  Build();
  Row(0)->AcquireBtnOnclick();
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Gained(), 5);
  EXPECT_EQ(game.Played("reward"), 1);
  EXPECT_EQ(SceneData::GetString("Scene1MainQuests"), Claimed(1));
  // The same list is read from the underlying store too, where the key carries the scene name as a
  // prefix.
  EXPECT_EQ(engine::Prefs::Global().GetString("Scene1/Scene1MainQuests", ""), Claimed(1));
}

// With 22 claims only quest 22 is left, so rows 1 and 2 have nothing to show.
TEST_F(MainQuestsTest, TheLastQuestHidesTheOtherRowsAndItsClaimHidesTheButtonForGood) {
  Save(Claimed(22));
  Build();
  EXPECT_EQ(Shown(), std::vector<int>{22});
  EXPECT_FALSE(Row(1)->gameObject()->activeSelf());
  EXPECT_FALSE(Row(2)->gameObject()->activeSelf());

  MainManager::curUIPanel = UIPanel::Main;
  // The panel is opened first, so that the last claim has to close it and let time run again.
  quests->QuestsBtnOnclick();
  Row(0)->AcquireBtnOnclick();
  EXPECT_EQ(Gained(), 25);
  EXPECT_FALSE(quests->questsBtn->activeSelf());
  EXPECT_FALSE(quests->gameObject()->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  game.Step(0.15f);
  EXPECT_EQ(game->time.timeScale, 1.0f);

  // All 23 flags are now saved as true, so the quest line has to hide itself at the start, without
  // a claim to trigger it.
  Relaunch();
  EXPECT_FALSE(quests->questsBtn->activeSelf());
  EXPECT_FALSE(quests->gameObject()->activeSelf());
}

TEST_F(MainQuestsTest, Rows1And2OnlyWarn) {
  Build(6, 2);  // quest 2 (two sunflower fields) is complete in row 2
  // Row 2 must be complete here; otherwise a refused claim could be put down to missing progress
  // instead of the row's position.
  ASSERT_TRUE(Row(2)->isComplete);
  for (int row : {1, 2}) {
    Row(row)->GoBtnOnclick();
    Row(row)->AcquireBtnOnclick();
  }
  // Two rows with two buttons each make four presses, and each press gives one sound and one tip.
  EXPECT_EQ(game.Played("warning"), 4);
  EXPECT_EQ(Tips(), std::vector<std::string>(4, "StrTipQuests"));
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Gained(), 0);
  EXPECT_FALSE(quests->questsCVC->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

// Progress is read from the scene as it stands, not counted from the moment a quest appears. Five
// built fields against a target of four show as 5/4.
TEST_F(MainQuestsTest, ProgressCountsObjectsBuiltBeforeTheQuestIsReached) {
  Save(Claimed(8));
  Build(6, 5);
  EXPECT_EQ(Row(0)->questsNum, 8);
  EXPECT_EQ(Row(0)->processText->text, "5/4");  // not capped
  EXPECT_TRUE(Row(0)->isComplete);
  EXPECT_TRUE(Row(0)->acquireBtn->activeSelf());
  EXPECT_FALSE(Row(0)->goBtn->activeSelf());
  // The slider's range ends at the target of 4, even though the count has gone past it.
  EXPECT_FLOAT_EQ(Row(0)->questsSlider->maxValue, 4);
  EXPECT_TRUE(quests->tipImg->activeSelf());
}

TEST_F(MainQuestsTest, AttentionMarkFollowsRow0Only) {
  // Two fields complete quest 2 in row 2, while quest 0 in row 0 has no checkout counter yet. Only
  // row 0 can be claimed, so the mark stays off.
  Build(6, 2);
  EXPECT_TRUE(Row(2)->isComplete);
  EXPECT_FALSE(Row(0)->isComplete);
  EXPECT_FALSE(quests->tipImg->activeSelf());
}

TEST_F(MainQuestsTest, BuildingAnAreaRefreshesThePanel) {
  Save(Claimed(2));  // rows: quests 2, 3, 4; quest 2 asks for two sunflower fields
  Build(6, 1);
  EXPECT_FALSE(Row(0)->isComplete);
  auto* field = quests->sunflowerFields[1]->GetComponent<Area>();
  // Nothing in the test asks for a refresh, so building the area has to reach the quest line by
  // itself and take the count from 1 to 2.
  field->Build();
  EXPECT_EQ(Row(0)->processText->text, "2/2");
  EXPECT_TRUE(quests->tipImg->activeSelf());
}

TEST_F(MainQuestsTest, StaffProgressCountsHiredCharacters) {
  Build();
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* obj = game->CreateObject("Employee" + std::to_string(i));
    auto* c = obj->AddComponent<Character>();
    // Level 0 means not hired and level 1 means hired, so two characters in the array give a
    // progress of 1.
    c->characterLevel = i;  // the second one is hired
    quests->employees.push_back(obj);
  }
  EXPECT_EQ(quests->GetQuestsProcess(QuestsType::Employee), 1);
  EXPECT_EQ(quests->GetQuestsProcess(QuestsType::SunflowerField), 0);
  // A type outside the known values falls back to the sunflower fields. Comparing addresses shows
  // that the scene's own array comes back, not a copy.
  EXPECT_EQ(&quests->GetQuestsObj(static_cast<QuestsType>(99)), &quests->sunflowerFields);
}

TEST_F(MainQuestsTest, HiringAnEmployeeRefreshesThePanel) {
  // The keys begin with the object's name, so this character starts unlocked at level 0: it can be
  // hired but is not yet.
  SceneData::SetInt("Employee0", 0);
  SceneData::SetInt("Employee0Unlock", 1);
  Save(Claimed(5));  // row 0: quest 5, one employee
  engine::GameObject* obj = game->CreateObject("Employee0");
  obj->AddComponent<Employee>();
  Build();
  quests->employees = {obj};
  // The array is filled after Build has already drawn the rows, so this one refresh is needed to
  // get the 0/1 starting point. The refresh after Hire must come from Hire itself.
  quests->UpdateMainQuestsGrid();
  ASSERT_EQ(Row(0)->processText->text, "0/1");
  obj->GetComponent<Employee>()->Hire();
  EXPECT_EQ(Row(0)->processText->text, "1/1");
  EXPECT_TRUE(Row(0)->isComplete);
}

TEST_F(MainQuestsTest, PanelOpensOnlyFromTheMainScreen) {
  Build();
  // With another panel open the press is ignored completely: no change of panel, no background and
  // no click sound.
  MainManager::curUIPanel = UIPanel::Staff;
  quests->QuestsBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
  EXPECT_FALSE(quests->panelBG->activeSelf());
  EXPECT_EQ(game.Played("click"), 0);

  MainManager::curUIPanel = UIPanel::Main;
  quests->QuestsBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::MainQuests);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  EXPECT_TRUE(quests->panelBG->activeSelf());
  // timeScale is 0 at this point, so the opening movement must run on unscaled time to reach its
  // full size.
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(quests->questsPanel->transform.localScale().x, Common::UIScale_S);

  quests->CloseBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(quests->panelBG->activeSelf());
  game.Step(0.15f);
  EXPECT_EQ(game->time.timeScale, 1.0f);
}

// Go aims at the first object still to be built: one of two fields stands, so progress 1 picks
// field 1. The panel gives way to the CVC state during the shot, and the main screen follows.
TEST_F(MainQuestsTest, GoFliesTheQuestCameraToTheNextObjectForOneSecond) {
  Save(Claimed(2));  // row 0: quest 2, two sunflower fields, one built
  Build(6, 1);
  quests->QuestsBtnOnclick();
  Row(0)->GoBtnOnclick();
  // Field 1 has no purchase pad here, so the camera looks at the area itself.
  const engine::Vec3 at = quests->questsCVC->transform.Position(), offset = quests->cameraOffset;
  // Field 1 adds its x of 10 to the offset. Its y and z are zero, so those two axes show the
  // offset alone.
  EXPECT_FLOAT_EQ(at.x, 10 + offset.x);
  EXPECT_FLOAT_EQ(at.y, offset.y);
  EXPECT_FLOAT_EQ(at.z, offset.z);
  EXPECT_GT(offset.y, 0) << "the shot looks down at its target";
  EXPECT_TRUE(quests->questsCVC->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  // The extra 0.2 s leaves room for the one-second shot to end.
  game.Step(1.2f);
  EXPECT_FALSE(quests->questsCVC->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

// Progress is 2 and the scene array has two entries, so the next index, 2, is past its end. The
// press must leave the camera off and the panel open.
TEST_F(MainQuestsTest, GoPastTheEndOfTheSceneArrayDoesNothing) {
  Save(Claimed(8));  // quest 8 asks for four sunflower fields; the scene has only two
  Build(2, 2);
  quests->QuestsBtnOnclick();
  Row(0)->GoBtnOnclick();
  EXPECT_FALSE(quests->questsCVC->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::MainQuests);
}

struct StoredCase {
  const char* name;
  std::string stored;
  int claimed;  // leading quests that read as claimed
  // True when reading the text must write exactly one log line. A list of the wrong length alone
  // is not logged.
  bool logged;
};

class MainQuestsStoreTest : public MainQuestsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(MainQuestsStoreTest, ReadsTheStoredClaimedList) {
  Save(GetParam().stored);
  // Capturing starts before Build, because the list is read, and any damage logged, while Build
  // runs.
  engine::Log::Capture log;
  Build();
  ASSERT_EQ(quests->questAcquireStateList.size(), 23u);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(quests->questAcquireStateList[i], i < GetParam().claimed) << "quest " << i;
  EXPECT_EQ(log.lines().size(), GetParam().logged ? 1u : 0u);
  if (GetParam().logged) {
    EXPECT_TRUE(log.Contains("Scene1/Scene1MainQuests"));
  }
}

// Only whole words count as flags: "[true,tr" yields one claim and "[true,true,tXue" yields two.
// The Long case takes the closing bracket off 23 entries and adds a 24th, which is dropped on
// reading. The case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lists, MainQuestsStoreTest,
    ::testing::Values(StoredCase{"Full", Claimed(5), 5, false},
                      // a short list keeps its claims and pads the rest as unclaimed
                      StoredCase{"Short", "[true,true,true]", 3, false},
                      StoredCase{"Long", Claimed(23).substr(0, Claimed(23).size() - 1) + ",true]", 23, false},
                      // damaged lists keep every flag still readable, and say so
                      StoredCase{"CutShort", "[true,tr", 1, true},
                      StoredCase{"CutAfterFlags", "[true, true,true,fal", 3, true},
                      StoredCase{"OneEntryNoFlag", "[true,true,true,true,\"x\"]", 4, true},
                      StoredCase{"SpoiledWord", "[true,true,tXue", 2, true},
                      StoredCase{"NotAnArray", "{\"a\":true}", 0, true}, StoredCase{"NotBooleans", "[1,0,1]", 0, true},
                      StoredCase{"NoList", "garbage", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainQuestsTest, ClaimedListRoundTripsThroughARelaunch) {
  Save(Claimed(3));
  Build();
  // Row 0 shows quest 3 because quests 0 to 2 are already claimed.
  Row(0)->AcquireBtnOnclick();  // claims quest 3
  const std::string saved = SceneData::GetString("Scene1MainQuests");
  EXPECT_EQ(saved, Claimed(4));
  Relaunch();
  std::vector<bool> expected(23, false);
  for (int i = 0; i < 4; ++i) expected[i] = true;
  // Comparing the whole vector also checks that the relaunch kept exactly 23 entries and claimed
  // nothing extra.
  EXPECT_EQ(quests->questAcquireStateList, expected);
  EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 6}));
}

}  // namespace
