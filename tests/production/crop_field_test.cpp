// Crop fields: picking highest slot first while the hand has room, regrowth after
// 2 s on game time, a waiting player taking new plants, the corn field's two plants,
// which field unlocks its good, and how each state shows.
#include <gtest/gtest.h>

#include "core/common_unit.h"
#include "production/corn_field.h"
#include "production/production_scene.h"
#include "production/sunflower_field.h"
#include "ui/novice.h"

namespace {

using test::ProductionScene;

// Builds a field whose slot i belongs to point i, so both arrays get the same length. Slots start
// null, which stands for nothing grown.
SunflowerField* MakeSunflowerField(ProductionScene& s, int slots, int areaNum = 0, AreaState state = AreaState::Build) {
  return s.MakeArea<SunflowerField>(areaNum, ProductionScene::Record(state), [&](SunflowerField* f) {
    f->sunflowerPosArray = s.Points(f, slots, "Pos");
    f->sunflowerArray.assign(static_cast<std::size_t>(slots), nullptr);
  });
}

// Counts the filled slots; each comparison adds 1 for a plant and 0 for a null slot.
int Grown(const std::vector<Item*>& slots) {
  int n = 0;
  for (const Item* item : slots) n += item != nullptr;
  return n;
}

// Checks at 1.9 s and at 2.1 s in total, so the 2 s growth time is bracketed from both sides
// without depending on the exact frame.
TEST(CropField, PlantsGrowTwoSecondsAfterTheFieldIsShown) {
  ProductionScene s;
  SunflowerField* field = MakeSunflowerField(s, 3);
  s.Step(1.9f);
  EXPECT_EQ(Grown(field->sunflowerArray), 0);
  s.Step(0.2f);
  ASSERT_EQ(Grown(field->sunflowerArray), 3);
  for (int i = 0; i < 3; ++i) {
    engine::Transform* plant = field->sunflowerArray[static_cast<std::size_t>(i)]->transform();
    EXPECT_EQ(plant->parent(), field->sunflowerPosArray[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(plant->localPosition().Length(), 0.0f);
  }
}

// With five plants and room for two, slot 4 goes into the hand first and slot 3 second, leaving
// slots 0 to 2 grown.
TEST(CropField, PicksTheHighestSlotsFirstWhileTheHandHasRoom) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(2);
  SunflowerField* field = MakeSunflowerField(s, 5);
  s.Step(2.1f);
  // A copy, because picking sets the slots to null and the original order could not be compared
  // afterwards.
  std::vector<Item*> before = field->sunflowerArray;

  field->Enter(0, player);

  ASSERT_EQ(player->handItemList.size(), 2u);
  EXPECT_EQ(player->handItemList[0], before[4]);
  EXPECT_EQ(player->handItemList[1], before[3]);
  EXPECT_EQ(field->sunflowerArray[4], nullptr);
  EXPECT_EQ(field->sunflowerArray[3], nullptr);
  EXPECT_EQ(Grown(field->sunflowerArray), 3);
  EXPECT_EQ(s.PushSounds(), 2) << "one sound per picked plant";
  // The hand list changes within Enter itself, but the plant's place in the hand is checked only
  // after 0.35 s, when it must rest on its hand point to within 1e-3.
  s.Step(0.35f);
  EXPECT_EQ(player->handItemList[1]->transform()->parent(), player->handPoints[1]);
  EXPECT_LT(player->handItemList[1]->transform()->localPosition().Length(), 1e-3f);
}

// Two corn items fill the hand of two before the player enters, so the three grown plants must
// stay and no pick sound may play.
TEST(CropField, AFullHandTakesNothingAndHearsNothing) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(2);
  s.Hold(player, {ItemType::Corn, ItemType::Corn});
  SunflowerField* field = MakeSunflowerField(s, 3);
  s.Step(2.1f);
  field->Enter(0, player);
  EXPECT_EQ(player->handItemList.size(), 2u);
  EXPECT_EQ(Grown(field->sunflowerArray), 3);
  EXPECT_EQ(s.PushSounds(), 0);
}

// The player enters once and stays, so everything after the first two plants must come from
// regrowth. The hand goes from 2 to 4 to 5, its limit.
TEST(CropField, AWaitingPlayerTakesEachRegrownPlantWhileTheHandHasRoom) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(5);
  SunflowerField* field = MakeSunflowerField(s, 2);
  s.Step(2.1f);
  field->Enter(0, player);
  ASSERT_EQ(player->handItemList.size(), 2u);

  // Still short of the 2 s that the slots emptied by Enter need; the next 0.3 s brings the total
  // to 2.1 s.
  s.Step(1.8f);
  EXPECT_EQ(player->handItemList.size(), 2u);
  s.Step(0.3f);  // both slots grew again and went straight into the hand
  EXPECT_EQ(player->handItemList.size(), 4u);
  EXPECT_EQ(Grown(field->sunflowerArray), 0);

  // The second regrowth began during the previous step, so 2.0 s more completes it. Two plants
  // grow, and only one fits beside the four held.
  s.Step(2.0f);  // room for one more: the other plant stays on the field
  EXPECT_EQ(player->handItemList.size(), 5u);
  EXPECT_EQ(Grown(field->sunflowerArray), 1);

  field->Exit(0, player);
  // Emptying the hand makes room, so an empty hand at the end can only come from having left. The
  // plant left behind and the one regrown make two on the field.
  player->handItemList.clear();
  s.Step(2.1f);
  EXPECT_EQ(player->handItemList.size(), 0u) << "a player who left takes nothing";
  EXPECT_EQ(Grown(field->sunflowerArray), 2);
}

// The worker has room for five but holds two, so a full hand cannot explain why the regrown pair
// stays on the field. The difference from the player's case is the character type.
TEST(CropField, ACharacterThatIsNotThePlayerGetsOnlyWhatIsGrownWhenItArrives) {
  ProductionScene s;
  SunflowerField* field = MakeSunflowerField(s, 2);
  s.scene().BeginBuild();
  auto* worker = s.scene().CreateObject("Worker")->AddComponent<Character>();
  worker->characterType = CharacterType::Employee;
  s.AddHandPoints(worker);
  s.scene().EndBuild();
  worker->maxItemCount = 5;
  s.Step(2.1f);
  field->Enter(0, worker);
  EXPECT_EQ(worker->handItemList.size(), 2u);
  s.Step(2.1f);
  EXPECT_EQ(worker->handItemList.size(), 2u);
  EXPECT_EQ(Grown(field->sunflowerArray), 2);
}

// Five points are supplied, yet only the first two may receive a child, so the number of corn
// plants does not follow the number of points.
TEST(CropField, ACornFieldAlwaysGrowsTwoPlantsOnPointsZeroAndOne) {
  ProductionScene s;
  CornField* field = s.MakeArea<CornField>(0, ProductionScene::Record(AreaState::Build),
                                           [&](CornField* f) { f->cornPointArray = s.Points(f, 5, "Corn"); });
  s.Step(2.1f);
  ASSERT_EQ(field->cornArray.size(), 2u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(field->cornPointArray[static_cast<std::size_t>(i)]->children().size(), i < 2 ? 1u : 0u) << i;
  EXPECT_EQ(field->cornArray[1]->itemType, ItemType::Corn);
}

// Area number 0 unlocks the good of its kind; the later numbers tried, 1 for sunflowers and 2 for
// corn, must leave the list empty.
TEST(CropField, OnlyTheFirstFieldOfAKindUnlocksItsGood) {
  struct Case {
    int areaNum;
    bool corn;
    std::vector<ItemType> unlocked;
  };
  for (const Case& c : {Case{0, false, {ItemType::Sunflower}}, Case{1, false, {}}, Case{0, true, {ItemType::Corn}},
                        Case{2, true, {}}}) {
    // A new scene for each case keeps one case's unlocked goods out of the next one's list.
    ProductionScene s;
    if (c.corn) {
      s.MakeArea<CornField>(c.areaNum, ProductionScene::Record(AreaState::Build),
                            [&](CornField* f) { f->cornPointArray = s.Points(f, 2, "Corn"); });
    } else {
      MakeSunflowerField(s, 2, c.areaNum);
    }
    // One frame is enough, since unlocking does not wait for a plant to grow.
    s.Frame();
    EXPECT_EQ(s.Registry()->unlockItemTypeList, c.unlocked) << c.areaNum << (c.corn ? " corn" : " sunflower");
  }
}

// The 5 s stepped while paused would be more than enough to grow, so empty slots show that growth
// follows game time. After resuming, 2.0 s more must still pass.
TEST(CropField, APausedGameGrowsNothing) {
  ProductionScene s;
  SunflowerField* field = MakeSunflowerField(s, 3);
  s.Frame();
  CommonUnit::PauseGame();
  s.Step(5.0f);
  EXPECT_EQ(Grown(field->sunflowerArray), 0);
  CommonUnit::ContinueGame();
  s.Step(2.0f);
  EXPECT_EQ(Grown(field->sunflowerArray), 3);
}

TEST(CropField, EachStateShowsThePadOrTheField) {
  struct Case {
    AreaState state;
    bool padShown, fieldShown;
  };
  for (const Case& c :
       {Case{AreaState::Hide, false, false}, Case{AreaState::Wait, true, false}, Case{AreaState::Build, false, true}}) {
    ProductionScene s;
    SunflowerField* field = MakeSunflowerField(s, 2, 0, c.state);
    // Held weakly: a removed pad is freed at the end of a frame.
    const engine::WeakRef<engine::GameObject> pad(field->buildArea->gameObject());
    s.Frame();
    s.Frame();
    // A pad that has been freed and one that is merely inactive both count as not shown; testing
    // the weak reference first avoids touching a freed object.
    EXPECT_EQ(pad && pad->activeSelf(), c.padShown) << static_cast<int>(c.state);
    EXPECT_EQ(field->areaObject->activeSelf(), c.fieldShown) << static_cast<int>(c.state);
    EXPECT_EQ(field->isObtainable(), c.state == AreaState::Build);
    if (c.state == AreaState::Wait) {
      EXPECT_EQ(field->buildArea->needMoneyText->text, "50");
    }
  }
}

// The step number reaches 1 when the plant grows, before any player enters, and 2 when it is
// picked. The Novice object is created before the field so that it is present for both events.
TEST(CropField, SunflowersTeachTheFirstTwoNoviceSteps) {
  ProductionScene s;
  s.scene().BeginBuild();
  auto* novice = s.scene().CreateObject("Novice")->AddComponent<Novice>();
  s.scene().EndBuild();
  PlayerController* player = s.MakePlayer(4);
  SunflowerField* field = MakeSunflowerField(s, 1);
  s.Step(2.1f);
  EXPECT_EQ(novice->processNum, 1) << "a sunflower has grown";
  field->Enter(0, player);
  EXPECT_EQ(novice->processNum, 2) << "a sunflower has been picked";
}

}  // namespace
