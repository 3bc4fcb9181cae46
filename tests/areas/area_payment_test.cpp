// The area lifecycle and the paced payment through the purchase pad.
#include <gtest/gtest.h>

#include "areas/area_scene.h"
#include "core/common_unit.h"
#include "engine/log.h"

namespace {

using test::AreaScene;
using test::TestArea;

// The record is filled in memory from the build price, and storage stays untouched until something
// changes. That lets a missing key stand for an area the player has never affected.
TEST(AreaRecord, FreshSaveIsHiddenAndOwesThePrice) {
  AreaScene s;
  TestArea* area = s.MakeArea(50);
  s.Frame();
  EXPECT_EQ(area->areaData.areaState, AreaState::Hide);
  EXPECT_EQ(area->areaData.needMoney, 50);
  EXPECT_EQ(area->areaData.getCount, 0);
  EXPECT_FALSE(SceneData::HashKey("SunflowerField0")) << "nothing is saved before the area changes";
  EXPECT_FALSE(area->buildArea->gameObject()->activeSelf());
  EXPECT_FALSE(area->areaObject->activeSelf());
}

TEST(AreaRecord, SavedRecordIsReadBackAfterARelaunch) {
  AreaScene s;
  TestArea* area = s.MakeArea(50, AreaType::CornRack, 1);
  s.Frame();
  area->Unlock();
  // Set directly on the record, so only the explicit SaveAreaData() below carries the 7 into
  // storage.
  area->areaData.getCount = 7;
  area->SaveAreaData();
  // The exact text pins the field names, their order and the number for Wait (1). Changing any of
  // them would alter the format of records already saved.
  EXPECT_EQ(SceneData::GetString("CornRack1"),
            R"({"areaState":1,"getCount":7,"needMoney":50,"pushCount":0,"pushCount1":0})");
  s.Relaunch();
  // The area is made anew after the relaunch and the old pointer is replaced. The same type and
  // number give the same key, which is how the record is found again.
  area = s.MakeArea(50, AreaType::CornRack, 1);
  s.Frame();
  EXPECT_EQ(area->areaData.areaState, AreaState::Wait);
  EXPECT_EQ(area->areaData.getCount, 7);
  EXPECT_TRUE(area->buildArea->gameObject()->activeSelf());
  EXPECT_EQ(area->buildArea->needMoneyText->text, "50");
}

TEST(AreaRecord, UnreadableRecordStartsFreshAndSaysWhich) {
  AreaScene s;
  SceneData::SetString("SunflowerField0", "{not json");
  // The capture has to exist before MakeArea(), because the record is read while the area is being
  // made; the checks below pass without a frame being run.
  engine::Log::Capture log;
  TestArea* area = s.MakeArea(40);
  EXPECT_EQ(area->areaData.areaState, AreaState::Hide);
  EXPECT_EQ(area->areaData.needMoney, 40);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Scene1/SunflowerField0"));
}

// The saved state 1 is Wait, so the pad is on offer with a debt of -30. Loading raises the debt to
// 0, and standing on the pad then builds the area even with an empty wallet, taking nothing.
TEST(AreaRecord, NegativeDebtReadsAsPaidAndTheNextPaymentBuilds) {
  AreaScene s(0);
  SceneData::SetString("SunflowerField0",
                       R"({"areaState":1,"needMoney":-30,"pushCount":0,"pushCount1":0,"getCount":0})");
  TestArea* area = s.MakeArea(40);
  s.Frame();
  EXPECT_EQ(area->areaData.needMoney, 0);
  area->buildArea->Enter();
  s.Step(1.0f);
  EXPECT_EQ(area->areaData.areaState, AreaState::Build);
  EXPECT_EQ(s.wallet->moneyCount, 0);
}

// One purchase: the price, the money at the start and the payments expected in order.
struct PayCase {
  std::int32_t price, wallet;
  std::vector<std::int32_t> steps;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// must stay in the namespace of PayCase.
void PrintTo(const PayCase& c, std::ostream* os) { *os << "price " << c.price << " from " << c.wallet; }

class AreaPayment : public ::testing::TestWithParam<PayCase> {};

// The step is a fifth of the debt, rounded down, and is fixed when the player steps on. For 23 it
// is 4, so five steps pay 20 and a sixth pays the remaining 3. For 9 it is 1, which takes nine
// steps.
TEST_P(AreaPayment, PaysInStepsOfAFifthAndBuildsWhenPaid) {
  const PayCase c = GetParam();
  AreaScene s(c.wallet);
  TestArea* area = s.MakeArea(c.price);
  s.Frame();
  area->Unlock();
  area->buildArea->Enter();
  EXPECT_EQ(s.PaySteps(area), c.steps);
  EXPECT_EQ(area->areaData.areaState, AreaState::Build);
  // The money is held as the real count, the count on display and the saved count; all three must
  // agree once the purchase is complete.
  EXPECT_EQ(s.wallet->moneyCount, c.wallet - c.price);
  EXPECT_EQ(s.wallet->showMoneyCount, c.wallet - c.price);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), c.wallet - c.price);
}

INSTANTIATE_TEST_SUITE_P(Prices, AreaPayment,
                         ::testing::Values(PayCase{10, 100, {2, 2, 2, 2, 2}},
                                           PayCase{9, 100, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
                                           PayCase{23, 100, {4, 4, 4, 4, 4, 3}},
                                           // The wallet runs short of a whole step: the last 1 still builds.
                                           PayCase{26, 28, {5, 5, 5, 5, 5, 1}}));

// The step is 40 / 5 = 8. Three steps leave 4 of the 28, so the fourth pays just that 4 and the
// debt stops at 40 - 28 = 12, with the area still waiting.
TEST(AreaPaymentEdges, WalletShortOfThePricePaysWhatItShowsAndStops) {
  AreaScene s(28);
  TestArea* area = s.MakeArea(40);
  s.Frame();
  area->Unlock();
  area->buildArea->Enter();
  EXPECT_EQ(s.PaySteps(area), (std::vector<std::int32_t>{8, 8, 8, 4}));
  EXPECT_EQ(area->areaData.areaState, AreaState::Wait);
  EXPECT_EQ(s.wallet->showMoneyCount, 0);
  area->buildArea->Exit();
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 0);
  EXPECT_EQ(test::AreaScene::Saved(area)->needMoney, 12);
}

// The first visit pays 100 / 5 = 20 twice, leaving 60 owed and 160 in the wallet. The second visit
// takes its step from what is still owed, 60 / 5 = 12, and five of those bring the wallet to 100.
TEST(AreaPaymentEdges, LeavingAfterTwoStepsSavesBothSidesAndReturnRecomputesTheStep) {
  AreaScene s(200);
  TestArea* area = s.MakeArea(100);
  s.Frame();
  area->Unlock();
  area->buildArea->Enter();
  // Passes the initial delay in one go, then moves frame by frame so that the player leaves right
  // after the second step, before a third can be paid.
  s.Step(0.5f);
  while (area->areaData.needMoney > 60) s.Frame();
  area->buildArea->Exit();
  EXPECT_EQ(area->areaData.needMoney, 60);
  EXPECT_EQ(test::AreaScene::Saved(area)->needMoney, 60);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 160);
  EXPECT_EQ(s.wallet->showMoneyCount, 160);
  EXPECT_EQ(s.PaySteps(area, 1.0f), std::vector<std::int32_t>{}) << "no payment after leaving";

  area->buildArea->Enter();
  EXPECT_EQ(s.PaySteps(area), (std::vector<std::int32_t>{12, 12, 12, 12, 12}));
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 100);
}

TEST(AreaPaymentEdges, LeavingDuringTheFirstHalfSecondMovesNoMoney) {
  AreaScene s(50);
  TestArea* area = s.MakeArea(20);
  s.Frame();
  area->Unlock();
  area->buildArea->Enter();
  // Leaves 0.1 s before the first payment is due. The further second afterwards shows that the
  // pending start was cancelled, not merely delayed.
  s.Step(0.4f);
  area->buildArea->Exit();
  s.Step(1.0f);
  EXPECT_EQ(area->areaData.needMoney, 20);
  EXPECT_EQ(s.wallet->showMoneyCount, 50);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 50);
}

TEST(AreaPaymentEdges, PausedGameFreezesThePayment) {
  AreaScene s(100);
  TestArea* area = s.MakeArea(50);
  s.Frame();
  area->Unlock();
  area->buildArea->Enter();
  CommonUnit::PauseGame();
  // These two seconds would be enough to pay in full if the timer ran. After ContinueGame() the
  // same visit carries on without a new Enter().
  s.Step(2.0f);
  EXPECT_EQ(area->areaData.needMoney, 50);
  CommonUnit::ContinueGame();
  s.Step(2.0f);
  EXPECT_EQ(area->areaData.areaState, AreaState::Build);
}

TEST(AreaPaymentEdges, PadLabelPopsAndRisesWhileStoodOn) {
  // An empty wallet keeps payments out of the way, so only the label's movement is tested.
  AreaScene s(0);
  TestArea* area = s.MakeArea(20);
  s.Frame();
  area->Unlock();
  engine::Transform* label = area->buildArea->canvasTrans;
  label->SetLocalPosition({0, 0.9f, 0});
  area->buildArea->Enter();
  s.Step(0.2f);
  EXPECT_NEAR(label->localScale().x, 1.2f, 1e-4f);
  EXPECT_NEAR(label->localPosition().y, 0.9f + BuildArea::kLabelLift, 1e-4f);
  // Off and on again half way down: it rises from where it is to the same height.
  area->buildArea->Exit();
  s.Step(0.05f);
  area->buildArea->Enter();
  s.Step(0.2f);
  // The height is measured from the resting 0.9, not from where the label was when the player
  // returned. Otherwise each quick step off and on would lift it further.
  EXPECT_NEAR(label->localPosition().y, 0.9f + BuildArea::kLabelLift, 1e-4f);
  area->buildArea->Exit();
  s.Step(0.2f);
  EXPECT_NEAR(label->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(label->localPosition().y, 0.9f, 1e-4f);
}

TEST(AreaLifecycle, UnlockOffersOnlyAHiddenArea) {
  struct Case {
    AreaState from, to;
    int iniRuns;
  };
  for (const Case c : {Case{AreaState::Hide, AreaState::Wait, 1}, Case{AreaState::Wait, AreaState::Wait, 0},
                       Case{AreaState::Build, AreaState::Build, 0}}) {
    AreaScene s;
    AreaData saved;
    saved.areaState = c.from;
    saved.needMoney = 30;
    // Stored before the area is made, so that the area loads the starting state as it would from a
    // real save.
    SceneData::SetString("SunflowerField0", saved.ToJson());
    TestArea* area = s.MakeArea(30);
    s.Frame();
    // Start() has already run Ini() once by now, so only the difference from this count belongs to
    // Unlock().
    const int before = area->iniCount;
    const std::string record = SceneData::GetString("SunflowerField0");
    area->Unlock();
    EXPECT_EQ(area->areaData.areaState, c.to);
    EXPECT_EQ(area->iniCount - before, c.iniRuns);
    // Unlocking a hidden area is meant to change its record, so only the other two states must
    // leave the saved text identical.
    if (c.from != AreaState::Hide) {
      EXPECT_EQ(SceneData::GetString("SunflowerField0"), record);
    }
  }
}

TEST(AreaLifecycle, BuildingGrowsTheAreaRunsItsListAndRefreshesQuests) {
  AreaScene s(100);
  PlayerController* player = s.MakePlayer();
  TestArea* area = s.MakeArea(10);
  int onBuilt = 0, questRefresh = 0;
  area->onBuiltList.push_back([&] { ++onBuilt; });
  Area::onAnyBuilt = [&] { ++questRefresh; };
  s.Frame();
  area->Unlock();
  area->buildArea->Enter();
  // Stops on the very frame the state becomes Build, while the growth is still under way, so the
  // immediate effects can be told from those that wait for it.
  s.Step(0.5f);
  while (area->areaData.areaState != AreaState::Build) s.Frame();
  // Right away: sound and quest refresh; the area starts growing with the player in build mode.
  EXPECT_EQ(questRefresh, 1);
  EXPECT_EQ(s.Played("unlock"), 1);
  EXPECT_TRUE(player->isBuild);
  // The area's own list runs only when the growth ends, unlike the quest refresh, which has
  // already happened.
  EXPECT_EQ(onBuilt, 0);
  EXPECT_FALSE(player->pushMoneyEffect->activeSelf());
  EXPECT_EQ(test::AreaScene::Saved(area)->areaState, AreaState::Build);
  s.Step(0.25f);
  EXPECT_FALSE(player->isBuild);
  EXPECT_EQ(onBuilt, 1);
  EXPECT_NEAR(area->areaObject->transform.localScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(area->areaObject->activeSelf());
  EXPECT_EQ(area->buildArea, nullptr) << "the purchase pad is removed";
  EXPECT_EQ(s.CountObjects("BuildArea"), 0);
  // The callback is static and refers to a local counter, so it must be cleared before this test
  // returns or a later build would call into a dead variable.
  Area::onAnyBuilt = nullptr;
}

}  // namespace
