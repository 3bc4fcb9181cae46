// Employees: choosing a trip, walking it pad by pad, leftovers, waits, hiring,
// upgrading and the path error.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/main_manager.h"
#include "engine/log.h"
#include "production/sunflower_field.h"
#include "production/sunflower_oil_machine.h"
#include "progression/random_event.h"
#include "staff_scene.h"
#include "store/rack.h"

namespace {

using test::StaffScene;
using test::StandInArea;

class EmployeeTest : public ::testing::Test {
 protected:
  // One target with two suppliers behind it, and the recycle can to the side.
  void BuildTrip(int level) {
    s1 = game.AreaAt("S1", {4, 0, 6});
    s2 = game.AreaAt("S2", {-4, 0, 6});
    target = game.AreaAt("T", {0, 0, -4});
    can = game.AreaAt("Can", {8, 0, -4});
    // The order counts: the tests expect S1 as the first stop and S2 as the one still to come.
    target->suppliers = {s1, s2};
    // Level 0 gives an employee that is unlocked but not yet hired; from level 1 on it is at work.
    employee = game.EmployeeAt(0, level, true);
    employee->rackAreaList = {target};
    employee->recycleCan = can;
    game.Frame();  // starts the employee
  }

  StaffScene game;
  StandInArea *s1 = nullptr, *s2 = nullptr, *target = nullptr, *can = nullptr;
  Employee* employee = nullptr;
};

TEST_F(EmployeeTest, WalksToEverySupplierThenDeliversToTheTarget) {
  BuildTrip(1);  // capacity 3
  s1->giveCount = 1;
  s2->giveCount = 1;
  game.Step(25);
  // Stops the test here if the trip fell short, since the range of three visits and handSizes[2]
  // below would otherwise read past the end.
  ASSERT_GE(game.visits.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(game.visits.begin(), game.visits.begin() + 3),
            (std::vector<std::string>{"get S1", "get S2", "push T"}));
  // handSizes runs alongside visits, so index 2 is the hand on reaching T: one item from each
  // supplier.
  EXPECT_EQ(game.handSizes[2], 2u);  // both suppliers' goods reached the target
  EXPECT_EQ(employee->tarRackArea, target);
}

// S1 fills all 3 places, so the 2 items on offer at S2 leave the hand at 3. The full hand does not
// shorten the trip: S2 is still walked to before the target.
TEST_F(EmployeeTest, FullHandAtASupplierTakesNothingAndMovesOn) {
  BuildTrip(1);       // capacity 3
  s1->giveCount = 3;  // fills the hand
  s2->giveCount = 2;
  game.Step(25);
  ASSERT_GE(game.visits.size(), 3u);
  EXPECT_EQ(game.visits[1], "get S2");
  EXPECT_EQ(game.visits[2], "push T");
  EXPECT_EQ(game.handSizes[2], 3u);
}

TEST_F(EmployeeTest, WaitsHalfASecondOnAPadBeforeTheNextStep) {
  BuildTrip(1);
  s1->giveCount = 1;
  while (game.visits.empty() && game->time.time < 20) game.Frame();
  // The loop above ends on the frame of the first visit, so the wait is timed from here. The 20 s
  // limit keeps an employee that never arrives from hanging the test.
  ASSERT_EQ(game.visits, std::vector<std::string>{"get S1"});
  EXPECT_FALSE(employee->animator->GetBool("IsRun"));
  EXPECT_TRUE(employee->animator->GetBool("IsCarry"));
  // The two steps bracket the half second: at 0.45 s the employee must still wait, at 0.55 s it
  // must have moved on.
  game.Step(0.45f);
  EXPECT_EQ(employee->tarArea, s1);  // still waiting
  game.Step(0.1f);
  EXPECT_EQ(employee->tarArea, s2);
}

// With a capacity of 4, half a hand is 2. Holding 2 is not more than half, so the trip starts at
// S1; holding 3 sends the employee to the can first.
struct LeftoverCase {
  int held;
  bool toCan;
};

class EmployeeLeftoverTest : public EmployeeTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(EmployeeLeftoverTest, MoreThanHalfAHandGoesToTheRecycleCanFirst) {
  BuildTrip(2);  // capacity 4
  ASSERT_EQ(employee->maxItemCount, 4);
  // The first choice was made with an empty hand during BuildTrip, so the hand is filled now and
  // the choice made again.
  game.Fill(employee, GetParam().held);
  employee->SelectTarget();
  EXPECT_EQ(employee->tarArea, GetParam().toCan ? static_cast<Area*>(can) : s1);
  EXPECT_EQ(employee->isPush, GetParam().toCan);
  // The employee's own sign is shown just for the trip to the can.
  EXPECT_EQ(employee->employeeUI->activeSelf(), GetParam().toCan);
}

INSTANTIATE_TEST_SUITE_P(Capacity4, EmployeeLeftoverTest,
                         ::testing::Values(LeftoverCase{2, false}, LeftoverCase{3, true}));

TEST_F(EmployeeTest, SkipsATargetWhoseOnlySupplierHasNothing) {
  BuildTrip(1);
  StandInArea* empty = game.AreaAt("EmptyMachine", {-8, 0, 0});
  StandInArea* other = game.AreaAt("T2", {-8, 0, -4});
  StandInArea* crop = game.AreaAt("Crop", {-8, 0, 4});
  empty->obtainable = false;
  // Leaves the target a single supplier, because the goods of a supplier are asked about only in
  // that case; a later test covers two suppliers.
  target->suppliers = {empty};
  other->suppliers = {crop};  // obtainable although nothing may be grown: built is enough
  employee->rackAreaList = {target, other};
  employee->SelectTarget();
  EXPECT_EQ(employee->tarRackArea, other);
  EXPECT_EQ(employee->tarArea, crop);
  EXPECT_FALSE(employee->isPush);
}

// A real area of class T, built, woken from its saved record (not started).
template <class T>
T* BuiltArea(StaffScene& game, int areaNum) {
  engine::GameObject* obj = game->CreateObject("Area");
  // The order of the next steps matters. The area number is set before SaveKey is asked for, as
  // the key depends on it, and the record is stored before EndBuild lets the area wake and read
  // it. Otherwise the area would not come up as built.
  game->BeginBuild();
  T* area = obj->AddComponent<T>();
  area->areaNum = areaNum;
  AreaData record;
  record.areaState = AreaState::Build;
  SceneData::SetString(area->SaveKey(), record.ToJson());
  game->EndBuild();
  return area;
}

TEST_F(EmployeeTest, WithRealSuppliersAnEmptyMachineIsSkippedAndABareFieldIsChosen) {
  BuildTrip(1);
  auto* oilRack = BuiltArea<SunflowerOilRack>(game, 0);
  auto* machine = BuiltArea<SunflowerOilMachine>(game, 0);  // nothing in its output pile
  auto* rack = BuiltArea<SunflowerRack>(game, 0);
  auto* field = BuiltArea<SunflowerField>(game, 0);  // no plant grown
  oilRack->rawAreaArray = {machine};
  rack->rawAreaArray = {field};
  // The oil rack stands first, so choosing the second rack shows that the empty machine was looked
  // at and turned down.
  employee->rackAreaList = {oilRack, rack};
  employee->SelectTarget();
  EXPECT_EQ(employee->tarRackArea, rack);
  EXPECT_EQ(employee->tarArea, field);
}

// Neither supplier has anything to give, yet the target is taken. S1 becomes the current stop,
// which leaves S2 alone in the list of stops to come.
TEST_F(EmployeeTest, ChoosesATargetWithTwoSuppliersWithoutAskingThem) {
  BuildTrip(1);
  s1->obtainable = false;
  s2->obtainable = false;
  employee->SelectTarget();
  EXPECT_EQ(employee->tarRackArea, target);
  EXPECT_EQ(employee->tarArea, s1);
  EXPECT_EQ(employee->tarRawAreaList, std::vector<Area*>{s2});
}

TEST_F(EmployeeTest, WithNoUsableTargetIdlesTwoSecondsAndChoosesAgain) {
  BuildTrip(1);
  target->putable = false;
  employee->SelectTarget();
  EXPECT_EQ(employee->tarRackArea, nullptr);
  EXPECT_TRUE(employee->employeeTween.IsActive());
  // The target is usable again at once, so nothing but the idle wait holds the choice back: no
  // target after 1.9 s, the target after 2.1 s.
  target->putable = true;
  game.Step(1.9f);
  EXPECT_EQ(employee->tarRackArea, nullptr);
  game.Step(0.2f);
  EXPECT_EQ(employee->tarRackArea, target);
}

TEST_F(EmployeeTest, AChosenTargetGoesBackIntoTheListWithinItsRange) {
  BuildTrip(1);
  std::vector<StandInArea*> targets;
  for (int i = 0; i < 4; ++i) {
    targets.push_back(game.AreaAt("R" + std::to_string(i), {-12, 0, 3.0f * static_cast<float>(i) - 6}));
    targets.back()->suppliers = {s1};
  }
  // One supplier: back at index 1 to 3 of (2, 3, 4); several: anywhere from 0 to 3.
  for (const bool several : {false, true}) {
    targets[0]->suppliers = several ? std::vector<Area*>{s1, s2} : std::vector<Area*>{s1};
    std::set<std::size_t> places;
    // The place is random, so many trials are needed to see each one. If the four places are
    // equally likely, the chance that 200 trials miss one is about 4 in 10 to the power 25.
    for (int trial = 0; trial < 200; ++trial) {
      // SelectTarget moves the chosen target within the list, so the starting order is restored
      // for each trial.
      employee->rackAreaList = {targets[0], targets[1], targets[2], targets[3]};
      employee->SelectTarget();
      ASSERT_EQ(employee->tarRackArea, targets[0]);
      const auto& list = employee->rackAreaList;
      ASSERT_EQ(list.size(), 4u);
      places.insert(static_cast<std::size_t>(std::find(list.begin(), list.end(), targets[0]) - list.begin()));
    }
    EXPECT_EQ(places, several ? (std::set<std::size_t>{0, 1, 2, 3}) : (std::set<std::size_t>{1, 2, 3}))
        << (several ? "several suppliers" : "one supplier");
  }
}

TEST_F(EmployeeTest, AFailedPathLogsOnceAndLeavesTheEmployeeStanding) {
  BuildTrip(1);
  // Capturing starts after BuildTrip, and the whole list of lines is compared below, so a repeated
  // message or any other line fails the test.
  engine::Log::Capture log;
  engine::GridGraph& graph = game->navigation.graph;  // nowhere to walk
  for (int x = 0; x < graph.width; ++x)
    for (int z = 0; z < graph.depth; ++z) graph.SetWalkable(x, z, false);
  employee->SelectTarget();
  // Three seconds leave time for a retry, which would show up as a second line.
  game.Step(3);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"我是Employee0我的寻路出错"});
  EXPECT_FALSE(employee->animator->GetBool("IsRun"));
  EXPECT_FALSE(employee->pathMover->enabled());
  EXPECT_EQ(employee->tarArea, s1);  // keeps its target
}

TEST_F(EmployeeTest, PauseFreezesTheWaitAndContinueResumesIt) {
  BuildTrip(1);
  target->putable = false;
  employee->SelectTarget();  // idle: a 2 s wait runs
  employee->Pause();
  EXPECT_TRUE(employee->isPauseTween);
  target->putable = true;
  // Longer than the 2 s wait: had it kept running, the now usable target would have been chosen.
  game.Step(3);
  EXPECT_EQ(employee->tarRackArea, nullptr);
  employee->Continue();
  // Covers the full 2 s, however much of the wait was left when it was paused.
  game.Step(2.1f);
  EXPECT_EQ(employee->tarRackArea, target);
}

TEST_F(EmployeeTest, HiringShowsTheEmployeePresentsItAndStartsWork) {
  BuildTrip(0);  // unlocked, not hired
  game.Step(0.1f);
  ASSERT_FALSE(employee->gameObject()->activeSelf());
  // Read before the hire and used right after it, because the effect object no longer exists by
  // the end of the test.
  engine::ParticleEffect* effect = employee->unlockEffect;
  employee->Hire();
  EXPECT_EQ(employee->characterLevel, 1);
  EXPECT_EQ(SceneData::GetInt("Employee0"), 1);
  EXPECT_TRUE(employee->gameObject()->activeSelf());
  EXPECT_EQ(employee->maxItemCount, 3);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  EXPECT_TRUE(employee->cvc->activeSelf());
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(game.Played("unlock"), 1);

  // Times add up from the hire: the trip has begun at 1.05 s, the camera shot is over at 1.55 s
  // with the effect still there, and the effect is gone at 3.05 s.
  game.Step(1.05f);
  EXPECT_EQ(employee->tarArea, s1);  // the first trip began 1 s after the hire
  game.Step(0.5f);
  EXPECT_FALSE(employee->cvc->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_EQ(game.CountObjects("UnlockEffect"), 1);
  game.Step(1.5f);
  EXPECT_EQ(game.CountObjects("UnlockEffect"), 0);
}

// The badge follows the level before the upgrade, odd for speed and even for carrying, while
// capacity and speed are those of the level reached. From level 1 the badge is Speed+, though
// capacity also grows from 3 to 4 in this scene's tables.
struct UpgradeCase {
  int from;
  const char* badge;
  int capacity;  // employeeCarrys of the new level
  float speed;   // employeeSpeeds of the new level
};

class EmployeeUpgradeTest : public EmployeeTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(EmployeeUpgradeTest, RaisesTheLevelAndShowsTheBadgeForOneSecond) {
  BuildTrip(GetParam().from);
  employee->Upgrade();
  EXPECT_EQ(employee->upgradeText->text, GetParam().badge);
  EXPECT_EQ(SceneData::GetInt("Employee0"), GetParam().from + 1);
  EXPECT_EQ(employee->maxItemCount, GetParam().capacity);
  EXPECT_FLOAT_EQ(employee->pathMover->maxSpeed, GetParam().speed);
  EXPECT_TRUE(employee->upgradeImg->activeSelf());
  EXPECT_TRUE(employee->cvc->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  EXPECT_EQ(game.Played("upgrade"), 1);
  game.Step(1.05f);
  EXPECT_FALSE(employee->upgradeImg->activeSelf());
  EXPECT_FALSE(employee->cvc->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

INSTANTIATE_TEST_SUITE_P(OddAndEven, EmployeeUpgradeTest,
                         ::testing::Values(UpgradeCase{1, "Speed+", 4, 4.0f}, UpgradeCase{2, "Carry+", 5, 4.5f}));

TEST_F(EmployeeTest, MaxLabelShowsWhileTheHandIsFull) {
  BuildTrip(1);
  game.Fill(employee, 2);
  employee->UpdateCarryState();
  EXPECT_FALSE(employee->maxText->activeSelf());
  // Fill adds to the hand, so 2 and 1 make the full 3.
  game.Fill(employee, 1);
  employee->UpdateCarryState();
  EXPECT_TRUE(employee->maxText->activeSelf());
  // The label sits one step above the pile: three items at 0.25 each plus 0.25 gives a height of
  // 1.
  EXPECT_FLOAT_EQ(employee->maxText->transform.localPosition().y, 3 * 0.25f + 0.25f);
}

TEST_F(EmployeeTest, FitnessAddsTwoToTheCapacityOfHiredUpgradedAndWorkingEmployees) {
  RandomEvent* events = game->CreateObject("RandomEvent")->AddComponent<RandomEvent>();
  // Set before the hire, so Hire and Upgrade must each take the running event into account.
  events->isFitness = true;
  BuildTrip(0);  // unlocked, not hired
  employee->Hire();
  EXPECT_EQ(employee->maxItemCount, 3 + 2);
  employee->Upgrade();
  EXPECT_EQ(employee->maxItemCount, 4 + 2);

  // The event's end reaches working employees through the notification.
  game.Step(0.1f);
  // The flag is cleared before the notification, because the listener works the capacity out again
  // from it: 6 falls back to 4.
  events->isFitness = false;
  events->employeeAction.Invoke();
  EXPECT_EQ(employee->maxItemCount, 4);
}

}  // namespace
