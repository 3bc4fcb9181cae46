// UI routing: pointer events reach the top-most hit element's handler (bubbling up),
// later siblings are on top, taps click buttons, fade groups can let events through,
// and texts bound to a term show its translation.
#include "engine/ui.h"

#include <gtest/gtest.h>

#include "engine/localization.h"
#include "engine/scene.h"
#include "probe.h"

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using enginetest::Journal;

namespace {

// Touch writes each pointer event to a shared journal as "label:Event", and the tests compare the
// whole journal, so a missing, extra or misplaced event fails. The fixture builds elements under
// one canvas, and the tests feed pointer positions straight into scene.ui. Buttons and fade groups
// are put on the same elements to check how they change the route.
class Touch : public engine::Component, public engine::PointerHandler {
 public:
  Touch(Journal* j, std::string label) : journal_(j), label_(std::move(label)) {}
  void OnPointerDown(Vec2) override { journal_->push_back(label_ + ":Down"); }
  void OnDrag(Vec2) override { journal_->push_back(label_ + ":Drag"); }
  void OnEndDrag(Vec2) override { journal_->push_back(label_ + ":EndDrag"); }
  void OnPointerUp(Vec2) override { journal_->push_back(label_ + ":Up"); }

 private:
  Journal* journal_;
  std::string label_;
};

struct UIFixture : testing::Test {
  // Declared before the scene and so destroyed after it: the components in the scene keep a plain
  // pointer to this journal.
  Journal j;
  Scene scene;
  GameObject* canvas = scene.CreateObject("canvas");

  UIFixture() { canvas->AddComponent<engine::Canvas>(); }

  // Places an element by its centre in world coordinates, whatever its parent. It can be hit even
  // without a handler, and then covers what lies behind it while its events go to a parent.
  GameObject* Element(const std::string& name, GameObject* parent, Vec2 center, Vec2 size, bool handler) {
    GameObject* g = scene.CreateObject(name, &parent->transform);
    g->transform.SetPosition({center.x, center.y, 0});
    auto* rect = g->AddComponent<engine::UIRect>();
    rect->size = size;
    rect->raycastTarget = true;
    if (handler) g->AddComponent<Touch>(&j, name);
    return g;
  }
  // Presses and releases at one point, then runs a frame so that work left to the frame is done
  // before the journal is read.
  void Tap(Vec2 p) {
    scene.ui.PointerDown(p);
    scene.ui.PointerUp(p);
    scene.Frame(0.02f);
  }
};

TEST_F(UIFixture, EventsGoToTheTopMostHitElementAndBubbleToItsParents) {
  GameObject* panel = Element("panel", canvas, {540, 960}, {1080, 1920}, true);
  GameObject* card = Element("card", panel, {540, 960}, {400, 400}, false);
  Element("icon", card, {540, 960}, {100, 100}, true);

  scene.ui.PointerDown({540, 960});
  scene.ui.PointerMove({545, 960});  // under the drag threshold
  // Sixty units from the press is a drag. The point is outside the icon, which ends at x 590, yet
  // the icon gets the rest of the events because it took the press.
  scene.ui.PointerMove({600, 960});
  scene.ui.PointerUp({600, 960});
  scene.ui.PointerDown({700, 960});  // on the card, which has no handler
  scene.ui.PointerUp({700, 960});
  scene.ui.PointerDown({100, 100});  // on the panel only
  scene.ui.PointerUp({100, 100});
  scene.Frame(0.02f);
  const Journal expected{"icon:Down",  "icon:Drag", "icon:EndDrag", "icon:Up",
                         "panel:Down", "panel:Up",  "panel:Down",   "panel:Up"};
  EXPECT_EQ(j, expected);
  EXPECT_EQ(scene.ui.HitTest({540, 960})->name, "icon");
  EXPECT_EQ(scene.ui.HitTest({2000, 100}), nullptr);
}

TEST_F(UIFixture, ALaterSiblingIsOnTop) {
  Element("first", canvas, {500, 500}, {300, 300}, true);
  GameObject* second = Element("second", canvas, {600, 600}, {300, 300}, true);
  // The squares span 350 to 650 and 450 to 750 on both axes, so 550 lies in both and 400 only in
  // the first.
  Tap({550, 550});
  Tap({400, 400});  // first only
  second->SetActive(false);
  Tap({550, 550});
  EXPECT_EQ(j, (Journal{"second:Down", "second:Up", "first:Down", "first:Up", "first:Down", "first:Up"}));
}

TEST_F(UIFixture, ATapClicksAButtonRunningItsHandlersInOrder) {
  GameObject* g = Element("button", canvas, {540, 300}, {300, 120}, false);
  auto* button = g->AddComponent<engine::Button>();
  for (const char* name : {"first", "second", "third"}) button->AddListener([this, name] { j.push_back(name); });
  // The label is hit first and has no handler, so the click must bubble up to the button.
  Element("label", g, {540, 300}, {200, 60}, false);  // a hit on the label is a hit on the button

  Tap({540, 300});
  EXPECT_EQ(j, (Journal{"first", "second", "third"}));

  j.clear();
  scene.ui.PointerDown({540, 300});  // a drag is not a tap
  // The release point is still on the button, which spans x 390 to 690, so only the drag rules out
  // a click.
  scene.ui.PointerMove({640, 300});
  scene.ui.PointerUp({640, 300});
  scene.ui.PointerDown({540, 300});  // released away from the button
  scene.ui.PointerUp({540, 800});
  scene.Frame(0.02f);
  button->interactable = false;
  Tap({540, 300});
  // One check covers all three attempts: the drag, the release elsewhere and the button that is
  // not interactable.
  EXPECT_TRUE(j.empty());
}

TEST_F(UIFixture, AFadeGroupThatDoesNotBlockRaycastsLetsEventsThrough) {
  Element("below", canvas, {540, 960}, {600, 600}, true);
  GameObject* cover = Element("cover", canvas, {540, 960}, {600, 600}, true);
  auto* fade = cover->AddComponent<engine::FadeGroup>();
  GameObject* inner = Element("inner", cover, {540, 960}, {100, 100}, true);
  fade->alpha = 0.5f;
  Tap({540, 960});
  // The switch covers the whole group, so the inner element lets the tap through as well, though
  // it has no fade group of its own. Half alpha alone did not stop the first tap.
  fade->blocksRaycasts = false;
  Tap({540, 960});
  EXPECT_EQ(j, (Journal{"inner:Down", "inner:Up", "below:Down", "below:Up"}));
  // The inner element takes its alpha from the group on its parent.
  EXPECT_FLOAT_EQ(engine::UISystem::EffectiveAlpha(inner), 0.5f);
}

TEST_F(UIFixture, ATextBoundToATermShowsItsTranslation) {
  // The language is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  const std::string previous = engine::Localization::CurrentLanguage();
  engine::Localization::SetTerms("English", {{"EngineTest.Hello", "Hello"}, {"EngineTest.Only", "Only English"}});
  engine::Localization::SetTerms("German", {{"EngineTest.Hello", "Hallo"}});
  auto* text = Element("text", canvas, {540, 960}, {400, 80}, false)->AddComponent<engine::Text>();
  text->text = "plain";
  EXPECT_EQ(text->DisplayText(), "plain");

  text->termKey = "EngineTest.Hello";
  engine::Localization::SetLanguage("English");
  EXPECT_EQ(text->DisplayText(), "Hello");
  // The text follows the switch with nothing set on it again, since the term is looked up when the
  // text is asked for.
  engine::Localization::SetLanguage("German");
  EXPECT_EQ(text->DisplayText(), "Hallo");
  text->termKey = "EngineTest.Only";  // falls back to English
  EXPECT_EQ(text->DisplayText(), "Only English");
  text->termKey = "EngineTest.Missing";  // and then to the key
  EXPECT_EQ(text->DisplayText(), "EngineTest.Missing");
  engine::Localization::SetLanguage(previous);
}

}  // namespace

TEST_F(UIFixture, AnElementShrunkToScaleZeroTakesNoPointer) {
  Element("below", canvas, {540, 960}, {400, 400}, true);
  GameObject* closed = Element("closedPanel", canvas, {540, 960}, {300, 300}, true);
  closed->transform.SetLocalScale({0, 0, 0});  // a closed panel, still active
  // The tap is at the exact centre, the one point that a rectangle of no size could still be said
  // to contain.
  Tap({540, 960});
  EXPECT_EQ(j, (Journal{"below:Down", "below:Up"}));
}
