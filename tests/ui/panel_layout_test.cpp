// Where the panels of the real Scene1 open: each one, opened as the player opens it,
// lies wholly inside the 1080 x 1920 canvas and centred on it; every one of the
// thirteen languages can be tapped in the settings panel's list.
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "e2e/scene1_game.h"
#include "progression/blind_box.h"
#include "progression/money_man.h"
#include "progression/random_event.h"
#include "progression/random_event_effect_grid.h"
#include "staff/staff_manager.h"
#include "ui/language_btn.h"
#include "ui/setting.h"

namespace {

struct Rect {
  engine::Vec2 min, max;
  engine::Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

Rect ScreenRectOf(engine::GameObject* obj) {
  Rect r;
  if (auto* rect = obj ? obj->GetComponent<engine::UIRect>() : nullptr) rect->ScreenRect(r.min, r.max);
  return r;
}

class PanelLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e2e::Scene1Game::SaveEveryAreaBuilt();
    e2e::Scene1Game::SaveAllStaffHired();
    game.Load();
    game.CloseSelfOpeningPanels();
  }
  // Fails unless `panel` is open, inside the canvas and centred on it (`centredY` false:
  // only across, for a window that leaves the view above it free).
  void ExpectInsideAndCentred(const char* panel, bool centredY = true) {
    engine::GameObject* p = game.FindAny(panel);
    ASSERT_NE(p, nullptr) << panel;
    ASSERT_TRUE(p->activeInHierarchy()) << panel << " did not open";
    const Rect r = ScreenRectOf(p);
    EXPECT_GT(r.max.x - r.min.x, 300.0f) << panel << " is not at its full size";
    EXPECT_GE(r.min.x, 0.0f) << panel;
    EXPECT_GE(r.min.y, 0.0f) << panel;
    EXPECT_LE(r.max.x, engine::kReferenceWidth) << panel;
    EXPECT_LE(r.max.y, engine::kReferenceHeight) << panel;
    EXPECT_NEAR(r.centre().x, engine::kReferenceWidth / 2, 1.0f) << panel;
    if (centredY) {
      EXPECT_NEAR(r.centre().y, engine::kReferenceHeight / 2, 1.0f) << panel;
    }
  }
  void CloseByItsButton() {
    engine::GameObject* close = game.CloseButtonOfOpenPanel();
    ASSERT_NE(close, nullptr);
    game.Tap(close);
    game.Step(0.5f);
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);
  }
  e2e::Scene1Game game;
};

TEST_F(PanelLayoutTest, EveryPanelOpensCentredAndWhollyInsideTheCanvas) {
  // The side-bar panels, by their buttons.
  const struct {
    const char* button;
    const char* panel;
  } bar[] = {{"SettingBtn", "SettingPanel"},
             {"QuestsBtn", "QuestsPanel"},
             {"TaskBtn", "TaskPanel"},
             {"SignInBtn", "SignInPanel"},
             {"HelpBtn", "HelpPanel"}};
  for (const auto& b : bar) {
    SCOPED_TRACE(b.panel);
    game.Tap(game.FindAny(b.button));
    game.Step(0.5f);
    ExpectInsideAndCentred(b.panel);
    CloseByItsButton();
  }
  // The staff panels open from their circles on the floor; the handler is what the circle calls.
  StaffManager* staff = StaffManager::InstanceIfExists();
  ASSERT_NE(staff, nullptr);
  staff->ShowHirePanel();
  game.Step(0.5f);
  ExpectInsideAndCentred("HirePanel");
  CloseByItsButton();
  staff->ShowUpgradePanel();
  game.Step(0.5f);
  ExpectInsideAndCentred("UpgradePanel");
  CloseByItsButton();
  // An event, from the button that pops up in its strip.
  RandomEvent* events = RandomEvent::InstanceIfExists();
  ASSERT_NE(events, nullptr);
  events->CreateEvent();
  game.Step(0.5f);
  engine::GameObject* eventBtn = game.FindAny("EventBtn");
  ASSERT_NE(eventBtn, nullptr);
  game.Tap(eventBtn);
  game.Step(0.5f);
  ExpectInsideAndCentred("EventPanel");
  CloseByItsButton();
  // The money man's gift, from his button.
  MoneyMan* man = MoneyMan::InstanceIfExists();
  ASSERT_NE(man, nullptr);
  man->ShowMoneyManBtn();
  game.Step(1.0f);
  game.Tap(man->MoneyManBtn->gameObject());
  game.Step(0.5f);
  ExpectInsideAndCentred("MoneyManPanel");
  CloseByItsButton();
  // The blind box's window sits under the three boxes the camera shows.
  BlindBox* box = BlindBox::InstanceIfExists();
  ASSERT_NE(box, nullptr);
  box->ShowBlindWindow();
  game.Step(1.0f);
  ExpectInsideAndCentred("BlindWindow", false);
  CloseByItsButton();
}

TEST_F(PanelLayoutTest, EventButtonsStackWithoutOverlapAndTheirBarsStayUnderPanels) {
  RandomEvent* events = RandomEvent::InstanceIfExists();
  ASSERT_NE(events, nullptr);
  for (int i = 0; i < 3; ++i) events->CreateEvent();
  game.Step(0.5f);
  std::vector<Rect> buttons;
  for (const auto& o : game.scene().objects())
    if (!o->isDestroyed() && o->name == "EventBtn" && o->activeInHierarchy()) buttons.push_back(ScreenRectOf(o.get()));
  ASSERT_GE(buttons.size(), 2u);
  for (std::size_t a = 0; a < buttons.size(); ++a) {
    EXPECT_LE(buttons[a].max.x, engine::kReferenceWidth);
    EXPECT_GE(buttons[a].min.y, 0.0f);
    EXPECT_GE(buttons[a].min.x, 0.0f);
    for (std::size_t b = a + 1; b < buttons.size(); ++b)
      EXPECT_TRUE(buttons[a].max.y <= buttons[b].min.y || buttons[b].max.y <= buttons[a].min.y ||
                  buttons[a].max.x <= buttons[b].min.x || buttons[b].max.x <= buttons[a].min.x)
          << "event buttons " << a << " and " << b << " overlap";
  }
  // The countdown bars belong to the heads-up canvas, under every panel and its dimming.
  const engine::Canvas* barCanvas = events->spinachEffectGrid->gameObject()->GetComponentInParent<engine::Canvas>();
  const engine::Canvas* panelCanvas = events->eventPanel->GetComponentInParent<engine::Canvas>();
  ASSERT_TRUE(barCanvas && panelCanvas);
  EXPECT_LT(barCanvas->sortingOrder, panelCanvas->sortingOrder);
}

TEST_F(PanelLayoutTest, TheOfflinePanelOpensCentredAfterAnAbsence) {
  game.Step(1.0f);
  // Five hours away, then back.
  engine::DateTime later = e2e::StartDate();
  later.hour += 5;
  engine::Clock::SetFixed(later);
  game.Restart();
  game.Step(1.0f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Offline);
  ExpectInsideAndCentred("OfflinePanel");
}

TEST_F(PanelLayoutTest, EachOfTheThirteenLanguagesCanBeTappedInTheSettingsList) {
  game.Tap(game.FindAny("SettingBtn"));
  game.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  // With the list shut the panel ends a little under the list's header, not far below.
  const Rect shut = ScreenRectOf(game.FindAny("SettingPanel"));
  const Rect header = ScreenRectOf(game.FindAny("LanguageHeader"));
  EXPECT_GE(header.min.y - shut.min.y, 20.0f);
  EXPECT_LE(header.min.y - shut.min.y, 120.0f) << "the shut panel is taller than its content";
  ASSERT_EQ(Setting::Instance->languageBtns.size(), 13u);
  for (LanguageBtn* entry : Setting::Instance->languageBtns) {
    SCOPED_TRACE(static_cast<int>(entry->language));
    game.Tap(game.FindAny("LanguageHeader"));
    game.Step(0.3f);
    // The open panel has grown round the whole list, still centred and on screen.
    const Rect panel = ScreenRectOf(game.FindAny("SettingPanel"));
    EXPECT_NEAR(panel.centre().y, engine::kReferenceHeight / 2, 1.0f);
    EXPECT_GE(panel.min.y, 0.0f);
    EXPECT_LE(panel.max.y, engine::kReferenceHeight);
    const Rect r = ScreenRectOf(entry->gameObject());
    EXPECT_GE(r.min.y, panel.min.y);
    EXPECT_LE(r.max.y, panel.max.y);
    EXPECT_GE(r.min.x, panel.min.x);
    EXPECT_LE(r.max.x, panel.max.x);
    game.Tap(entry->gameObject());
    game.Step(0.3f);
    EXPECT_EQ(Config::curLanguage, entry->language);
  }
  engine::Localization::SetLanguage("English");
}

}  // namespace
