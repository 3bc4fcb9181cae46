// Trigger pads of areas: the state filter, the recycle can, build mode and catch mode,
// and the enlargement while stood on.
#include <gtest/gtest.h>

#include "areas/area_scene.h"
#include "areas/area_ui.h"

namespace {

using test::AreaScene;
using test::TestArea;

// Puts an area straight into a state by writing its record and rerunning Ini(), with no unlocking,
// payment or growth. For Build, Ini() also runs the on-built list. The tests call it after the
// first frame, when Start() has already done its own Ini() for the loaded state.
void SetState(TestArea* area, AreaState state) {
  area->areaData.areaState = state;
  area->Ini();
}

TEST(AreaGroundPads, OnlyABuiltAreaOrTheRecycleCanTakesThePlayer) {
  struct Case {
    AreaType type;
    AreaState state;
    int entered;
  };
  for (const Case c :
       {Case{AreaType::SunflowerField, AreaState::Wait, 0}, Case{AreaType::SunflowerField, AreaState::Hide, 0},
        Case{AreaType::SunflowerField, AreaState::Build, 1}, Case{AreaType::RecycleCan, AreaState::Hide, 1}}) {
    AreaScene s;
    PlayerController* player = s.MakePlayer();
    TestArea* area = s.MakeArea(10, c.type);
    s.Frame();
    AreaGround* pad = AreaScene::Ground(area);
    // Only the record changes here, without Ini(), so the pad object stays as Start() left it. The
    // counts then show what Enter() and Exit() decide from the area's type and its state at the
    // moment of the call.
    area->areaData.areaState = c.state;
    pad->Enter(player);
    pad->Exit(player);
    EXPECT_EQ(area->enterCount, c.entered) << ToString(c.type);
    EXPECT_EQ(area->exitCount, c.entered) << ToString(c.type);
  }
}

// While a new spot grows, a touch waits until it is ready (unless it ends first);
// leaving a pad counts at once.
TEST(AreaGroundPads, TouchDuringBuildModeWaitsForTheSpotButLeavingDoesNot) {
  AreaScene s(100);
  PlayerController* player = s.MakePlayer();
  // Distinct numbers keep the three records apart, since the save key is the type followed by the
  // number.
  TestArea* built = s.MakeArea(10, AreaType::CornField, 0);
  TestArea* other = s.MakeArea(10, AreaType::CornField, 2);
  TestArea* growing = s.MakeArea(10, AreaType::CornField, 1);
  s.Frame();
  SetState(built, AreaState::Build);
  SetState(other, AreaState::Build);
  auto* padCollider = AreaScene::Ground(built)->gameObject()->GetComponent<engine::Collider>();
  auto* brushed = AreaScene::Ground(other)->gameObject()->GetComponent<engine::Collider>();

  player->OnTriggerEnter(padCollider);
  EXPECT_EQ(built->enterCount, 1);
  // The visit to `built` begins before the growth does, so the exit below has a counted entry to
  // close.
  growing->Unlock();
  growing->Build();
  ASSERT_TRUE(player->isBuild);
  player->OnTriggerExit(padCollider);
  player->OnTriggerEnter(padCollider);
  // This touch starts and ends within the growth, so nothing is left to answer afterwards, while
  // the second touch on `built` is still held.
  player->OnTriggerEnter(brushed);
  player->OnTriggerExit(brushed);
  EXPECT_EQ(built->exitCount, 1) << "leaving counts in build mode";
  EXPECT_EQ(built->enterCount, 1) << "a new touch waits";
  // The extra 0.05 s carries the scene past the end of the growth, so the held touch has been
  // delivered by the checks.
  s.Step(Area::kBuildGrowDur + 0.05f);
  ASSERT_FALSE(player->isBuild);
  EXPECT_EQ(built->enterCount, 2) << "answered once the spot is ready";
  EXPECT_EQ(other->enterCount, 0) << "a touch that ended while building is dropped";
  s.Step(0.25f);
  EXPECT_EQ(built->enterCount, 2) << "answered once";
}

TEST(AreaGroundPads, CatchModeIgnoresPadsBothWays) {
  AreaScene s;
  PlayerController* player = s.MakePlayer();
  TestArea* area = s.MakeArea(10);
  s.Frame();
  SetState(area, AreaState::Build);
  auto* padCollider = AreaScene::Ground(area)->gameObject()->GetComponent<engine::Collider>();
  // This area has another type, so sharing number 0 does not make it share the first area's
  // record.
  auto* buildPad = s.MakeArea(10, AreaType::HoneyRack)->buildArea->gameObject()->GetComponent<engine::Collider>();
  player->StartCatch();
  player->OnTriggerEnter(padCollider);
  player->OnTriggerEnter(buildPad);
  player->OnTriggerExit(padCollider);
  EXPECT_EQ(area->enterCount, 0);
  EXPECT_EQ(area->exitCount, 0);
  // The first payment comes only after half a second on a pad, so a full second is long enough to
  // reveal one.
  s.Step(1.0f);
  EXPECT_EQ(s.wallet->showMoneyCount, 10) << "no payment starts in catch mode";
  player->StopCatch();
  player->OnTriggerEnter(padCollider);
  // A count of 1 comes from this new touch alone: StopCatch() did not replay the one made during
  // the chase.
  EXPECT_EQ(area->enterCount, 1);
}

TEST(AreaGroundPads, CatchModeStepsOffThePadsStoodOnSoRunningOffLeavesNoAreaWaiting) {
  AreaScene s;
  PlayerController* player = s.MakePlayer();
  TestArea* area = s.MakeArea(10);
  TestArea* offered = s.MakeArea(10, AreaType::HoneyRack);
  s.Frame();
  SetState(area, AreaState::Build);
  auto* padCollider = AreaScene::Ground(area)->gameObject()->GetComponent<engine::Collider>();
  auto* buildPad = offered->buildArea->gameObject()->GetComponent<engine::Collider>();
  player->OnTriggerEnter(padCollider);
  player->OnTriggerEnter(buildPad);
  ASSERT_EQ(area->enterCount, 1);
  // The chase starts while the player stands on both pads: it steps off them at once.
  player->StartCatch();
  // StartCatch() delivers this exit itself, before any collider has reported the player leaving.
  EXPECT_EQ(area->exitCount, 1);
  s.Step(1.0f);
  EXPECT_EQ(s.wallet->showMoneyCount, 10) << "the pending payment was cancelled";
  // Running off during the chase is not reported a second time.
  player->OnTriggerExit(padCollider);
  player->OnTriggerExit(buildPad);
  EXPECT_EQ(area->exitCount, 1);
}

TEST(AreaGroundPads, StandingOnAPadWidensIt) {
  struct Case {
    float meshSize, scale, expected;
  };
  // Both pads start 2 wide (2 * 1 and 1 * 2) and should reach 2.4, which is a scale of 1.2 for the
  // first and 2.4 for the second.
  for (const Case c : {Case{2.0f, 1.0f, 1.2f}, Case{1.0f, 2.0f, 2.4f}}) {
    AreaScene s;
    PlayerController* player = s.MakePlayer();
    TestArea* area = s.MakeArea(10, AreaType::SunflowerField, 0, c.meshSize, c.scale);
    AreaGround* pad = AreaScene::Ground(area);
    s.Frame();
    SetState(area, AreaState::Build);
    // The target scale is already known before anyone steps on the pad.
    EXPECT_NEAR(pad->newScaleX, c.expected, 1e-4f);
    pad->Enter(player);
    s.Step(0.2f);
    EXPECT_NEAR(pad->transform()->localScale().x, c.expected, 1e-4f);
    EXPECT_NEAR(pad->transform()->localScale().z, c.expected, 1e-4f);
    EXPECT_NEAR(pad->transform()->localScale().y, 1.0f, 1e-4f);
    pad->Exit(player);
    s.Step(0.2f);
    // The pad returns to the scale it was built with, which is 2 in the second case, not to 1.
    EXPECT_NEAR(pad->transform()->localScale().x, c.scale, 1e-4f);
  }
}

TEST(AreaLabel, PopsAndShowsItsText) {
  AreaScene s;
  auto* label = s->CreateObject("AreaUI")->AddComponent<AreaUI>();
  // The label is built by hand here, so its text component has to be assigned before
  // UpdatePushItemText() is used.
  label->pushItemText = label->gameObject()->AddComponent<engine::Text>();
  label->Enter();
  s.Step(0.2f);
  EXPECT_NEAR(label->transform()->localScale().x, 1.2f, 1e-4f);
  label->Exit();
  s.Step(0.2f);
  EXPECT_NEAR(label->transform()->localScale().x, 1.0f, 1e-4f);
  label->UpdatePushItemText("3/10");
  EXPECT_EQ(label->pushItemText->text, "3/10");
}

}  // namespace
