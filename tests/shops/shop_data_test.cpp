// The authored data of every shop (each assets/scenes/*.json), checked by one set of
// rules: every spot and staff member is offered by the chain that starts at the
// start-up list, each rack has its suppliers and its customers' spot, the staff and
// level tables rise as the staff panel sells them, the sign-in rewards grow, and the
// quest line counts things the shop has, in a growing order, with texts in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/localization.h"
#include "progression/main_quests.h"
#include "scene/scene_description.h"
#include "test_paths.h"

namespace {

// Each scene file's stem becomes the parameter of one set of ShopData tests, and each test parses
// its own fresh description from it, so no parsed state passes between tests or shops. Read
// reports a missing or malformed file as a failure and hands back an empty description, on which
// the test then goes on. The chain, price, level and reward tests look at the description alone,
// while the quest test also needs the loaded texts and may fall back on the built-in quest list.
// The names are sorted because a directory is walked in no specified order.
std::vector<std::string> ShopFiles() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(test::AssetsDir() + "/scenes"))
    if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Failures are recorded with EXPECT because an ASSERT can only return from a void function. The
// caller therefore has to cope with an empty description.
SceneDescription Read(const std::string& id) {
  const auto text = engine::ReadFile(test::AssetsDir() + "/scenes/" + id + ".json");
  EXPECT_TRUE(text.has_value()) << id;
  std::string error;
  // With no text the parser is not called and error stays empty, so the failure that carries the
  // id is the one to read. Otherwise error holds the parser's message.
  auto d = text ? ParseSceneDescription(*text, "scenes/" + id + ".json", &error) : std::nullopt;
  EXPECT_TRUE(d.has_value()) << error;
  return d ? *d : SceneDescription{};
}

// Relies on the order of the enumerators: whatever lies between SunflowerRack and BreadRack counts
// as a rack, and MilkRack is named because the range does not cover it. A new rack kind must fall
// inside the range or be added here.
bool IsRack(AreaType t) {
  return (t >= AreaType::SunflowerRack && t <= AreaType::BreadRack) || t == AreaType::MilkRack;
}

// The kind of thing a quest counts, by the save key of an area or figure.
std::optional<QuestsType> CountedAs(const std::string& key) {
  // The number at the end is stripped digit by digit, so CornField0 and CornField12 both give
  // CornField. The cast matters because isdigit is undefined for negative char values.
  std::string kind = key;
  while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
  if (kind == "Player") return std::nullopt;
  return QuestsTypeFromName(kind);
}

class ShopData : public ::testing::TestWithParam<std::string> {};

TEST(ShopFilesList, HoldsTheFirstShop) {
  // With an empty list no ShopData test would be generated and nothing would fail, so one known
  // shop is required by name.
  const auto files = ShopFiles();
  EXPECT_NE(std::find(files.begin(), files.end(), "Scene1"), files.end());
}

// Treats the offers as a graph: the start-up calls seed a worklist, and each area taken from it
// adds the targets of its onBuilt calls. A target enters the worklist only when the set first
// accepts it, so areas that offer each other in a circle still let the loop end.
TEST_P(ShopData, EveryAreaAndStaffMemberIsOfferedByTheChainFromStartUp) {
  const SceneDescription d = Read(GetParam());
  std::set<std::string> offered;
  std::vector<std::string> todo;
  auto offer = [&](const std::vector<SceneCall>& calls) {
    for (const auto& c : calls)
      if (offered.insert(c.target).second) todo.push_back(c.target);
  };
  offer(d.startup);
  while (!todo.empty()) {
    const std::string key = todo.back();
    todo.pop_back();
    // A key that names no area, such as one of an employee, stays in the offered set but leads no
    // further.
    if (const AreaDescription* a = d.FindArea(key)) offer(a->onBuilt);
  }
  // A recycle can may stand in the scene without being offered, just as it may lack a price in the
  // next test.
  for (const auto& a : d.areas)
    if (a.type != AreaType::RecycleCan) {
      EXPECT_TRUE(offered.count(a.Key())) << a.Key() << " is never offered";
    }
  for (const auto& e : d.employees) EXPECT_TRUE(offered.count("Employee" + std::to_string(e.num)));
  for (const auto& c : d.cashiers) EXPECT_TRUE(offered.count("Cashier" + std::to_string(c.num)));
  EXPECT_TRUE(offered.count("Player0"));
}

TEST_P(ShopData, EveryAreaHasAPriceOnTheMapAndEveryRackItsSuppliersAndSpot) {
  const SceneDescription d = Read(GetParam());
  for (const auto& a : d.areas) {
    SCOPED_TRACE(a.Key());
    if (a.type != AreaType::RecycleCan) {
      EXPECT_GT(a.price, 0);
    }
    // The edges count as on the map, and the height y is not checked.
    EXPECT_GE(a.pos.x, d.mapMin.x);
    EXPECT_LE(a.pos.x, d.mapMax.x);
    EXPECT_GE(a.pos.z, d.mapMin.z);
    EXPECT_LE(a.pos.z, d.mapMax.z);
    if (!IsRack(a.type)) continue;
    EXPECT_FALSE(a.suppliers.empty());
    EXPECT_TRUE(d.rackSpots.count(a.type)) << "no customers' spot";
  }
}

TEST_P(ShopData, StaffPricesAndLevelTablesRiseAsThePanelSellsThem) {
  const SceneDescription d = Read(GetParam());
  // Entry i is the price asked at level i, so nine entries cover levels 0 to 8. The loop compares
  // entries 2 to 7 with the one before: 0, 10, 20, 30, 40, 50, 60, 70, 0 passes, while two equal
  // neighbours among the middle prices fail.
  auto rising = [](const std::vector<int>& prices, const std::string& what) {
    // A failed ASSERT leaves just this lambda, so front and back are not read from an empty table
    // and the other tables are still checked.
    ASSERT_EQ(prices.size(), 9u) << what;
    EXPECT_EQ(prices.front(), 0) << what;
    EXPECT_EQ(prices.back(), 0) << what << ": the top level sells nothing";
    for (std::size_t i = 2; i + 1 < prices.size(); ++i) EXPECT_GT(prices[i], prices[i - 1]) << what << " level " << i;
  };
  rising(d.playerUpgradePrices, "playerUpgradePrices");
  for (const auto& e : d.employees) {
    rising(e.upgradePrices, "Employee" + std::to_string(e.num));
    EXPECT_GT(e.hirePrice, 0);
  }
  for (const auto& c : d.cashiers) EXPECT_GT(c.hirePrice, 0);
  // An upgrade from an odd level raises speed, one from an even level raises carrying.
  auto alternate = [](const std::vector<float>& v, bool risesFromOdd, const char* what) {
    ASSERT_EQ(v.size(), 9u) << what;
    // Each step must either rise or stay exactly equal. For speed, 0 to 1 stays flat and 1 to 2
    // rises; for carrying it is the other way round.
    for (std::size_t level = 0; level + 1 < v.size(); ++level) {
      if ((level % 2 == 1) == risesFromOdd)
        EXPECT_GT(v[level + 1], v[level]) << what << " from level " << level;
      else
        EXPECT_EQ(v[level + 1], v[level]) << what << " from level " << level;
    }
  };
  // Lets one check serve both kinds of table. Whole numbers of this size convert to float exactly,
  // so the equality test stays valid.
  auto floats = [](const std::vector<int>& v) { return std::vector<float>(v.begin(), v.end()); };
  alternate(floats(d.playerCarrys), false, "playerCarrys");
  alternate(d.playerSpeeds, true, "playerSpeeds");
  alternate(floats(d.employeeCarrys), false, "employeeCarrys");
  alternate(d.employeeSpeeds, true, "employeeSpeeds");
}

TEST_P(ShopData, SignInRewardsGrowDayByDay) {
  const SceneDescription d = Read(GetParam());
  ASSERT_EQ(d.signInRewards.size(), 7u);
  // Two equal days in a row are allowed. Together with the positive first day this makes all seven
  // rewards positive.
  for (std::size_t i = 1; i < d.signInRewards.size(); ++i) EXPECT_GE(d.signInRewards[i], d.signInRewards[i - 1]);
  EXPECT_GT(d.signInRewards.front(), 0);
}

TEST_P(ShopData, TheQuestLineCountsWhatTheShopHasInAGrowingOrder) {
  const SceneDescription d = Read(GetParam());
  engine::Localization::LoadFolder(test::AssetsDir() + "/i18n");
  std::vector<std::pair<QuestsType, std::int32_t>> line;
  std::vector<std::string> terms;
  // A shop without quests of its own uses the shared list, whose texts are found by position:
  // quest 3 needs the term StrQuests3.
  if (d.quests.empty()) {
    line = MainQuests::questsContentList;
    for (std::size_t i = 0; i < line.size(); ++i) terms.push_back("StrQuests" + std::to_string(i));
  } else {
    for (const auto& q : d.quests) {
      line.emplace_back(q.counts, q.count);
      terms.push_back(q.text);
    }
  }
  EXPECT_GE(line.size(), 20u);
  EXPECT_LE(line.size(), 25u);
  std::map<QuestsType, int> has;
  for (const auto& a : d.areas)
    if (auto kind = CountedAs(a.Key())) ++has[*kind];
  for (std::size_t i = 0; i < d.employees.size(); ++i) ++has[QuestsType::Employee];
  for (std::size_t i = 0; i < d.cashiers.size(); ++i) ++has[QuestsType::Cashier];
  std::map<QuestsType, int> asked;
  for (std::size_t i = 0; i < line.size(); ++i) {
    SCOPED_TRACE("quest " + std::to_string(i));
    const auto [kind, count] = line[i];
    // A kind the shop lacks is created here with 0, so a quest that asks for even one of it fails.
    EXPECT_LE(count, has[kind]) << QuestsTypeName(kind) << ": the shop has too few";
    // Counts are running totals for each kind, starting from 0: asking for 1 and later 3 is fine,
    // but 2 after 3 would already be met.
    EXPECT_GT(count, asked[kind]) << QuestsTypeName(kind) << ": asks for no more than an earlier quest";
    asked[kind] = count;
    EXPECT_TRUE(engine::Localization::HasTerm("English", terms[i])) << terms[i] << " has no English text";
  }
}

// The stem is used as the test name, which the test library accepts only with letters, digits and
// underscores, so a scene file named with a hyphen or space would break the registration.
INSTANTIATE_TEST_SUITE_P(EveryShop, ShopData, ::testing::ValuesIn(ShopFiles()),
                         [](const auto& info) { return info.param; });

}  // namespace
