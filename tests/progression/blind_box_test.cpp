// Blind box: the price, the draw and its bands, the redraw, and the close buttons.
#include <gtest/gtest.h>

#include <set>

#include "progression_scene.h"

namespace {

using test::ProgressionScene;

// Fixture for the blind box tests. Each test starts with the box built and one frame run, so the
// component has already hidden its own object before ShowBlindWindow is called.
class BlindBoxTest : public ::testing::Test {
 protected:
  ProgressionScene game;
  BlindBox* box = nullptr;

  void SetUp() override {
    game.Ads();  // isNotAd: a redraw is granted at once
    box = game.Box();
    game.Frame();
  }
  // Counts the "Open" triggers sent to the animator of box i, from 0 to 2. The sum over the three
  // boxes is the number of draws that reached an opening.
  int Opened(int i) const { return box->blineBoxAnis[static_cast<std::size_t>(i)]->TriggerCount("Open"); }
};

TEST_F(BlindBoxTest, OpensThroughThePlayersHookAndHidesOnStart) {
  EXPECT_FALSE(box->gameObject()->activeSelf());
  for (auto* mat : box->blindBoxMats) EXPECT_EQ(mat->color, box->defaultColor);
  // An assertion rather than an expectation, because the next line calls the hook and must not run
  // when none is set.
  ASSERT_TRUE(PlayerController::onShowBlindWindow);
  PlayerController::onShowBlindWindow();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::BlindBox);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  EXPECT_TRUE(box->blindCVC->activeSelf());
  EXPECT_FALSE(box->worldUICamera->activeSelf());
  EXPECT_TRUE(box->blindWindow->activeSelf());
  EXPECT_FALSE(box->resultWindow->activeSelf());
}

TEST_F(BlindBoxTest, ExactlyOneHundredDrawsAndLessIsRefused) {
  box->ShowBlindWindow();
  game.SetMoney(99);
  box->DrawBtnOnclick();
  EXPECT_EQ(game.Money(), 99);
  EXPECT_EQ(game.TipsShowing("StrTipMoney"), 1);
  EXPECT_EQ(game.Played("warning"), 1);
  game.SetMoney(100);
  // The price may take the last coin: 100 - 100 leaves 0, and the shown count follows in the same
  // call, before any frame runs.
  box->DrawBtnOnclick();
  EXPECT_EQ(game.Money(), 0);
  EXPECT_EQ(AssetManager::Instance()->showMoneyCount, 0);
  EXPECT_EQ(box->blindPanel->transform.localScale().x, 0.0f);
}

TEST_F(BlindBoxTest, EachOpenedBoxPaysFromItsBand) {
  box->ShowBlindWindow();
  std::set<int> boxes;
  for (int draw = 0; draw < 24; ++draw) {
    // Redraw is called directly, so the loop needs no money and no button press. The 3 s step then
    // lets the opening finish before the result is read.
    box->Redraw();
    game.Step(3, 0.05f);
    ASSERT_TRUE(box->resultWindow->activeSelf());
    // Both ends belong to the band, so box 0 may pay exactly 10 or exactly 30.
    const auto [lo, hi] = BlindBox::PrizeBand(box->selectNum);
    EXPECT_GE(box->rewardCount, lo);
    EXPECT_LE(box->rewardCount, hi);
    EXPECT_EQ(box->rewardText->text, "+$" + std::to_string(box->rewardCount));
    EXPECT_EQ(box->blindBoxMats[static_cast<std::size_t>(box->selectNum)]->color, box->defaultColor);
    boxes.insert(box->selectNum);
  }
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(Opened(0) + Opened(1) + Opened(2), 24);
  const std::pair<int, int> bands[] = {{10, 30}, {60, 110}, {140, 180}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(BlindBox::PrizeBand(i), bands[i]);
}

TEST_F(BlindBoxTest, ARedrawNeitherChargesNorPaysThePrizeOnShow) {
  box->ShowBlindWindow();
  game.SetMoney(150);
  box->DrawBtnOnclick();
  game.Step(3, 0.05f);
  box->RedrawBtnOnclick();
  // 150 - 100 = 50 after the paid draw. The redraw leaves 50 untouched, and the first prize is
  // dropped instead of being added.
  EXPECT_EQ(game.Money(), 50);
  game.Step(3, 0.05f);
  const int second = box->rewardCount;
  box->ResultCloseBtnOnclick();
  EXPECT_EQ(game.Money(), 50 + second);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  game.Step(0.2f);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  EXPECT_TRUE(box->worldUICamera->activeSelf());
  EXPECT_EQ(game->time.timeScale, 1.0f);
  EXPECT_EQ(box->blineBoxAnis[0]->TriggerCount("Idle"), 2);  // the redraw and the close cover the boxes
}

TEST_F(BlindBoxTest, TheCloseButtonsActOnlyForTheOpenBlindBox) {
  box->ShowBlindWindow();
  game.SetMoney(200);
  box->DrawBtnOnclick();
  game.Step(3, 0.05f);
  // With another panel current, both close buttons must do nothing: the money stays at 200 - 100 =
  // 100 and the prize on show is not paid.
  MainManager::curUIPanel = UIPanel::Task;
  box->ResultCloseBtnOnclick();
  box->BlindCloseBtnOnclick();
  EXPECT_EQ(game.Money(), 100);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Task);
  MainManager::curUIPanel = UIPanel::BlindBox;
  box->BlindCloseBtnOnclick();  // closes without paying
  EXPECT_EQ(game.Money(), 100);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

TEST_F(BlindBoxTest, ADrawAskedForWhileThePanelGrowsKeepsThePanelAwayUntilTheResult) {
  box->ShowBlindWindow();
  game.SetMoney(200);
  // Half way through the panel's opening growth (0.4 s wait, then 0.1 s).
  game.Step(0.45f, 0.05f);
  ASSERT_GT(box->blindPanel->transform.localScale().x, 0.0f);
  box->DrawBtnOnclick();
  // Passes the 0.5 s at which the growth would have ended, so a growth still running would show
  // here as a scale above 0.
  game.Step(0.2f, 0.05f);
  EXPECT_EQ(box->blindPanel->transform.localScale().x, 0.0f) << "the offer must not come back over the draw";
  game.Step(3, 0.05f);
  EXPECT_TRUE(box->resultWindow->activeSelf());
  EXPECT_GT(box->blindPanel->transform.localScale().x, 0.0f);
  EXPECT_EQ(game.Money(), 100);
}

}  // namespace
