// The labels and bars standing over places in the world (a pad's price, a pile's count, a
// staff circle's name, the blind box's price, a customer's wish bubble, the counter's
// checkout bar, the marks over the figures: "max", "Thief!", a level gained) keep clear of
// the side bars and the money counter: in the real built Scene1 seen through its game camera, each label slid as
// far towards a screen edge as its margins let it still ends short of the bar buttons
// there, in every language, and below the counter at the top; and a label whose place
// has left the screen leaves with it.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "engine/camera.h"
#include "render/label_slide.h"
#include "render/text.h"
#include "store/character_manager.h"

namespace {

// The object's x on its screen canvas, in reference units (bars and buttons are not scaled).
float CanvasX(const engine::Transform& t) {
  float x = 0;
  for (const engine::Transform* p = &t; p && !p->gameObject()->GetComponent<engine::Canvas>(); p = p->parent())
    x += p->localPosition().x;
  return x;
}

struct Bar {
  float inner = 0;                          // the bar buttons' edge nearest the screen's middle
  float lowest = engine::kReferenceHeight;  // the lowest button's centre, from the bottom
};

// The buttons under a side bar, with their names: how far in they reach and how low they go.
Bar Measure(engine::Scene& scene, const engine::Transform* bar, bool left) {
  Bar b;
  b.inner = left ? 0 : engine::kReferenceWidth;
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed() || !o->GetComponent<engine::Button>() || !o->transform.IsChildOf(bar)) continue;
    const auto* rect = o->GetComponent<engine::UIRect>();
    float half = rect ? rect->size.x / 2 : 0;
    // The button's name under it reaches as far as its rectangle.
    if (const engine::Transform* name = o->transform.Find("Label"))
      if (const auto* r = name->gameObject()->GetComponent<engine::UIRect>())
        half = std::max(half, std::fabs(name->localPosition().x) + r->size.x / 2);
    const float x = CanvasX(o->transform);
    b.inner = left ? std::max(b.inner, x + half) : std::min(b.inner, x - half);
    float y = 0;
    for (const engine::Transform* p = &o->transform; p && !p->gameObject()->GetComponent<engine::Canvas>();
         p = p->parent())
      y += p->localPosition().y;
    b.lowest = std::min(b.lowest, y);
  }
  return b;
}

// How far a label reaches from its centre, in its own units: `half` to either side
// (pictures by their size, texts with a word to translate by the widest translation,
// other texts by the room laid out for them) and `up` (by the room of each part).
struct Reach {
  float half = 0, up = 0;
};
Reach ReachOf(engine::Scene& scene, const engine::GameObject& label, render::TextRenderer& text) {
  Reach r;
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed() || o.get() == &label || !o->transform.IsChildOf(&label.transform)) continue;
    const auto* rect = o->GetComponent<engine::UIRect>();
    if (!rect) continue;
    float width = rect->size.x;
    const auto* t = o->GetComponent<engine::Text>();
    if (t && !t->termKey.empty()) {
      width = 0;
      for (const std::string& language : engine::Localization::Languages()) {
        engine::Localization::SetLanguage(language);
        text.SetLanguageHint(language);
        render::TextStyle style;
        style.pixelSize = static_cast<int>(t->fontSize);
        style.bold = t->bold;
        width = std::max(width, static_cast<float>(text.MeasureLine(engine::Localization::Get(t->termKey), style)));
      }
      engine::Localization::SetLanguage("English");
    }
    r.half = std::max(r.half, std::fabs(o->transform.localPosition().x) + width / 2);
    r.up = std::max(r.up, o->transform.localPosition().y + rect->size.y / 2);
  }
  return r;
}

TEST(WorldLabels, EveryLabelAndBarInTheWorldKeepsClearOfTheSideBars) {
  render::TextRenderer text{false};
  if (!text.hasFonts()) GTEST_SKIP() << "no fonts";
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveAllStaffHired();
  game.Load();
  game.CloseSelfOpeningPanels();
  // A thief comes in, with his shout over him.
  ASSERT_NE(CharacterManager::InstanceIfExists(), nullptr);
  CharacterManager::InstanceIfExists()->SpawnThief();
  game.Step(1.0f);

  MainManager* main = MainManager::Instance();
  ASSERT_NE(main, nullptr);
  const Bar left = Measure(game.scene(), main->leftBar, true);
  const Bar right = Measure(game.scene(), main->rightBar, false);
  ASSERT_GT(left.inner, 0) << "no buttons on the left bar";
  ASSERT_LT(right.inner, engine::kReferenceWidth) << "no buttons on the right bar";
  // The bars swap sides when the layout runs right to left: keep clear of the wider one.
  const float clearance = std::max(left.inner, engine::kReferenceWidth - right.inner);
  const float barLowest = std::min(left.lowest, right.lowest);
  engine::Vec2 counterMin, counterMax;
  engine::GameObject* counter = game.FindAny("MoneyCounter");
  ASSERT_NE(counter, nullptr);
  counter->GetComponent<engine::UIRect>()->ScreenRect(counterMin, counterMax);
  const float counterDepth = engine::kReferenceHeight - counterMin.y;  // below the top edge

  const engine::Camera* cam = game.scene().FindObjectOfType<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  const engine::Transform& eye = cam->gameObject()->transform;
  const float tanHalf = std::tan(cam->fieldOfView * 0.5f * engine::kDeg2Rad);
  // How large a label at `height` above the floor looks where it stands at `screenY`
  // (reference units from the bottom): reference units on screen per world unit there.
  auto screenPerWorld = [&](float height, float screenY) {
    const float ndcY = screenY / engine::kReferenceHeight * 2 - 1;
    const engine::Vec3 ray = eye.Rotation() * engine::Vec3{0, ndcY * tanHalf, 1};
    const engine::Vec3 forward = eye.Rotation() * engine::Vec3::Forward();
    if (ray.y > -1e-4f) return 0.0f;
    const float along = (height - eye.Position().y) / ray.y;
    const float depth = engine::Vec3::Dot(ray * along, forward);
    return engine::kReferenceHeight / (2 * depth * tanHalf);
  };

  std::map<std::string, int> seen;
  for (const auto& o : game.scene().objects()) {
    const auto* canvas = o->isDestroyed() ? nullptr : o->GetComponent<engine::Canvas>();
    if (!canvas || !canvas->worldSpace) continue;
    const std::string& kind = o->name;
    // Every label and bar standing in the world; the guide's marker alone stands on its
    // spot wherever that is, and an arrow at the screen's edge takes over when it is off.
    if (kind == "Bob") continue;
    ++seen[kind];
    // Level with the lowest bar button, and where the top margin holds it.
    const float scale = screenPerWorld(o->transform.Position().y, barLowest) * canvas->worldScale;
    const float topScale =
        screenPerWorld(o->transform.Position().y, engine::kReferenceHeight - canvas->topMargin) * canvas->worldScale;
    ASSERT_GT(scale, 0) << kind << " above the camera";
    ASSERT_GT(topScale, 0) << kind << " above the camera";
    const Reach own = ReachOf(game.scene(), *o, text);
    EXPECT_GE(canvas->topMargin - own.up * topScale, counterDepth)
        << kind << ": top margin " << canvas->topMargin << " lets it reach under the money counter";
    // However large a close shot makes it, its edges stop short of the bars and the counter.
    EXPECT_GE(canvas->sideReach, clearance) << kind << ": its edge may reach under the side bars";
    EXPECT_GE(canvas->topReach, counterDepth) << kind << ": its top may reach under the money counter";
    const float reach = own.half * scale;
    EXPECT_GE(canvas->screenMargin - reach, clearance)
        << kind << " under " << (o->transform.parent() ? o->transform.parent()->gameObject()->name : "") << ": margin "
        << canvas->screenMargin << " leaves its edge " << canvas->screenMargin - reach
        << " from the screen's side, the bar buttons reach " << clearance;
  }
  for (const char* kind : {"PriceLabel", "AreaUI", "Label", "BlindBoxLabel", "CustomerCanvas", "SettleCanvas",
                           "MaxText", "UpgradeImg", "RecycleMark", "Demon"})
    EXPECT_GT(seen[kind], 0) << "no " << kind << " in the scene";
}

// Across a picture 540 pixels wide that starts at 10, with labels kept 100 inside.
struct SlideCase {
  float anchor, drawn;
  const char* where;
};

TEST(WorldLabels, ALabelStaysInsideTheMarginsWhileItsPlaceIsOnScreenAndLeavesWithIt) {
  const SlideCase cases[] = {
      {300, 300, "in the middle: where it stands"},
      {110, 110, "on the margin"},
      {40, 110, "under the left bar: just inside it"},
      {10, 110, "at the left edge"},
      {-30, 70, "off the left edge: carried out with its place"},
      {-200, -100, "far off the left edge: off screen too"},
      {500, 450, "under the right bar"},
      {600, 500, "off the right edge"},
  };
  for (const SlideCase& c : cases)
    EXPECT_FLOAT_EQ(render::SlideIntoMargins(c.anchor, 10, 550, 100), c.drawn) << c.where;
  // A picture too narrow for both margins keeps the label at the left one.
  EXPECT_FLOAT_EQ(render::SlideIntoMargins(50, 0, 150, 100), 100);
  // At the top, 960 pixels high, with labels kept 200 below it; the bottom is free.
  const SlideCase top[] = {
      {500, 500, "in the middle: where it stands"},
      {10, 10, "near the bottom: where it stands"},
      {900, 760, "under the counter: just below it"},
      {1000, 800, "off the top: carried out with its place"},
  };
  for (const SlideCase& c : top) EXPECT_FLOAT_EQ(render::SlideBelowTop(c.anchor, 960, 200), c.drawn) << c.where;
}

}  // namespace
#endif
