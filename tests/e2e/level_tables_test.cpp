// The per-level speed and carry tables of Scene1: an upgrade from an odd level raises
// speed and one from an even level raises carrying, so every upgrade the staff panel
// sells changes what its label says and nothing else. Checked on the authored data
// and on the player and an employee of the real scene upgrading at every level.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "e2e/scene1_game.h"
#include "engine/localization.h"
#include "staff/employee.h"

namespace {

struct Table {
  const char* name;
  std::vector<float> values;
  bool risesFromOdd;  // speed tables rise from odd to even levels, carry tables from even to odd
};

TEST(LevelTables, EachTableRisesOnlyOnTheLevelsWhoseUpgradeNamesIt) {
  const e2e::Scene1Game game;  // the assets folder
  const SceneDescription d = e2e::Scene1Game::Description();
  auto floats = [](const std::vector<int>& v) { return std::vector<float>(v.begin(), v.end()); };
  const Table tables[] = {{"playerCarrys", floats(d.playerCarrys), false},
                          {"playerSpeeds", d.playerSpeeds, true},
                          {"employeeCarrys", floats(d.employeeCarrys), false},
                          {"employeeSpeeds", d.employeeSpeeds, true}};
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(t.values.size(), 9u);  // levels 0 to 8
    for (std::size_t level = 0; level + 1 < t.values.size(); ++level) {
      const bool fromOdd = level % 2 == 1;
      if (fromOdd == t.risesFromOdd)
        EXPECT_GT(t.values[level + 1], t.values[level]) << "from level " << level;
      else
        EXPECT_EQ(t.values[level + 1], t.values[level]) << "from level " << level;
    }
  }
}

// One upgrade of a figure saved at `level`, in a fresh load of the real scene: what the
// label said and the capacity and speed before and after.
struct UpgradeSeen {
  std::string label;
  int carryBefore = 0, carryAfter = 0;
  float speedBefore = 0, speedAfter = 0;
};

template <class Figure>
UpgradeSeen UpgradeAt(const std::string& key, const std::string& object, int level) {
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveHired(key, level);
  game.Load();
  game.Step(0.2f);
  auto speedOf = [](Figure* f) {
    if constexpr (std::is_same_v<Figure, PlayerController>)
      return f->moveSpeed;
    else
      return f->pathMover ? f->pathMover->maxSpeed : 0.0f;
  };
  UpgradeSeen seen;
  Figure* figure = game.Find<Figure>(object);
  EXPECT_NE(figure, nullptr) << object;
  if (!figure) return seen;
  EXPECT_EQ(figure->characterLevel, level);
  seen.carryBefore = figure->maxItemCount;
  seen.speedBefore = speedOf(figure);
  figure->Upgrade();
  game.Step(0.2f);
  seen.label = figure->upgradeText ? figure->upgradeText->text : std::string();
  seen.carryAfter = figure->maxItemCount;
  seen.speedAfter = speedOf(figure);
  return seen;
}

TEST(LevelTables, EveryUpgradeOfThePlayerAndAnEmployeeImprovesWhatItsLabelSays) {
  const e2e::Scene1Game game;  // the translations
  const std::string speedUp = engine::Localization::Get("Speed+");
  const std::string carryUp = engine::Localization::Get("Carry+");
  for (int level = 1; level < 8; ++level) {
    SCOPED_TRACE(testing::Message() << "from level " << level);
    const UpgradeSeen seen[] = {UpgradeAt<PlayerController>("Player0", "Player", level),
                                UpgradeAt<Employee>("Employee0", "Employee0", level)};
    for (const UpgradeSeen& s : seen) {
      if (level % 2 == 1) {
        EXPECT_EQ(s.label, speedUp);
        EXPECT_GT(s.speedAfter, s.speedBefore);
        EXPECT_EQ(s.carryAfter, s.carryBefore);
      } else {
        EXPECT_EQ(s.label, carryUp);
        EXPECT_GT(s.carryAfter, s.carryBefore);
        EXPECT_EQ(s.speedAfter, s.speedBefore);
      }
    }
  }
}

}  // namespace
