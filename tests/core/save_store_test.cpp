// The scene-scoped store and the settings: fresh reads, toggles, key scoping and
// unreadable stored values.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/game_scene.h"

namespace {

class SaveStoreTest : public ::testing::Test {
 protected:
  test::GameScene game;
};

TEST_F(SaveStoreTest, FreshInstallReadsEverythingOnAndTenMoney) {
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
  prefs.SetInt("Scene2/moneyCount", 99);
  prefs.SetInt("moneyCount", 98);
  EXPECT_FALSE(SceneData::HashKey("moneyCount"));
  SceneData::SetInt("moneyCount", 5);
  EXPECT_TRUE(prefs.HasKey("Scene1/moneyCount"));
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 5);
  EXPECT_EQ(prefs.GetInt("moneyCount"), 98);
}

TEST_F(SaveStoreTest, QuestKeyCarriesTheSceneIdTwice) {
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
  engine::Log::Capture capture;
  DataManager::ReadTaskData();
  EXPECT_TRUE(DataManager::taskTime.SameCivil(engine::DateTime::MinValue()));
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(SaveStoreTest, TaskDayRoundTripsThroughTheLocaleText) {
  DataManager::UpdateAndSaveTaskData();
  DataManager::taskTime = engine::DateTime::MinValue();
  DataManager::ReadTaskData();
  EXPECT_TRUE(DataManager::taskTime.SameCivil(test::DefaultNow()));
}

TEST_F(SaveStoreTest, UnreadableRecordsReadAsAbsent) {
  for (const char* text : {"", "{", "[1,2]", "{\"areaState\":\"Build\"}",
                           "{\"areaState\":7,\"needMoney\":0,"
                           "\"pushCount\":0,\"pushCount1\":0,"
                           "\"getCount\":0}"})
    EXPECT_FALSE(AreaData::FromJson(text).has_value()) << text;
  const auto area = AreaData::FromJson(R"({"areaState":2,"needMoney":0,"pushCount":3,"pushCount1":1,"getCount":9})");
  ASSERT_TRUE(area.has_value());
  EXPECT_EQ(area->areaState, AreaState::Build);
  EXPECT_EQ(area->getCount, 9);
  EXPECT_FALSE(SignInData::FromJson(R"({"firstDayTime":"yesterday","signInCount":1,"lastSignInTime":"x"})"));
}

}  // namespace
