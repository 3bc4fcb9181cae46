// The first minute on a fresh save, played through the joystick: from the first
// second one guide marker stands on the pad to use next, one step at a time — buy
// the field, pick at its pad, buy the rack, stock it, buy the counter, stand on its
// settle pad, then take the takings off its money pad — and the guide is gone once
// they are taken; collecting floats "+$N" over the player. A marked pad off screen
// gets an arrow at the screen's edge pointing to it.
#include <gtest/gtest.h>

#include <vector>

#include "areas/area_ground.h"
#include "areas/build_area.h"
#include "e2e/scene1_game.h"
#include "store/rack.h"
#include "ui/guide_pointer.h"
#include "ui/novice.h"
#include "ui/screen_point.h"

namespace {

using e2e::Scene1Game;

engine::GameObject* Pad(Area* area, int num) {
  engine::Transform* t = area->gameObject()->transform.Find("Model/AreaGround" + std::to_string(num));
  return t ? t->gameObject() : nullptr;
}

std::vector<engine::GameObject*> ShownMarkers(Scene1Game& g) {
  std::vector<engine::GameObject*> shown;
  for (const auto& o : g.scene().objects())
    if (!o->isDestroyed() && o->name == "NoviceArrow" && o->activeInHierarchy()) shown.push_back(o.get());
  return shown;
}

// Fails unless exactly one marker shows, standing on `target`.
void ExpectMarkerOn(Scene1Game& g, engine::GameObject* target, const char* what) {
  ASSERT_NE(target, nullptr) << what;
  const std::vector<engine::GameObject*> shown = ShownMarkers(g);
  ASSERT_EQ(shown.size(), 1u) << what;
  EXPECT_LT(e2e::FlatDistance(shown[0]->transform.Position(), target->transform.Position()), 0.05f) << what;
}

// Buys `area` at its purchase pad, where the marker stands, checking the label.
void BuyWhereTheMarkerStands(Scene1Game& g, Area* area) {
  const std::string key = area->gameObject()->name;
  ExpectMarkerOn(g, area->buildArea->gameObject(), key.c_str());
  // The pad's label shows what it builds and the price beside the money icon.
  engine::Transform* label = area->buildArea->canvasTrans;
  ASSERT_NE(label, nullptr) << key;
  for (const char* part : {"Picture", "MoneyIcon"}) EXPECT_NE(label->Find(part), nullptr) << key << " has no " << part;
  EXPECT_EQ(area->buildArea->needMoneyText->text, std::to_string(area->buildPrice)) << key;
  g.WalkTo(area->buildArea->gameObject());
  // While the player pays, the label floats over the figure's head (the cap's top
  // at 1.51), its lowest part (the paid bar, 84 below its centre) included.
  g.Step(0.2f);
  const float reach = 84 * label->gameObject()->GetComponent<engine::Canvas>()->worldScale * label->LossyScale().y;
  EXPECT_GT(label->Position().y - reach, g.playerPos().y + 1.51f) << key;
  ASSERT_TRUE(g.StepUntil([&] { return area->areaData.areaState == AreaState::Build; }, 10)) << key;
  g.Step(1.0f);  // the new spot's build animation
}

TEST(FirstMinuteGuide, AMarkerStandsOnEachNextPadFromTheFirstSecondUntilTheFirstTakingsAreCollected) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();  // about one second
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  auto* rack = g.Find<Rack>("SunflowerRack0");
  auto* field = g.Find<Area>("SunflowerField0");
  ASSERT_TRUE(counter && rack && field);

  // Buy the field, then pick its sunflowers at its pad.
  BuyWhereTheMarkerStands(g, field);
  ExpectMarkerOn(g, Pad(field, 0), "the field's pad");
  g.WalkTo(Pad(field, 0));
  ASSERT_TRUE(g.StepUntil([&] { return !g.player()->handItemList.empty(); }, 12));
  g.Step(1.0f);
  // Buy the rack, then stock it.
  g.WalkTo(Scene1Game::Description().playerPos);  // by the open middle of the map
  BuyWhereTheMarkerStands(g, rack);
  ExpectMarkerOn(g, Pad(rack, 0), "the rack's pad");
  g.WalkTo(Pad(rack, 0));
  ASSERT_TRUE(g.StepUntil([&] { return !rack->stack.empty(); }, 5));
  g.Step(0.5f);
  // Buy the counter, then stand on its settle pad (pad 0: standing there settles;
  // pad 1 collects the money).
  BuyWhereTheMarkerStands(g, counter);
  engine::GameObject* settle = Pad(counter, 0);
  ASSERT_EQ(settle->GetComponent<AreaGround>()->areaGroundNum, 0);
  ExpectMarkerOn(g, settle, "the counter's settle pad");
  g.WalkTo(settle);
  ASSERT_TRUE(counter->isPlayerSettleStay);
  ASSERT_TRUE(g.StepUntil([&] { return Novice::InstanceIfExists() == nullptr; }, 120))
      << "the guide did not end with the sale";
  ASSERT_TRUE(g.StepUntil([&] { return counter->totalMoneyCount >= 5; }, 60)) << "no bundle to collect";
  g.Step(0.1f);

  // Collecting, where the marker now stands: "+$N" floats up over the player, on a
  // canvas above every panel.
  ExpectMarkerOn(g, Pad(counter, 1), "the counter's money pad");
  g.WalkTo(Pad(counter, 1));
  engine::GameObject* plus = nullptr;
  ASSERT_TRUE(g.StepUntil([&] { return (plus = g.FindAny("GetMoneyText")) != nullptr; }, 3));
  const auto* text = plus->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text.rfind("+$", 0), 0u);
  EXPECT_GT(text->outlineColor.a, 0.5f);
  const auto* canvas = plus->GetComponentInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(canvas->sortingOrder, g.FindAny("Panels")->GetComponent<engine::Canvas>()->sortingOrder);
  engine::Vec2 mn, mx;
  plus->GetComponent<engine::UIRect>()->ScreenRect(mn, mx);
  EXPECT_LT(mx.y, engine::kReferenceHeight);  // never clipped at the top edge
  g.Step(0.2f);
  EXPECT_TRUE(ShownMarkers(g).empty());
  EXPECT_EQ(g.FindAny("GuideEdgeArrow"), nullptr);
}

// Walking away from the marked pad until it leaves the screen: an arrow at the
// screen's edge points towards it, and goes when the pad is back in sight.
TEST(FirstMinuteGuide, AMarkedPadOffScreenGetsAnArrowAtTheScreensEdgePointingToIt) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();
  auto* field = g.Find<Area>("SunflowerField0");
  ASSERT_NE(field, nullptr);
  engine::GameObject* marked = field->buildArea->gameObject();
  engine::GameObject* edge = g.FindAny("GuideEdgeArrow");
  ASSERT_NE(edge, nullptr);

  struct Away {
    const char* where;
    engine::Vec3 to;
  };
  for (const Away& a : {Away{"in the shop's far corner", {14, 0, 19}}, Away{"by the east fields", {15, 0, -13}}}) {
    g.WalkTo(a.to);
    g.Step(0.5f);  // the camera catches up
    const ScreenPoint pad = WorldToScreen(g.scene(), marked->transform.Position());
    ASSERT_FALSE(pad.Inside(0)) << a.where << ": the pad is still on screen";
    ASSERT_TRUE(edge->activeInHierarchy()) << a.where;
    // Inside the screen, near an edge, pointing from the screen's centre towards the pad.
    const engine::Vec3 at = edge->transform.Position();
    EXPECT_TRUE(at.x > 0 && at.x < engine::kReferenceWidth && at.y > 0 && at.y < engine::kReferenceHeight) << a.where;
    // On the border of the rectangle the arrow keeps to (it nudges 18 inwards).
    const float byX = std::fabs(std::fabs(at.x - engine::kReferenceWidth / 2) -
                                (engine::kReferenceWidth / 2 - GuidePointer::kEdgeInsetX));
    const float byY = std::fabs(std::fabs(at.y - engine::kReferenceHeight / 2) -
                                (engine::kReferenceHeight / 2 - GuidePointer::kEdgeInsetY));
    EXPECT_LT(std::min(byX, byY), 20.0f) << a.where;
    const engine::Vec3 along = edge->transform.Rotation() * engine::Vec3{0, -1, 0};
    engine::Vec2 want{pad.at.x - engine::kReferenceWidth / 2, pad.at.y - engine::kReferenceHeight / 2};
    const float len = std::sqrt(want.x * want.x + want.y * want.y);
    EXPECT_GT((along.x * want.x + along.y * want.y) / len, 0.98f) << a.where << ": it points elsewhere";
  }
  g.WalkTo(engine::Vec3{-4.5f, 0, 1});  // beside the field's pad
  g.Step(1.0f);
  ASSERT_TRUE(WorldToScreen(g.scene(), marked->transform.Position()).Inside(GuidePointer::kEdgeInsetX));
  EXPECT_FALSE(edge->activeInHierarchy()) << "the arrow stays with the pad in sight";
}

}  // namespace
