// Signs a player reads on the real Scene1: a thief who has stolen shouts "Thief!" and,
// while he is off screen, an arrow at the screen's edge points his way; the blind box
// that a draw picks opens (its lid swings up over the prize, at once with Reduce
// motion) and closes again when the prize is taken.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data_manager.h"
#include "e2e/scene1_game.h"
#include "engine/localization.h"
#include "progression/blind_box.h"
#include "progression/box_lid.h"
#include "staff/thief.h"
#include "staff/thief_arrow.h"
#include "store/character_manager.h"
#include "ui/screen_point.h"

namespace {

using e2e::Scene1Game;

TEST(TheftSigns, AThiefShoutsThiefAndTheEdgeArrowPointsToHimOffScreen) {
  Scene1Game g;
  Scene1Game::SaveCounterHolding(30);
  g.Load();
  g.CloseSelfOpeningPanels();
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  engine::GameObject* edge = g.FindAny("ThiefEdgeArrow");
  ASSERT_NE(edge, nullptr);
  EXPECT_FALSE(edge->activeInHierarchy()) << "an arrow with no thief";

  engine::WeakRef<Thief> robber(g.SendThiefToRob());
  ASSERT_TRUE(robber);
  engine::GameObject* shout = robber->demon;
  ASSERT_NE(shout, nullptr);
  EXPECT_TRUE(shout->activeInHierarchy());
  const auto* text = shout->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->DisplayText(), "Thief!");
  engine::Localization::SetLanguage("German");
  EXPECT_EQ(text->DisplayText(), "Dieb!");
  engine::Localization::SetLanguage("English");

  // The player walks off, away from the thief, until he is off screen: the arrow
  // points from the screen's centre towards where he is.
  bool checked = false;
  for (int i = 0; i < 60 * 20 && robber && !checked; ++i) {
    g.Steer(g.playerPos() - robber->transform()->Position());
    g.Frame();
    const ScreenPoint p = WorldToScreen(g.scene(), robber->transform()->Position() + engine::Vec3{0, 1, 0});
    if (p.Inside(0) || !p.found) continue;
    ASSERT_TRUE(edge->activeInHierarchy()) << "the thief is off screen and nothing points to him";
    const engine::Vec2 centre{engine::kReferenceWidth / 2, engine::kReferenceHeight / 2};
    const engine::Vec3 at = edge->transform.localPosition();
    const float ax = at.x - centre.x, ay = at.y - centre.y, tx = p.at.x - centre.x, ty = p.at.y - centre.y;
    const float cosine = (ax * tx + ay * ty) / (std::hypot(ax, ay) * std::hypot(tx, ty));
    EXPECT_GT(cosine, 0.99f) << "the arrow stands away from the thief's direction";
    checked = true;
  }
  g.Release();
  EXPECT_TRUE(checked) << "the thief never left the screen";
}

class OpeningBox : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override { DataManager::isReduceMotion = false; }
};

TEST_P(OpeningBox, TheChosenBoxOpensAndClosesWhenThePrizeIsTaken) {
  const bool reduceMotion = GetParam();
  Scene1Game g;
  Scene1Game::SaveEveryAreaBuilt();
  engine::Prefs::Global().SetInt("Scene1/moneyCount", 1000);
  g.Load();
  g.CloseSelfOpeningPanels();
  DataManager::isReduceMotion = reduceMotion;
  engine::GameObject* pad = g.FindAny("BlindBoxPad");
  ASSERT_NE(pad, nullptr);
  const std::vector<engine::Vec3> route = g.Route(pad->transform.Position(), {pad});
  std::size_t next = 0;
  ASSERT_TRUE(g.StepUntil(
      [&] {
        if (MainManager::curUIPanel == UIPanel::BlindBox) return true;
        while (next + 1 < route.size() && e2e::FlatDistance(g.playerPos(), route[next]) < 0.25f) ++next;
        if (next < route.size()) g.Steer(route[next] - g.playerPos());
        return false;
      },
      40));
  g.Release();
  g.Step(0.5f);
  BlindBox* box = BlindBox::InstanceIfExists();
  ASSERT_NE(box, nullptr);
  std::vector<BoxLid*> lids;
  for (engine::Animator* ani : box->blineBoxAnis) lids.push_back(ani->gameObject()->GetComponent<BoxLid>());
  for (BoxLid* lid : lids) {
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->isOpen());
  }
  g.Tap(g.Child("BlindPanel", "BlindWindow/DrawBtn"));
  // The moment the box opens: a smooth swing, or open at once with Reduce motion.
  ASSERT_TRUE(g.StepUntil([&] { return lids[static_cast<std::size_t>(box->selectNum)]->isOpen(); }, 5));
  // How far the lid's front edge has turned up and back about its rear edge, in degrees.
  const auto angle = [](const BoxLid* l) {
    const engine::Vec3 front = l->lid->localRotation() * engine::Vec3{0, 0, -1};
    return std::atan2(front.y, -front.z) / engine::kDeg2Rad;
  };
  BoxLid* chosen = lids[static_cast<std::size_t>(box->selectNum)];
  if (reduceMotion)
    EXPECT_NEAR(angle(chosen), BoxLid::kOpenAngle, 1.0f) << "with Reduce motion the lid is open at once";
  else
    EXPECT_LT(angle(chosen), BoxLid::kOpenAngle * 0.5f) << "the lid jumped open";
  ASSERT_TRUE(g.StepUntil([&] { return box->resultWindow->activeSelf(); }, 5));
  g.Step(0.5f);
  for (std::size_t i = 0; i < lids.size(); ++i) {
    SCOPED_TRACE(i);
    const bool isChosen = lids[i] == chosen;
    EXPECT_EQ(lids[i]->isOpen(), isChosen);
    EXPECT_NEAR(angle(lids[i]), isChosen ? BoxLid::kOpenAngle : 0.0f, 1.0f);
    EXPECT_NEAR(lids[i]->prize->localScale().x, isChosen ? 1.0f : 0.0f, 0.01f);
  }
  g.Tap(g.Child("BlindPanel", "ResultWindow/TakeBtn"));
  g.Step(0.5f);
  EXPECT_FALSE(chosen->isOpen()) << "the box stays open after the prize was taken";
}

INSTANTIATE_TEST_SUITE_P(Motion, OpeningBox, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ReduceMotion" : "FullMotion");
                         });

}  // namespace
