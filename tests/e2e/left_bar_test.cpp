// The left bar on the real Scene1 keeps its buttons in one column without holes: when
// Sign In goes (today's day claimed) and when Quests is gone (the quest line done), the
// buttons under them move up, one step apart from Settings at the top down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_manager.h"
#include "e2e/scene1_game.h"

namespace {

using e2e::Scene1Game;

struct Place {
  std::string name;
  float y;
};

// The shown buttons directly on the left bar, top first, with their heights.
std::vector<Place> ShownColumn() {
  std::vector<Place> out;
  for (const engine::Transform* b : MainManager::Instance()->leftBar->children())
    if (b->gameObject()->activeSelf() && b->gameObject()->GetComponent<engine::Button>())
      out.push_back({b->gameObject()->name, b->localPosition().y});
  std::sort(out.begin(), out.end(), [](const Place& a, const Place& b) { return a.y > b.y; });
  return out;
}

std::vector<std::string> Names(const std::vector<Place>& column) {
  std::vector<std::string> out;
  for (const Place& p : column) out.push_back(p.name);
  return out;
}

// Settings on top, then every shown button one even step under the one before.
void ExpectNoHoles(const std::vector<Place>& column, const char* when) {
  ASSERT_GE(column.size(), 2u) << when;
  EXPECT_EQ(column.front().name, "SettingBtn") << when;
  const float step = column[0].y - column[1].y;
  EXPECT_GT(step, 120) << when << ": buttons 130 high overlap";
  for (std::size_t i = 1; i < column.size(); ++i)
    EXPECT_NEAR(column[i - 1].y - column[i].y, step, 0.5f)
        << when << ": a hole above " << column[i].name << " (under " << column[i - 1].name << ")";
}

TEST(LeftBar, SignInGoingLetsTheButtonsUnderItMoveUp) {
  Scene1Game g;
  g.Load();
  g.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::SignIn) << "a fresh start opens the calendar";
  const std::vector<Place> before = ShownColumn();
  ExpectNoHoles(before, "with Sign In");
  const std::vector<std::string> order = Names(before);
  ASSERT_NE(std::find(order.begin(), order.end(), "SignInBtn"), order.end());
  ASSERT_NE(std::find(order.begin(), order.end(), "HelpBtn"), order.end());

  g.Tap(g.Child("SignInPanel", "DayBtn0"));  // today's day claimed: the calendar goes
  g.Step(0.5f);
  const std::vector<Place> after = ShownColumn();
  std::vector<std::string> expected = order;
  expected.erase(std::find(expected.begin(), expected.end(), "SignInBtn"));
  EXPECT_EQ(Names(after), expected) << "the others keep their order";
  ExpectNoHoles(after, "after Sign In went");
  // Help took the place Sign In had.
  const auto at = [](const std::vector<Place>& c, const std::string& n) {
    return std::find_if(c.begin(), c.end(), [&](const Place& p) { return p.name == n; })->y;
  };
  EXPECT_FLOAT_EQ(at(after, "HelpBtn"), at(before, "SignInBtn"));
}

TEST(LeftBar, WithTheQuestLineDoneTheColumnStartsWithoutAHole) {
  std::string all = "[";
  for (int i = 0; i < 23; ++i) all += i ? ",true" : "true";
  Scene1Game g;
  engine::Prefs::Global().SetString("Scene1/Scene1MainQuests", all + "]");
  g.Load();
  g.CloseSelfOpeningPanels();
  g.Step(0.5f);
  const std::vector<Place> column = ShownColumn();
  const std::vector<std::string> names = Names(column);
  ASSERT_EQ(std::find(names.begin(), names.end(), "QuestsBtn"), names.end()) << "Quests still shown";
  ExpectNoHoles(column, "without Quests");
}

}  // namespace
