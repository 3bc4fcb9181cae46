// The scene-scoped store and the settings: fresh reads, toggles, key scoping and
// unreadable stored values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/game_scene.h"

namespace {

// Checks what is kept between launches, on three levels. SceneData puts the current scene id and a
// slash before each key, DataManager keeps its settings under plain keys and mirrors them in
// static fields, and the record types parse JSON text. Missing or damaged values must give usable
// results: settings default to on, numbers to zero, and an area record is mended member by member.
// Several tests write to the global preferences directly, to check the exact stored key or to
// plant a value before it is read.
class SaveStoreTest : public ::testing::Test {
 protected:
  test::GameScene game;
};

TEST_F(SaveStoreTest, FreshInstallReadsEverythingOnAndTenMoney) {
  // The flags are static and may already be true, so they are switched off first; finding them on
  // then proves that game.Settings() set them.
  DataManager::isMusicEnable = DataManager::isSoundEnable = DataManager::isVibrationEnable = false;
  game.Settings();
  AssetManager* wallet = game.Assets();
  EXPECT_TRUE(DataManager::isMusicEnable);
  EXPECT_TRUE(DataManager::isSoundEnable);
  EXPECT_TRUE(DataManager::isVibrationEnable);
  EXPECT_TRUE(DataManager::taskTime.SameCivil(engine::DateTime::MinValue()));
  EXPECT_EQ(wallet->moneyCount, 10);
}

TEST_F(SaveStoreTest, TogglingMusicTwiceStoresZeroThenOne) {
  game.Settings();
  auto& prefs = engine::Prefs::Global();
  // The call takes no value: it flips the current flag and stores the result, so two calls lead
  // back to on. The fallback of -1 below tells a stored 0 from a missing key.
  DataManager::UpdateAndSaveMusicData();
  EXPECT_FALSE(DataManager::isMusicEnable);
  EXPECT_EQ(prefs.GetInt("isMusicEnable", -1), 0);
  DataManager::UpdateAndSaveMusicData();
  EXPECT_TRUE(DataManager::isMusicEnable);
  EXPECT_EQ(prefs.GetInt("isMusicEnable", -1), 1);
}

TEST_F(SaveStoreTest, StoredFlagsAreReadOnTheNextLaunch) {
  auto& prefs = engine::Prefs::Global();
  prefs.SetInt("isSoundEnable", 0);
  prefs.SetInt("isVibrationEnable", 7);  // anything but 1 is off
  game.Settings();
  EXPECT_TRUE(DataManager::isMusicEnable);
  EXPECT_FALSE(DataManager::isSoundEnable);
  EXPECT_FALSE(DataManager::isVibrationEnable);
}

TEST_F(SaveStoreTest, KeysAreScopedToTheScene) {
  auto& prefs = engine::Prefs::Global();
  // Decoys: the same name under another scene and without any scene. Neither may be found from
  // Scene1, and writing there must leave the plain key at 98.
  prefs.SetInt("Scene2/moneyCount", 99);
  prefs.SetInt("moneyCount", 98);
  EXPECT_FALSE(SceneData::HashKey("moneyCount"));
  SceneData::SetInt("moneyCount", 5);
  EXPECT_TRUE(prefs.HasKey("Scene1/moneyCount"));
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 5);
  EXPECT_EQ(prefs.GetInt("moneyCount"), 98);
}

TEST_F(SaveStoreTest, QuestKeyCarriesTheSceneIdTwice) {
  // SceneData adds its own scene prefix to a key that already begins with the scene id, which
  // gives Scene1/Scene1MainQuests. Dropping either prefix would lose quest progress already stored
  // under this key.
  SceneData::SetString(SceneData::GetSceneID() + "MainQuests", "[true,false]");
  EXPECT_EQ(engine::Prefs::Global().GetString("Scene1/Scene1MainQuests"), "[true,false]");
  EXPECT_FALSE(SceneData::HashKey("MainQuests")) << "a reader that strips one prefix finds nothing";
}

TEST_F(SaveStoreTest, MissingKeysReadAsZeroAndEmpty) {
  EXPECT_EQ(SceneData::GetInt("nothing"), 0);
  EXPECT_EQ(SceneData::GetFloat("nothing"), 0.0f);
  EXPECT_EQ(SceneData::GetString("nothing"), "");
}

TEST_F(SaveStoreTest, UnreadableTaskDayReadsAsAbsentWithOneLogLine) {
  engine::Prefs::Global().SetString("taskTime", "not a date");
  // The capture has to exist before the read, or the log line would not be counted.
  engine::Log::Capture capture;
  DataManager::ReadTaskData();
  EXPECT_TRUE(DataManager::taskTime.SameCivil(engine::DateTime::MinValue()));
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(SaveStoreTest, TaskDayRoundTripsThroughTheLocaleText) {
  DataManager::UpdateAndSaveTaskData();
  // Wiped between saving and reading, so the match below can come only from the stored text.
  DataManager::taskTime = engine::DateTime::MinValue();
  DataManager::ReadTaskData();
  EXPECT_TRUE(DataManager::taskTime.SameCivil(test::DefaultNow()));
}

TEST_F(SaveStoreTest, OnlyTextThatIsNoObjectMakesAnAreaRecordUnreadable) {
  // Empty text, broken JSON and valid JSON that is not an object all give no record. The last
  // entry breaks off after a comma.
  for (const char* text : {"", "{", "[1,2]", "null", "\"Build\"", "{\"areaState\":2,"})
    EXPECT_FALSE(AreaData::FromJson(text).has_value()) << text;
  const auto area = AreaData::FromJson(R"({"areaState":2,"needMoney":0,"pushCount":3,"pushCount1":1,"getCount":9})");
  ASSERT_TRUE(area.has_value());
  EXPECT_EQ(area->areaState, AreaState::Build);
  EXPECT_EQ(area->getCount, 9);
  // Sign-in data is stricter than an area record: dates that cannot be read reject the whole
  // record, even though signInCount is fine.
  EXPECT_FALSE(SignInData::FromJson(R"({"firstDayTime":"yesterday","signInCount":1,"lastSignInTime":"x"})"));
}

// One damaged member costs that member only: numbers are clamped or cut to whole, what
// cannot be read takes its default, and a built area stays built.
struct DamagedArea {
  const char* text;
  AreaState state;
  std::int32_t needMoney, pushCount, getCount;
  // Names of the members that had to be mended, in the order they are reported.
  std::vector<std::string> mended;
};

class DamagedAreaRecord : public ::testing::TestWithParam<DamagedArea> {};

TEST_P(DamagedAreaRecord, KeepsWhatCanBeReadAndNamesWhatWasMended) {
  const DamagedArea& c = GetParam();
  std::vector<std::string> mended;
  // 60 is the price assumed when needMoney is missing. The names of mended members are added to
  // the vector, which is compared as a whole, so the order counts and an undamaged member must not
  // appear.
  const auto area = AreaData::FromJson(c.text, 60, &mended);
  ASSERT_TRUE(area.has_value()) << c.text;
  EXPECT_EQ(area->areaState, c.state) << c.text;
  EXPECT_EQ(area->needMoney, c.needMoney) << c.text;
  EXPECT_EQ(area->pushCount, c.pushCount) << c.text;
  EXPECT_EQ(area->getCount, c.getCount) << c.text;
  EXPECT_EQ(mended, c.mended) << c.text;
}

// The minimum is written as a subtraction because 2147483648 does not fit in a 32-bit int, and the
// minus sign is applied only after the literal has its type.
constexpr std::int32_t kMax32 = 2147483647, kMin32 = -2147483647 - 1;

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedAreaRecord,
    ::testing::Values(
        DamagedArea{R"({"areaState":2,"needMoney":0,"pushCount":3,"pushCount1":0,"getCount":1099511627776})",
                    AreaState::Build,
                    0,
                    3,
                    kMax32,
                    {"getCount"}},
        DamagedArea{R"({"areaState":2,"needMoney":0,"pushCount":-1099511627776,"pushCount1":0,"getCount":4})",
                    AreaState::Build,
                    0,
                    kMin32,
                    4,
                    {"pushCount"}},
        DamagedArea{R"({"areaState":2,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":18446744073709551615})",
                    AreaState::Build,
                    0,
                    0,
                    kMax32,
                    {"getCount"}},
        DamagedArea{R"({"areaState":2,"needMoney":0,"pushCount":2.75,"pushCount1":0,"getCount":5})",
                    AreaState::Build,
                    0,
                    2,
                    5,
                    {"pushCount"}},
        DamagedArea{R"({"areaState":2,"needMoney":0,"pushCount":1,"pushCount1":0,"getCount":NaN})",
                    AreaState::Build,
                    0,
                    1,
                    0,
                    {"getCount"}},
        DamagedArea{R"({"areaState":2,"needMoney":-Infinity,"pushCount":1,"pushCount1":0,"getCount":2})",
                    AreaState::Build,
                    0,
                    1,
                    2,
                    {"needMoney"}},
        DamagedArea{R"({"areaState":2,"needMoney":0,"pushCount":[1,2],"pushCount1":{},"getCount":"7"})",
                    AreaState::Build,
                    0,
                    0,
                    0,
                    {"pushCount", "pushCount1", "getCount"}},
        DamagedArea{
            R"({"areaState":1,"pushCount":0,"pushCount1":0,"getCount":0})", AreaState::Wait, 60, 0, 0, {"needMoney"}},
        DamagedArea{R"({"areaState":1,"needMoney":1e300,"pushCount":0,"pushCount1":0,"getCount":0})",
                    AreaState::Wait,
                    kMax32,
                    0,
                    0,
                    {"needMoney"}},
        // A state that cannot be read is told from the debt.
        DamagedArea{R"({"areaState":1.5,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":3})",
                    AreaState::Build,
                    0,
                    0,
                    3,
                    {"areaState"}},
        DamagedArea{R"({"areaState":1099511627776,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":0})",
                    AreaState::Build,
                    0,
                    0,
                    0,
                    {"areaState"}},
        DamagedArea{R"({"areaState":[2],"needMoney":25,"pushCount":0,"pushCount1":0,"getCount":0})",
                    AreaState::Wait,
                    25,
                    0,
                    0,
                    {"areaState"}},
        DamagedArea{R"({"areaState":7,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":0})",
                    AreaState::Build,
                    0,
                    0,
                    0,
                    {"areaState"}},
        DamagedArea{R"({"areaState":"Build","getCount":"NaN, in a string"})",
                    AreaState::Wait,
                    60,
                    0,
                    0,
                    {"needMoney", "areaState", "pushCount", "pushCount1", "getCount"}}));

}  // namespace
