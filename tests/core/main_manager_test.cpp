// The bootstrap: the start-up trigger, graph rescans, the side bars, scripted
// camera shots and the panel state reset on scene load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/common_unit.h"
#include "engine/resources.h"
#include "support/game_scene.h"

namespace {

// Checks the bootstrap object that ties the scene together: it fires the start-up button, rescans
// the path graph, slides the side bars, switches the screen over for camera shots and loads the
// camera blends. Two clocks matter here, since the button and the bars run on unscaled time while
// the graph scan waits on game time and stands still during a pause. The current panel is a static
// value shared with other panels, so a shot may give back the screen only if it still holds it,
// and a scene load resets it.
class MainManagerTest : public ::testing::Test {
 protected:
  test::GameScene game;
};

TEST_F(MainManagerTest, StartUpButtonFiresOnceAfterStartEvenWhilePaused) {
  MainManager* main = game.Main();
  int clicks = 0;
  main->button->AddListener([&] { ++clicks; });
  main->button->gameObject()->SetActive(false);  // the handlers run even on a hidden button
  CommonUnit::PauseGame();
  // One short frame is not enough for the click, which comes after start and not during it. The
  // following second shows that it does not repeat.
  game.Frame(0.005f);
  EXPECT_EQ(clicks, 0);
  game.Step(0.02f, 0.005f);
  EXPECT_EQ(clicks, 1);
  game.Step(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MainManagerTest, GraphIsScannedAfterAFifthOfASecondOfGameTime) {
  MainManager* main = game.Main();
  EXPECT_EQ(main->pathGraph, &game->navigation);
  game.Frame();
  // Nothing has been scanned 0.05 s after the first frame; by 0.15 s the scan has run once.
  game.Step(0.05f);
  EXPECT_EQ(game->navigation.graph.scanCount(), 0);
  game.Step(0.1f);
  EXPECT_EQ(game->navigation.graph.scanCount(), 1);

  CommonUnit::PauseGame();
  // The request is made while paused and must be kept, not dropped: 0.5 s of paused time brings no
  // scan, then 0.15 s of game time does.
  main->ScanPathGraph();
  game.Step(0.5f);
  EXPECT_EQ(game->navigation.graph.scanCount(), 1) << "the delay runs on game time";
  CommonUnit::ContinueGame();
  game.Step(0.15f);
  EXPECT_EQ(game->navigation.graph.scanCount(), 2);
}

TEST_F(MainManagerTest, HidingTheBarsTwiceLeavesThemThreeHundredOff) {
  MainManager* main = game.Main();
  game.Frame();
  EXPECT_EQ(main->leftPos, 100);
  EXPECT_EQ(main->rightPos, 980);
  CommonUnit::PauseGame();  // the bars move on unscaled time
  main->HideLeftRightBar();
  game.Step(0.15f);
  // Targets are worked out from the remembered leftPos and rightPos, not from where the bars are
  // now: 100 - 300 = -200 and 980 + 300 = 1280. An offset from the current position would put the
  // left bar at -500 after the second call.
  main->HideLeftRightBar();
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(main->leftBar->localPosition().x, -200);
  EXPECT_FLOAT_EQ(main->rightBar->localPosition().x, 1280);
  main->ShowLeftRightBar();
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(main->leftBar->localPosition().x, 100);
  EXPECT_FLOAT_EQ(main->rightBar->localPosition().x, 980);
}

TEST_F(MainManagerTest, CameraShotStopsAndHidesTheJoystick) {
  MainManager* main = game.Main();
  GestureBaseController* joystick = game.Joystick();
  game.Frame();
  // Simulates a drag in progress. The shot must reset it to Up as well as hide the joystick, or
  // the old movement would still be set when the joystick returns.
  joystick->drag->downType = DownType::Move;
  main->StartCVC();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  EXPECT_FALSE(joystick->gameObject()->activeSelf());
  EXPECT_EQ(joystick->drag->downType, DownType::Up);
  main->StopCVC();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_TRUE(joystick->gameObject()->activeSelf());
}

// No joystick exists in this scene, so both calls must cope with its absence and still switch the
// panel.
TEST_F(MainManagerTest, CameraShotWithoutAJoystickOnlySetsThePanel) {
  MainManager* main = game.Main();
  main->StartCVC();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  main->StopCVC();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

TEST_F(MainManagerTest, APanelOpenedDuringACameraShotKeepsTheScreenWhenTheShotEnds) {
  MainManager* main = game.Main();
  GestureBaseController* joystick = game.Joystick();
  game.Frame();
  main->StartCVC();
  // The staff panel hands the screen back after an upgrade and its shot runs on; a
  // panel opens meanwhile.
  MainManager::curUIPanel = UIPanel::Event;
  // The panel returns to Main only if it is still CVC; here Event stays. The joystick is shown
  // again in both cases.
  main->StopCVC();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Event);
  EXPECT_TRUE(joystick->gameObject()->activeSelf());
}

TEST_F(MainManagerTest, PanelStateIsResetWhenASceneLoads) {
  MainManager::curUIPanel = UIPanel::Setting;
  game->LoadScene("AnotherScene");
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

TEST_F(MainManagerTest, CameraBlendsAreLoadedFromTheResource) {
  const std::string previousRoot = engine::Resources::Root();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fts_core_blends";
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the manager loads it.
  std::ofstream(dir / "CVCBlenderSettings.json")
      << R"({"default": {"time": 0.5}, "blends": [{"from": "PlayerCam", "to": "StaffCam", "time": 2}]})";
  engine::Resources::SetRoot(dir.string());
  MainManager* main = game.Main();
  game.Frame();
  // The resource root is global, so it is restored and the folder removed before the checks; a
  // failing ASSERT leaves the test at once and would skip any tidying placed after it.
  engine::Resources::SetRoot(previousRoot);
  std::filesystem::remove_all(dir);
  EXPECT_FLOAT_EQ(main->mainBrain->defaultBlend.time, 0.5f);
  ASSERT_EQ(main->mainBrain->customBlends.size(), 1u);
  EXPECT_EQ(main->mainBrain->customBlends[0].to, "StaffCam");
  EXPECT_FLOAT_EQ(main->mainBrain->customBlends[0].time, 2.0f);
}

}  // namespace
