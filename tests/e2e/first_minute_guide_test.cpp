// The first minute on a fresh save, played through the joystick: from the first
// second one guide marker stands on the pad to use next — the three first purchase
// pads in turn, the field's pad, the rack's pad, then the counter's settle pad — and
// the guide is gone after the first sale; collecting it floats "+$N" over the player.
#include <gtest/gtest.h>

#include <vector>

#include "areas/area_ground.h"
#include "areas/build_area.h"
#include "e2e/scene1_game.h"
#include "store/rack.h"
#include "ui/novice.h"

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

TEST(FirstMinuteGuide, AMarkerStandsOnEachNextPadFromTheFirstSecondUntilTheFirstSale) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();  // about one second
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  auto* rack = g.Find<Rack>("SunflowerRack0");
  auto* field = g.Find<Area>("SunflowerField0");
  ASSERT_TRUE(counter && rack && field);

  // Buy the three first spots (rack, field, counter), each where the marker stands.
  for (Area* area : {static_cast<Area*>(rack), field, static_cast<Area*>(counter)}) {
    const std::string key = area->gameObject()->name;
    ExpectMarkerOn(g, area->buildArea->gameObject(), key.c_str());
    // The pad's label shows what it builds and the price beside the money icon.
    engine::Transform* label = area->buildArea->canvasTrans;
    ASSERT_NE(label, nullptr) << key;
    for (const char* part : {"Picture", "MoneyIcon"})
      EXPECT_NE(label->Find(part), nullptr) << key << " has no " << part;
    EXPECT_EQ(area->buildArea->needMoneyText->text, std::to_string(area->buildPrice)) << key;
    g.WalkTo(Scene1Game::Description().playerPos);  // by the open middle of the map
    g.WalkTo(area->buildArea->gameObject());
    // While the player pays, the label floats over the figure's head (the cap's top
    // at 1.51), its lowest part (the paid bar, 84 below its centre) included.
    g.Step(0.2f);
    const float reach = 84 * label->gameObject()->GetComponent<engine::Canvas>()->worldScale * label->LossyScale().y;
    EXPECT_GT(label->Position().y - reach, g.playerPos().y + 1.51f) << key;
    ASSERT_TRUE(g.StepUntil([&] { return area->areaData.areaState == AreaState::Build; }, 10)) << key;
    g.Step(1.0f);  // the new spot's build animation
  }
  // Pick the sunflowers at the field's pad.
  ExpectMarkerOn(g, Pad(field, 0), "the field's pad");
  g.WalkTo(Pad(field, 0));
  ASSERT_TRUE(g.StepUntil([&] { return !g.player()->handItemList.empty(); }, 12));
  g.Step(1.0f);
  // Stock the rack.
  ExpectMarkerOn(g, Pad(rack, 0), "the rack's pad");
  g.WalkTo(Pad(rack, 0));
  ASSERT_TRUE(g.StepUntil([&] { return !rack->stack.empty(); }, 5));
  g.Step(0.5f);
  // The settle pad (pad 0: standing there settles; pad 1 collects the money).
  engine::GameObject* settle = Pad(counter, 0);
  ASSERT_EQ(settle->GetComponent<AreaGround>()->areaGroundNum, 0);
  ExpectMarkerOn(g, settle, "the counter's settle pad");
  g.WalkTo(settle);
  ASSERT_TRUE(counter->isPlayerSettleStay);
  ASSERT_TRUE(g.StepUntil([&] { return Novice::InstanceIfExists() == nullptr; }, 120))
      << "the guide did not end with the sale";
  ASSERT_TRUE(g.StepUntil([&] { return counter->totalMoneyCount >= 5; }, 60)) << "no bundle to collect";

  // Collecting: "+$N" floats up over the player, on a canvas above every panel.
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
  EXPECT_TRUE(ShownMarkers(g).empty());
}

}  // namespace
