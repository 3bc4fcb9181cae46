// The small interface pieces: tips, the novice guide, the help panel, the move
// hint, the button bounce and the item cell.
#include <gtest/gtest.h>

#include "core/common_unit.h"
#include "support/game_scene.h"
#include "ui/btn_ani.h"
#include "ui/help.h"
#include "ui/item_grid.h"
#include "ui/move_tip.h"
#include "ui/novice.h"
#include "ui/setting.h"
#include "ui/tip.h"

namespace {

// gtest builds a new fixture object for each test, so every test here starts with its own
// GameScene.
class ShellTest : public ::testing::Test {
 protected:
  test::GameScene game;
};

// ---- Tip ----

TEST_F(ShellTest, TwoTipsFloatSeparatelyAndAreDestroyed) {
  engine::Localization::SetTerms("English", {{"StrTipMoney", "Not enough money"}});
  Tip* tip = game->CreateObject("Tip", &game.Canvas()->transform)->AddComponent<Tip>();
  tip->tipTemplate = test::UIPrefab("TipText", true);
  CommonUnit::PauseGame();  // tips float on unscaled time
  Tip::ShowMoneyTip();
  // Stepping between the two calls gives the tips different ages: from here on the first is 0.3 s
  // older than the second.
  game.Step(0.3f);
  Tip::ShowMoneyTip();
  ASSERT_EQ(tip->transform()->children().size(), 2u);
  engine::Transform* first = tip->transform()->children()[0];
  engine::Transform* second = tip->transform()->children()[1];
  EXPECT_EQ(first->gameObject()->GetComponent<engine::Text>()->text, "Not enough money");
  // Read before any further step, so this is the height at which a tip starts.
  EXPECT_FLOAT_EQ(second->localPosition().y, 50);
  game.Step(0.2f);
  EXPECT_GT(first->localPosition().y, second->localPosition().y);
  EXPECT_GT(second->localPosition().y, 50);
  // The clock is now at 1.05 s: the first tip has run its full life and the second, 0.75 s old,
  // must still be there. The next 0.3 s brings the second to 1.05 s as well, so a change to the
  // tip's duration has to stay between these two ages or the steps must change with it.
  game.Step(0.55f);
  EXPECT_EQ(tip->transform()->children().size(), 1u) << "the first is gone after its second";
  game.Step(0.3f);
  EXPECT_TRUE(tip->transform()->children().empty());
}

TEST_F(ShellTest, TipShortcutsShowTheirTerms) {
  // Neither a tipTemplate nor any terms are set here, yet each shortcut must still add a child
  // with a Text.
  Tip* tip = game->CreateObject("Tip")->AddComponent<Tip>();
  const std::pair<void (*)(), const char*> table[] = {
      {&Tip::ShowMoneyTip, "StrTipMoney"},
      {&Tip::ShowUnlockTip, "StrTipUnlock"},
      {&Tip::ShowWaitTip, "StrTipWait"},
      {&Tip::ShowSignedInTip, "StrTipSignedIn"},
      {&Tip::ShowADTip, "StrTipAD"},
      {&Tip::ShowQuestsTip, "StrTipQuests"},
      {&Tip::ShowComingSoonTip, "StrTipComingSoon"},
  };
  for (const auto& [show, term] : table) {
    show();
    // No time passes inside the loop, so the tips of earlier rounds are still children; the newest
    // one is the last.
    const engine::Transform* text = tip->transform()->children().back();
    EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->text, term) << "untranslated terms show the key";
  }
}

// ---- Novice ----

class NoviceTest : public ShellTest {
 protected:
  // Builds a guide with three arrows. They are attached between BeginBuild and EndBuild, so the
  // guide is complete when the build ends, and the tests read which arrows show right after this
  // returns, without running a frame.
  Novice* Guide() {
    game->BeginBuild();
    engine::GameObject* obj = game->CreateObject("Novice");
    auto* novice = obj->AddComponent<Novice>();
    for (int i = 0; i < 3; ++i) novice->arrows.push_back(game->CreateObject("Arrow" + std::to_string(i)));
    game->EndBuild();
    return novice;
  }
  std::vector<bool> Shown(const Novice* novice) {
    std::vector<bool> shown;
    for (const engine::GameObject* arrow : novice->arrows) shown.push_back(arrow->activeSelf());
    return shown;
  }
};

TEST_F(NoviceTest, StepsAdvanceInOrderOnlyAndTheGuideIsGoneForGoodAfterStepFour) {
  Novice* novice = Guide();
  EXPECT_EQ(Shown(novice), (std::vector<bool>{false, false, false})) << "no arrow before the first sunflower";
  // Step 2 is out of turn while processNum is 0, so it must neither advance the guide nor write
  // the "Novice" key.
  novice->CompleteStep(2);
  EXPECT_EQ(novice->processNum, 0);
  EXPECT_FALSE(SceneData::HashKey("Novice"));

  // Row n is the state after step n: steps 0 and 1 lead to the first and second arrow, step 2
  // leaves none shown, and step 3 brings up the third.
  const std::vector<std::vector<bool>> expected = {
      {true, false, false}, {false, true, false}, {false, false, false}, {false, false, true}};
  for (int step = 0; step < 4; ++step) {
    Singleton<Novice>::InstanceIfExists()->CompleteStep(step);
    // The saved number is the next step to do, not the last one done: finishing step 0 stores 1.
    EXPECT_EQ(SceneData::GetInt("Novice"), step + 1);
    EXPECT_EQ(Shown(novice), expected[static_cast<std::size_t>(step)]) << "after step " << step;
  }
  novice->CompleteStep(4);
  EXPECT_EQ(SceneData::GetInt("Novice"), 5);
  // The guide and its arrows are counted only after a frame has passed, while the saved 5 is
  // checked at once.
  game.Frame();
  EXPECT_EQ(Singleton<Novice>::InstanceIfExists(), nullptr);
  EXPECT_EQ(game.CountObjects("Novice"), 0);
  EXPECT_EQ(game.CountObjects("Arrow2"), 0);

  // The saved 5 has to survive the relaunch, so the newly built guide finds itself finished and
  // removes itself and its arrows.
  game.Relaunch();
  Guide();
  game.Frame();
  EXPECT_EQ(Singleton<Novice>::InstanceIfExists(), nullptr) << "a relaunch after the first sale shows no guide";
  EXPECT_EQ(game.CountObjects("Arrow0"), 0);
}

TEST_F(NoviceTest, ResumesAtTheSavedStep) {
  // A saved 2 means steps 0 and 1 are done, so the arrow shown is the one that step 1 leaves in
  // the test above.
  SceneData::SetInt("Novice", 2);
  Novice* novice = Guide();
  EXPECT_EQ(novice->processNum, 2);
  EXPECT_EQ(Shown(novice), (std::vector<bool>{false, true, false}));
}

// ---- Help ----

class HelpTest : public ShellTest {
 protected:
  // Builds the help panel with its background hidden and runs one frame, after which the tests
  // expect the panel itself to be hidden too. The main manager is made first, as opening and
  // closing the panel also moves its left bar.
  Help* Build() {
    main = game.Main();
    game->BeginBuild();
    engine::GameObject* panel = game.UIObject("HelpPanel");
    auto* help = panel->AddComponent<Help>();
    help->helpPanel = panel;
    help->panelBG = game.UIObject("HelpBG");
    help->panelBG->SetActive(false);
    game->EndBuild();
    game.Frame();
    return help;
  }
  MainManager* main = nullptr;
};

TEST_F(HelpTest, OpensAndClosesByThePanelProtocol) {
  Help* help = Build();
  EXPECT_FALSE(help->gameObject()->activeSelf()) << "hidden at start";
  EXPECT_EQ(Help::Instance(), help);
  help->HelpBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Help);
  EXPECT_TRUE(help->helpPanel->activeSelf());
  EXPECT_TRUE(help->panelBG->activeSelf());
  EXPECT_TRUE(CommonUnit::isPauseGame);
  // 0.15 s is enough for both the panel to reach full size and the left bar to slide out to x =
  // -200, although the game is paused.
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(help->helpPanel->transform.localScale().x, Common::UIScale_S);
  EXPECT_FLOAT_EQ(main->leftBar->localPosition().x, -200);

  // Closing works in two stages: the current panel and the background change at once, while the
  // unpausing and the hiding of the panel wait for the shrink.
  help->CloseBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(help->panelBG->activeSelf());
  EXPECT_TRUE(CommonUnit::isPauseGame) << "the game continues when the shrink ends";
  game.Step(0.15f);
  EXPECT_FALSE(CommonUnit::isPauseGame);
  EXPECT_FALSE(help->helpPanel->activeSelf());
  EXPECT_FLOAT_EQ(main->leftBar->localPosition().x, 100);
}

TEST_F(HelpTest, CannotOpenWhileTheSettingsPanelIsOpen) {
  Help* help = Build();
  auto* setting = game->CreateObject("Setting")->AddComponent<Setting>();
  game.Frame();
  setting->SettingBtnOnclick();
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  help->HelpBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  EXPECT_FALSE(help->helpPanel->activeSelf());
  // Closing a help panel that is not open must change nothing; otherwise it would set the current
  // panel back to Main under the open settings.
  help->CloseBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
}

// ---- MoveTip, BtnAni, ItemGrid ----

TEST_F(ShellTest, MoveHintVanishesOnTheFirstDrag) {
  GestureBaseController* joystick = game.Joystick();
  game->CreateObject("MoveTip")->AddComponent<MoveTip>();
  game.Step(0.1f);
  // The press lands first without any movement, so the test can tell a touch from a drag. The move
  // that follows shifts the pointer by 100 on both axes, which the joystick must read as Move.
  game->ui.PointerDown({300, 500});
  game.Step(0.1f);
  EXPECT_EQ(game.CountObjects("MoveTip"), 1) << "a press alone keeps the hint";
  game->ui.PointerMove({400, 600});
  game.Step(0.1f);
  EXPECT_EQ(joystick->drag->downType, DownType::Move);
  EXPECT_EQ(game.CountObjects("MoveTip"), 0);
}

TEST_F(ShellTest, ButtonBouncesOnPressKeepingItsMirroring) {
  engine::Button* plain = game.ButtonObject("Plain");
  // The buttons stand 500 units apart, so each press below lands on its own button.
  plain->transform()->SetLocalPosition({300, 300, 0});
  plain->gameObject()->AddComponent<BtnAni>();
  engine::Button* mirrored = game.ButtonObject("Mirrored");
  mirrored->transform()->SetLocalPosition({800, 300, 0});
  mirrored->transform()->SetLocalScale({-1, 1, 1});
  mirrored->gameObject()->AddComponent<BtnAni>();
  int clicks = 0;
  plain->AddListener([&] { ++clicks; });
  game.Frame();
  CommonUnit::PauseGame();  // the bounce runs on unscaled time
  game->ui.PointerDown({300, 300});
  game->ui.PointerDown({800, 300});
  // The shrink takes 0.1 s, so this step ends at its lowest point: 0.9 for the plain button and
  // -0.9 on x for the mirrored one.
  game.Step(0.1f);
  EXPECT_NEAR(plain->transform()->localScale().x, 0.9f, 1e-4f);
  EXPECT_NEAR(mirrored->transform()->localScale().x, -0.9f, 1e-4f);
  EXPECT_NEAR(mirrored->transform()->localScale().y, 0.9f, 1e-4f);
  // The way back takes another 0.1 s; the extra 0.02 s lets it finish, so the scales can be
  // compared exactly.
  game.Step(0.12f);
  EXPECT_EQ(plain->transform()->localScale(), engine::Vec3::One());
  EXPECT_EQ(mirrored->transform()->localScale(), (engine::Vec3{-1, 1, 1}));

  // The earlier presses were never released and must not count, so this full press and release
  // gives the one click expected, even while the game is paused.
  game->ui.PointerDown({300, 300});
  game->ui.PointerUp({300, 300});
  game.Frame();
  EXPECT_EQ(clicks, 1) << "the bounce does not swallow the tap";
}

TEST_F(ShellTest, ItemGridShowsIconAndCount) {
  Common* common = game.Registry();
  engine::GameObject* cell = game.UIObject("Grid");
  auto* grid = cell->AddComponent<ItemGrid>();
  grid->itemImg = cell->AddComponent<engine::Image>();
  grid->itemCountText = game.TextObject("Count", &cell->transform);
  // Hidden first, so that UpdateGrid has to bring the cell back by itself.
  grid->Hide();
  EXPECT_FALSE(cell->activeSelf());
  grid->UpdateGrid(ItemType::Honey, 12);
  EXPECT_TRUE(cell->activeSelf());
  EXPECT_EQ(grid->itemImg->sprite, common->honeySprite);
  EXPECT_EQ(grid->itemCountText->text, "12");
}

}  // namespace
