// The close key (Esc, a gamepad's B) on the real Scene1, fed through the desktop loop's
// controls: it closes nothing during a paid blind-box draw (the prize still comes and
// is paid) nor while a rewarded ad covers the screen (the panel behind it stays and
// the game stays paused), and closes the panel as usual once they are over.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/ad_overlay_view.h"
#include "app/player_controls.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "engine/ads_sdk.h"
#include "progression/blind_box.h"
#include "progression/task.h"
#include "progression/task_grid.h"

namespace {

using e2e::Scene1Game;

class CloseKey : public ::testing::Test {
 protected:
  ~CloseKey() override {
    engine::AdsSdk::Configure({});
    AdsManager::ConfigureDefaults(AdsManager::Settings{});
  }
  // One frame with the close key pressed, as the desktop loop applies a window's events.
  void PressClose() {
    PlayerInput input;
    input.closePresses = 1;
    controls.Apply(input);
    g.Frame();
  }
  int Money() const { return g.wallet()->moneyCount; }
  Scene1Game g;
  PlayerControls controls;
};

TEST_F(CloseKey, DuringABlindBoxDrawClosesNothingAndThePaidPrizeComes) {
  engine::AdsSdk::Configure({});
  Scene1Game::SaveEveryAreaBuilt();
  engine::Prefs::Global().SetInt("Scene1/moneyCount", 1000);
  g.Load();
  g.CloseSelfOpeningPanels();
  // The box opens as soon as the player steps on its pad's edge.
  engine::GameObject* pad = g.FindAny("BlindBoxPad");
  ASSERT_NE(pad, nullptr);
  const std::vector<engine::Vec3> route = g.Route(pad->transform.Position(), {pad});
  std::size_t next = 0;
  const bool opened = g.StepUntil(
      [&] {
        if (MainManager::curUIPanel == UIPanel::BlindBox) return true;
        while (next + 1 < route.size() && e2e::FlatDistance(g.playerPos(), route[next]) < 0.25f) ++next;
        if (next < route.size()) g.Steer(route[next] - g.playerPos());
        return false;
      },
      40);
  g.Release();
  ASSERT_TRUE(opened);
  g.Step(0.5f);
  BlindBox* box = BlindBox::InstanceIfExists();
  ASSERT_NE(box, nullptr);
  const int before = Money();
  g.Tap(g.Child("BlindPanel", "BlindWindow/DrawBtn"));
  ASSERT_EQ(Money(), before - BlindBox::kDrawPrice);
  // The key pressed again and again through the running light and the box's opening.
  int presses = 0;
  while (!box->resultWindow->activeSelf() && presses < 20 * 60) {
    PressClose();
    ++presses;
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::BlindBox) << "the draw was closed after " << presses << " frames";
  }
  ASSERT_TRUE(box->resultWindow->activeSelf()) << "the prize never showed";
  ASSERT_GT(presses, 10);
  g.Step(0.5f);
  const int prize = box->rewardCount;
  ASSERT_GT(prize, 0);
  // Now the key closes the result window as its Take button would: the prize is paid.
  PressClose();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  g.Step(2.0f);
  EXPECT_EQ(Money(), before - BlindBox::kDrawPrice + prize);
}

TEST_F(CloseKey, WhileARewardedAdShowsLeavesThePanelBehindItAndTheGamePaused) {
  e2e::UseSimulatedAds(0.3f, 3.0f);
  AdsManager::ConfigureDefaults({true, false, false});  // real ads only
  e2e::SaveTodaysTasks(g.dataDir(), {TaskType::Event, TaskType::Video, TaskType::Money});
  g.Load();
  AdOverlayView::AddTo(g.scene());
  g.CloseSelfOpeningPanels();
  g.Step(1.0f);
  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  TaskGrid* row = nullptr;
  for (TaskGrid* grid : Task::instance->taskGrids)
    if (grid && grid->skipBtn && grid->skipBtn->activeInHierarchy()) row = grid;
  ASSERT_NE(row, nullptr);
  const TaskData* skipped = row->taskData;
  ASSERT_LT(skipped->curCount, skipped->requestCount);
  g.Tap(row->skipBtn);
  ASSERT_TRUE(g.StepUntil([] { return engine::AdsSdk::Overlay().isShowing; }, 2));
  g.Step(0.2f);
  for (int i = 0; i < 30; ++i) PressClose();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Task) << "the panel behind the ad was closed";
  EXPECT_EQ(g.scene().time.timeScale, 0.0f) << "the game runs under the ad";
  EXPECT_TRUE(engine::AdsSdk::Overlay().isShowing);
  // Watched to the end and closed by the overlay's own button: the skip is granted.
  ASSERT_TRUE(g.StepUntil([] { return engine::AdsSdk::Overlay().rewardEarned; }, 5));
  g.Tap(g.Child("AdOverlay", "AdOverlayCanvas/AdScreen/Close"));
  g.Step(0.5f);
  EXPECT_EQ(skipped->curCount, skipped->requestCount);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  EXPECT_EQ(g.scene().time.timeScale, 0.0f) << "the open panel keeps the game paused";
  // With the ad gone the key closes the panel and the game runs again.
  PressClose();
  g.Step(0.5f);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_EQ(g.scene().time.timeScale, 1.0f);
}

}  // namespace
