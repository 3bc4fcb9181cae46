// The largest text size (150 %) in every panel of the real Scene1 and in all thirteen
// languages: every panel still opens wholly on the screen, and every text of the
// panel, the side bars and the money counter fits its rectangle at the size it is
// drawn at (the Noto fonts lay it out; no display needed), and so does every text at
// the usual size, where a long word is set a little smaller. The size is chosen as the
// player chooses it, in the settings, and comes back after a restart.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <sstream>

#include "app/panel_control.h"
#include "core/config.h"
#include "core/data_manager.h"
#include "e2e/scene1_game.h"
#include "progression/random_event.h"
#include "progression/random_event_btn.h"
#include "render/text.h"
#include "render/text_fit.h"
#include "ui/setting.h"

namespace {

constexpr const char* kLanguages[] = {
    "English", "ChineseSimplified", "ChineseTraditional", "Russian",    "German", "French", "Spanish",
    "Arabic",  "Portuguese",        "Japanese",           "Indonesian", "Korean", "Hindi"};

struct Opened {
  const char* name;   // for OpenPanelByName
  const char* panel;  // the object that must lie on the screen
};
constexpr Opened kPanels[] = {
    {"settings", "SettingPanel"},  {"languages", "SettingPanel"}, {"quests", "QuestsPanel"},
    {"tasks", "TaskPanel"},        {"signin", "SignInPanel"},     {"help", "HelpPanel"},
    {"staff", "HirePanel"},        {"upgrade", "UpgradePanel"},   {"event", "EventPanel"},
    {"moneyman", "MoneyManPanel"}, {"blindbox", "BlindWindow"},   {"blindbox-prize", "ResultWindow"}};

class LargestText : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!text.hasFonts()) GTEST_SKIP() << "Noto fonts are not installed";
    e2e::Scene1Game::SaveEveryAreaBuilt();
    e2e::Scene1Game::SaveAllStaffHired();
    game.Load();
    game.CloseSelfOpeningPanels();
  }
  void TearDown() override {
    engine::Localization::SetLanguage("English");
    Config::UpdateLanguage();
  }
  // Every shown text below `root` that does not fit its rectangle at the size the
  // front end draws it at, as "name: text (w x h in W x H)" lines.
  std::string Misfits(engine::GameObject* root) {
    std::ostringstream out;
    Walk(&root->transform, out);
    return out.str();
  }
  void Walk(engine::Transform* t, std::ostringstream& out) {
    engine::GameObject* g = t->gameObject();
    if (!g->activeSelf()) return;
    const auto* label = g->GetComponent<engine::Text>();
    const auto* rect = g->GetComponent<engine::UIRect>();
    if (label && rect && label->enabled()) Check(*label, *rect, out);
    for (engine::Transform* c : t->children()) Walk(c, out);
  }
  void Check(const engine::Text& label, const engine::UIRect& rect, std::ostringstream& out) {
    const std::string s = label.DisplayText();
    if (s.empty() || label.fontSize <= 0) return;
    render::TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(label.fontSize));
    style.bold = label.bold;
    style.outlineColor = label.outlineColor;
    style.wrapWidth = static_cast<int>(rect.size.x);
    const int maxHeight = static_cast<int>(rect.size.y);
    auto measure = [&](int px, int& w, int& h) {
      render::TextStyle st = style;
      st.pixelSize = px;
      std::vector<std::uint8_t> rgba;
      return text.Rasterize(s, st, rgba, w, h);
    };
    const int px =
        render::FittedPixelSize(style.pixelSize, engine::Text::sizeScale, style.wrapWidth, maxHeight, measure);
    int w = 0, h = 0;
    if (!measure(px, w, h)) return;
    ++checked;
    if (px > style.pixelSize) ++grown;
    if (w > style.wrapWidth || h > maxHeight)
      out << label.gameObject()->name << ": \"" << s << "\" (" << w << " x " << h << " in " << style.wrapWidth << " x "
          << maxHeight << ")\n";
    // The drawn text itself stays on the screen (a label near the edge may have a
    // rectangle wider than the room beside it).
    engine::Vec2 mn, mx;
    rect.ScreenRect(mn, mx);
    const float scale = (mx.x - mn.x) / rect.size.x;
    const float drawnW = static_cast<float>(w) * scale, drawnH = static_cast<float>(h) * scale;
    float left = (mn.x + mx.x - drawnW) / 2;
    if (label.align == engine::TextAlign::Left) left = mn.x;
    if (label.align == engine::TextAlign::Right) left = mx.x - drawnW;
    const float bottom = (mn.y + mx.y - drawnH) / 2;
    if (left < -0.5f || left + drawnW > engine::kReferenceWidth + 0.5f || bottom < -0.5f ||
        bottom + drawnH > engine::kReferenceHeight + 0.5f)
      out << label.gameObject()->name << ": \"" << s << "\" runs off the screen (" << left << ".." << left + drawnW
          << ")\n";
  }
  static bool OnScreen(engine::GameObject* g) {
    engine::Vec2 mn, mx;
    g->GetComponent<engine::UIRect>()->ScreenRect(mn, mx);
    return mx.x - mn.x > 100 && mn.x >= -0.5f && mn.y >= -0.5f && mx.x <= engine::kReferenceWidth + 0.5f &&
           mx.y <= engine::kReferenceHeight + 0.5f;
  }

  // Every event's button in the right-hand strip, each with its name.
  void ShowEveryEventButton() {
    RandomEvent* events = RandomEvent::InstanceIfExists();
    ASSERT_NE(events, nullptr);
    for (int i = 0; i < 6; ++i) events->CreateEvent();
    game.Step(0.5f);
    int named = 0;
    for (RandomEventBtn* b : game.scene().FindObjectsOfType<RandomEventBtn>())
      named += b->nameText && b->gameObject()->activeInHierarchy() && !b->nameText->termKey.empty();
    ASSERT_EQ(named, 6);
  }

  // Every panel (and the side bars, the money counter and the Controls page) in every
  // language, at the text size chosen now: on the screen, every text in its rectangle.
  void CheckEveryPanelInEveryLanguage() {
    for (const char* language : kLanguages) {
      SCOPED_TRACE(language);
      engine::Localization::SetLanguage(language);
      Config::UpdateLanguage();
      text.SetLanguageHint(language);
      game.Step(0.1f);
      EXPECT_EQ(Misfits(game.FindAny("HUD")), "") << "side bars";
      EXPECT_EQ(Misfits(game.FindAny("MoneyCounter")), "");
      for (const Opened& p : kPanels) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(OpenPanelByName(p.name));
        game.Step(1.2f);
        engine::GameObject* panel = game.FindAny(p.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(OnScreen(panel)) << p.panel << " is not wholly on the screen";
        EXPECT_EQ(Misfits(panel), "");
        if (std::string(p.name) == "settings") {
          // The Controls page, which stands in for the settings panel.
          game.Tap(game.FindAny("ControlsBtn"));
          game.Step(0.3f);
          engine::GameObject* controls = game.FindAny("ControlsPanel");
          ASSERT_NE(controls, nullptr);
          EXPECT_TRUE(OnScreen(controls));
          EXPECT_EQ(Misfits(controls), "");
          CloseOpenPanel();  // back to the settings
          game.Step(0.3f);
        }
        for (int i = 0; i < 3 && MainManager::curUIPanel != UIPanel::Main; ++i) {
          CloseOpenPanel();
          game.Step(0.5f);
        }
        if (std::string(p.name) == "languages") Setting::Instance->LanguageBtnOnclick();
        ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);
      }
    }
  }

  render::TextRenderer text{false};
  e2e::Scene1Game game;
  int checked = 0, grown = 0;
};

TEST_F(LargestText, EveryPanelFitsTheScreenAndEveryTextItsRectangleInAllLanguages) {
  // Chosen as the player does: the settings' text size button, twice (100 -> 125 -> 150).
  OpenPanelByName("settings");
  game.Step(0.3f);
  engine::GameObject* sizeBtn = game.FindAny("TextSizeBtn");
  ASSERT_NE(sizeBtn, nullptr);
  game.Tap(sizeBtn);
  game.Tap(sizeBtn);
  ASSERT_EQ(DataManager::textSize, 150);
  EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.5f);
  CloseOpenPanel();
  game.Step(0.3f);
  ShowEveryEventButton();
  CheckEveryPanelInEveryLanguage();
  // The texts did grow where their rectangles had room.
  EXPECT_GT(grown, checked / 3) << grown << " of " << checked << " texts grew";
}

TEST_F(LargestText, AtTheUsualSizeTooEveryTextFitsItsRectangleInAllLanguages) {
  ASSERT_EQ(DataManager::textSize, 100);
  ShowEveryEventButton();
  CheckEveryPanelInEveryLanguage();
}

// The event buttons' names under their plates: in every language, at the usual and the
// largest text size, each is drawn at its own size or larger, a long one on two lines
// rather than smaller (the smallest text the strip's rectangle would otherwise allow is
// hard to read under a rocking plate).
TEST_F(LargestText, EveryEventButtonsNameWrapsRatherThanShrinksInAllLanguages) {
  ShowEveryEventButton();
  int checkedNames = 0, wrapped = 0;
  for (const float textSize : {1.0f, 1.5f}) {
    engine::Text::sizeScale = textSize;
    for (const char* language : kLanguages) {
      engine::Localization::SetLanguage(language);
      text.SetLanguageHint(language);
      for (RandomEventBtn* b : game.scene().FindObjectsOfType<RandomEventBtn>()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        const engine::Text& name = *b->nameText;
        const engine::UIRect& rect = *name.gameObject()->GetComponent<engine::UIRect>();
        const std::string s = name.DisplayText();
        // As the front end sizes it in the default window (half the reference size) and
        // at full size: the window's pixels, the rectangle in them.
        for (const float window : {0.5f, 1.0f}) {
          const int own = static_cast<int>(std::lround(name.fontSize * window));
          const float used = static_cast<float>(own) / name.fontSize;
          render::TextStyle style;
          style.bold = name.bold;
          style.outlineColor = name.outlineColor;
          style.wrapWidth = static_cast<int>(rect.size.x * used);
          auto measure = [&](int px, int& w, int& h) {
            render::TextStyle st = style;
            st.pixelSize = px;
            std::vector<std::uint8_t> rgba;
            return text.Rasterize(s, st, rgba, w, h);
          };
          const int maxHeight = static_cast<int>(rect.size.y * used);
          const int px = render::FittedPixelSize(own, textSize, style.wrapWidth, maxHeight, measure);
          int w = 0, h = 0;
          ASSERT_TRUE(measure(px, w, h)) << s;
          ++checkedNames;
          const std::string where = std::string(language) + " at " + std::to_string(static_cast<int>(textSize * 100)) +
                                    " %, window at " + std::to_string(window) + ": \"" + s + "\"";
          EXPECT_GE(px, own) << where << " drawn at " << px << " px, not " << own << ": " << w << " x " << h << " in "
                             << style.wrapWidth << " x " << maxHeight;
          EXPECT_LE(w, style.wrapWidth) << where;
          EXPECT_LE(h, maxHeight) << where;
          render::TextStyle line = style;
          line.pixelSize = px;
          line.wrapWidth = 0;
          int lineW = 0, lineH = 0;
          std::vector<std::uint8_t> rgba;
          text.Rasterize(s, line, rgba, lineW, lineH);
          wrapped += h > lineH * 3 / 2;
        }
      }
    }
  }
  engine::Text::sizeScale = 1.0f;
  EXPECT_EQ(checkedNames, 2 * 13 * 6 * 2);
  EXPECT_GT(wrapped, 0) << "no name ever took two lines: the rectangle tests nothing";
}

TEST_F(LargestText, TheTextSizeComesBackAfterARestart) {
  OpenPanelByName("settings");
  game.Step(0.3f);
  game.Tap(game.FindAny("TextSizeBtn"));
  ASSERT_EQ(DataManager::textSize, 125);
  game.Restart();
  game.Step(0.1f);  // the settings panel shows the stored values when it starts
  EXPECT_EQ(DataManager::textSize, 125);
  EXPECT_FLOAT_EQ(engine::Text::sizeScale, 1.25f);
  const auto* shown = game.FindAny("TextSizeBtn")->transform.Find("Size")->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(shown->text, "125 %");
}

}  // namespace
#endif
