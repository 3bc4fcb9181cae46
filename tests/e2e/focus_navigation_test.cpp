// The focus ring in the running Scene1, as keys and a gamepad drive it (through the
// player's controls, no pointer): Tab reaches every side-bar button; each panel
// opened from its button, or as the game opens it, takes the ring inside, Tab visits
// every button it offers and no button underneath, the arrows move within it, Esc
// closes it and the ring goes back to the button the panel came from; right to left
// in Arabic.
#include <algorithm>
#include <set>

#include "app/panel_control.h"
#include "app/player_controls.h"
#include "core/config.h"
#include "core/data_manager.h"
#include "e2e/scene1_game.h"
#include "engine/ui.h"
#include "ui/setting.h"

namespace {

class FocusNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Load();
    game.CloseSelfOpeningPanels();
  }
  engine::UIFocus& focus() { return game.scene().ui.focus; }
  void Keys(const PlayerInput& in) {
    controls.Apply(in, &game.scene());
    game.Frame();
  }
  void Tab() {
    PlayerInput in;
    in.focusNext = 1;
    Keys(in);
  }
  void Enter() {
    PlayerInput in;
    in.focusPress = 1;
    Keys(in);
  }
  void Esc() {
    PlayerInput in;
    in.closePresses = 1;
    Keys(in);
  }
  void Arrow(engine::FocusDirection d) {
    PlayerInput in;
    in.focusMoves = {d};
    Keys(in);
  }
  std::string Focused() {
    const engine::Button* b = focus().current();
    return b ? b->gameObject()->name : "nothing";
  }
  // Tabs until the named button holds the ring; false after a full round without it.
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 60; ++i) {
      if (focus().shown() && Focused() == name) return true;
      Tab();
    }
    return false;
  }
  // Every button Tab reaches from here in one round.
  std::set<const engine::Button*> TabRound() {
    std::set<const engine::Button*> seen;
    for (int i = 0; i < 80; ++i) {
      Tab();
      if (!seen.insert(focus().current()).second) break;
    }
    return seen;
  }

  e2e::Scene1Game game;
  PlayerControls controls;
};

TEST_F(FocusNavigation, EverySideBarPanelOpensUsesAndClosesByKeys) {
  struct Case {
    const char* button;
    UIPanel panel;
    const char* panelObject;
  };
  const Case cases[] = {{"SettingBtn", UIPanel::Setting, "SettingPanel"},
                        {"QuestsBtn", UIPanel::MainQuests, "QuestsPanel"},
                        {"TaskBtn", UIPanel::Task, "TaskPanel"},
                        {"SignInBtn", UIPanel::SignIn, "SignInPanel"},
                        {"HelpBtn", UIPanel::Help, "HelpPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(TabTo(c.button)) << "Tab never reaches " << c.button;
    Enter();
    game.Step(0.3f);
    ASSERT_EQ(MainManager::curUIPanel, c.panel);
    // The ring went into the panel: every button it can reach is the panel's own.
    engine::GameObject* panel = game.FindAny(c.panelObject);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(focus().current(), nullptr) << "the ring stayed outside the open panel";
    const std::set<const engine::Button*> round = TabRound();
    const std::vector<engine::Button*> all = focus().Focusable();
    EXPECT_EQ(round.size(), all.size()) << "Tab does not visit every button of the panel";
    for (const engine::Button* b : all)
      EXPECT_TRUE(b->transform()->IsChildOf(&panel->transform)) << b->gameObject()->name << " is outside the panel";
    EXPECT_GE(all.size(), 1u);
    // Arrows move inside the panel and never out of it.
    for (auto d : {engine::FocusDirection::Down, engine::FocusDirection::Right, engine::FocusDirection::Up,
                   engine::FocusDirection::Left}) {
      Arrow(d);
      ASSERT_NE(focus().current(), nullptr);
      EXPECT_TRUE(focus().current()->transform()->IsChildOf(&panel->transform));
    }
    Esc();
    game.Step(0.4f);
    EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
    EXPECT_EQ(Focused(), c.button) << "the ring does not come back to the panel's button";
  }
}

TEST_F(FocusNavigation, PanelsTheGameOpensTakeTheRingAndCloseByKeys) {
  // Panels opened by walking onto a circle or by the game itself, and the settings'
  // language list, which the ring must reach too.
  const char* names[] = {"staff", "upgrade", "event", "blindbox", "moneyman", "languages", "controls"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Tab();  // the ring shows
    ASSERT_TRUE(OpenPanelByName(name));
    game.Step(1.5f);  // the blind box's window shows once the camera is there
    ASSERT_NE(MainManager::curUIPanel, UIPanel::Main);
    const std::vector<engine::Button*> all = focus().Focusable();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(focus().current(), nullptr);
    EXPECT_EQ(TabRound().size(), all.size());
    if (std::string(name) == "languages") {
      EXPECT_GE(all.size(), 13u) << "the thirteen languages are not all reachable";
    }
    // The Controls page closes back to the settings, and then the settings close.
    for (int i = 0; i < 2 && MainManager::curUIPanel != UIPanel::Main; ++i) {
      Esc();
      game.Step(0.4f);
    }
    EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  }
}

TEST_F(FocusNavigation, EnterPressesTheFocusedSwitchAndRowsReadRightToLeftInArabic) {
  ASSERT_TRUE(TabTo("SettingBtn"));
  Enter();
  game.Step(0.3f);
  ASSERT_TRUE(TabTo("Switch"));
  const bool before = DataManager::isMusicEnable;
  Enter();
  EXPECT_NE(DataManager::isMusicEnable, before) << "Enter did not press the first switch (music)";
  Esc();
  game.Step(0.3f);

  // The language list's two columns: left first in English, right first in Arabic.
  auto rowOrder = [&] {
    OpenPanelByName("languages");  // two columns of languages
    game.Step(0.4f);
    std::vector<engine::Vec2> centres;
    for (const engine::Button* b : focus().Focusable()) {
      engine::Vec2 mn, mx;
      b->gameObject()->GetComponent<engine::UIRect>()->ScreenRect(mn, mx);
      centres.push_back((mn + mx) * 0.5f);
    }
    Setting::Instance->LanguageBtnOnclick();  // the list shut again
    Esc();
    game.Step(0.4f);
    return centres;
  };
  const auto ltr = rowOrder();
  engine::Localization::SetLanguage("Arabic");
  Config::UpdateLanguage();
  game.Step(0.1f);
  const auto rtl = rowOrder();
  ASSERT_EQ(ltr.size(), rtl.size());
  ASSERT_GE(ltr.size(), 2u);
  // The same buttons; within each row the order follows the reading direction.
  auto rect = [](engine::Vec2 c) { return c; };
  int rows = 0;
  for (std::size_t i = 0; i + 1 < rtl.size(); ++i) {
    const engine::Vec2 a = rect(rtl[i]), b = rect(rtl[i + 1]);
    if (std::fabs(a.y - b.y) < 1) {
      EXPECT_GT(a.x, b.x) << "a row reads left to right in Arabic";
      ++rows;
    }
  }
  for (std::size_t i = 0; i + 1 < ltr.size(); ++i) {
    const engine::Vec2 a = rect(ltr[i]), b = rect(ltr[i + 1]);
    if (std::fabs(a.y - b.y) < 1) {
      EXPECT_LT(a.x, b.x) << "a row reads right to left in English";
    }
  }
  EXPECT_GT(rows, 0) << "no row of two buttons to read";
  engine::Localization::SetLanguage("English");
  Config::UpdateLanguage();
}

TEST_F(FocusNavigation, ArrowsWalkWhileNoPanelIsOpenAndAPointerPressHidesTheRing) {
  Tab();
  ASSERT_TRUE(focus().shown());
  const engine::Button* before = focus().current();
  PlayerInput in;
  in.keyDirection = {0, 1};
  in.focusMoves = {engine::FocusDirection::Up};
  const engine::Vec3 from = game.playerPos();
  for (int i = 0; i < 30; ++i) Keys(in);
  EXPECT_GT(e2e::FlatDistance(game.playerPos(), from), 0.3f) << "the arrow did not walk";
  EXPECT_EQ(focus().current(), before) << "the arrow moved the ring with no panel open";
  Keys({});
  game.scene().ui.PointerDown({540, 700});
  game.scene().ui.PointerUp({540, 700});
  game.Frame();
  EXPECT_FALSE(focus().shown());
}

}  // namespace
