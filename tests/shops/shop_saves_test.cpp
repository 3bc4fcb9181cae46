// Each shop's save under its own scene id: the offline earnings of the shop left
// behind wait for it and are paid into its own wallet, and a damaged record of the
// dairy is mended (and said) as the first shop's are, never touching a first-shop key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "areas/area.h"
#include "e2e/scene1_game.h"
#include "engine/log.h"
#include "progression/main_quests.h"
#include "progression/offline.h"
#include "ui/shops_panel.h"

namespace {

using e2e::Scene1Game;

using e2e::SavedRows;

SceneDescription Shop2() { return e2e::ShopDescription("Scene2"); }

void SaveBuilt(const std::string& sceneId, const std::string& key) {
  AreaData data;
  data.areaState = AreaState::Build;
  engine::Prefs::Global().SetString(sceneId + "/" + key, data.ToJson());
}

// Waits for the loading scene to hand over to a shop and lets its start-up run; the
// shop's scene id, or "".
std::string WaitForShop(Scene1Game& game) {
  game.StepUntil([&] { return game.scene().activeSceneName() == kLoadingSceneName; }, 1);
  const bool up = game.StepUntil([&] { return IsShopScene(game.scene().activeSceneName()); }, 6);
  game.Step(0.5f);
  return up ? game.scene().activeSceneName() : "";
}

void TravelTo(Scene1Game& game, int row) {
  game.Tap(game.FindAny("ShopsBtn"));
  game.Step(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Shops);
  game.Tap(game.Child(("ShopRow" + std::to_string(row)).c_str(), "GoBtn"));
}

// The offline panel's offer when it is the panel on screen, else -1.
int OfflineOffer() {
  const Offline* offline = Offline::InstanceIfExists();
  if (!offline || MainManager::curUIPanel != UIPanel::Offline) return -1;
  return offline->offlineRewardCount;
}

TEST(ShopSaves, EachShopEarnsOfflineForTheHoursItWasNotPlayedIntoItsOwnWallet) {
  Scene1Game game;
  Scene1Game::SaveEveryAreaBuilt();  // seven kinds of goods in the first shop
  for (const char* key : {"CornField0", "CornRack0", "CheckoutCounter0"}) SaveBuilt("Scene2", key);  // one in the dairy
  engine::Prefs::Global().SetInt("Scene1/moneyCount", 500);
  engine::Prefs::Global().SetInt("Scene2/moneyCount", 40);
  engine::Prefs::Global().SetInt(ShopsPanel::kOpenShopsKey, 2);
  engine::Prefs::Global().SetString(Loading::kCurShopKey, "Scene1");

  // Play the first shop a little, then walk over to the dairy through the Shops panel.
  game.Launch();
  ASSERT_EQ(WaitForShop(game), "Scene1");
  game.CloseSelfOpeningPanels();
  const std::string leftFirstShop = engine::Prefs::Global().GetString("Scene1/onlineTime");
  ASSERT_FALSE(leftFirstShop.empty()) << "the first shop keeps no stamp";
  TravelTo(game, 1);
  ASSERT_EQ(WaitForShop(game), "Scene2");
  EXPECT_EQ(OfflineOffer(), -1) << "a shop opened a moment ago has nothing to pay";
  game.CloseSelfOpeningPanels();
  const auto firstShop = SavedRows("Scene1/");

  // The game is left while in the dairy; three hours later it starts there again.
  game.Kill();
  engine::Clock::Advance(3 * 3600.0);
  game.Launch();
  ASSERT_EQ(WaitForShop(game), "Scene2");
  EXPECT_EQ(OfflineOffer(), 3 * 1 * 2) << "three hours of the dairy's one kind of goods";
  const std::int32_t dairyMoney = game.wallet()->moneyCount;
  game.CloseSelfOpeningPanels();  // takes the plain reward
  game.Step(2);
  EXPECT_EQ(engine::Prefs::Global().GetInt("Scene2/moneyCount"), dairyMoney + 6);
  EXPECT_EQ(SavedRows("Scene1/"), firstShop) << "the dairy's offline reward touched the first shop";

  // Back in the first shop: it was not played for those three hours either, and pays
  // them from its own stamp into its own wallet.
  TravelTo(game, 0);
  ASSERT_EQ(WaitForShop(game), "Scene1");
  EXPECT_EQ(OfflineOffer(), 3 * 7 * 2);
  const std::string leftDairy = engine::Prefs::Global().GetString("Scene2/onlineTime");
  game.CloseSelfOpeningPanels();
  game.Step(2);
  EXPECT_EQ(engine::Prefs::Global().GetInt("Scene1/moneyCount"), 500 + 42);
  EXPECT_EQ(engine::Prefs::Global().GetInt("Scene2/moneyCount"), dairyMoney + 6);
  EXPECT_EQ(engine::Prefs::Global().GetString("Scene2/onlineTime"), leftDairy) << "the first shop stamped the dairy";
  EXPECT_NE(engine::Prefs::Global().GetString("Scene1/onlineTime"), leftFirstShop) << "the first shop stamps again";
}

// A value stored under a key of the dairy, damaged as saves get damaged.
struct Damage {
  const char* key;                        // without the scene id
  std::variant<const char*, int> stored;  // text or whole number
  const char* what;                       // for the trace
};

const Damage kDamage[] = {
    {"CornField0", R"({"areaState":2,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":1099511627776})",
     "a count beyond 32 bits"},
    {"CornRack0", R"({"areaState":2,"needMoney":0.5,"pushCount":0,"pushCount1":0,"getCount":1.5})", "fractions"},
    {"CheckoutCounter0", R"({"areaState":2,"needMoney":NaN,"pushCount":0,"pushCount1":0,"getCount":0})", "NaN owed"},
    {"CowField0", R"({"areaState":2,"needMoney":0,"pushCount":[3],"pushCount1":0,"getCount":0})", "a list for a count"},
    {"MilkRack0", R"({"areaState":2.5,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":0})",
     "a state between two"},
    {"CornField1", R"({"areaState":2,"needMoney":0,"pushCount":0,"getCount":0})", "a member missing"},
    {"Scene2MainQuests", R"([true,true,true,"yes",true,fal)", "a quest list cut short, one entry no flag"},
    {"moneyCount", -500, "money below zero"},
    {"onlineTime", "the day after never", "a stamp that is no date-time"},
};

void Store(const std::string& key, const std::variant<const char*, int>& value) {
  if (const auto* text = std::get_if<const char*>(&value))
    engine::Prefs::Global().SetString(key, *text);
  else
    engine::Prefs::Global().SetInt(key, std::get<int>(value));
}

Area* AreaWithKey(Scene1Game& g, const std::string& key) {
  for (const auto& o : g.scene().objects())
    if (Area* a = o->isDestroyed() ? nullptr : o->GetComponent<Area>(); a && a->SaveKey() == key) return a;
  return nullptr;
}

TEST(ShopSaves, DamagedDairyKeysAreMendedAndSaidAndTheFirstShopsKeysAreNotTouched) {
  Scene1Game game;
  for (const AreaDescription& a : Shop2().areas) SaveBuilt("Scene2", a.Key());
  // The same damage under the first shop's keys waits, as stored, for that shop to load.
  Scene1Game::SaveEveryAreaBuilt();
  for (const Damage& d : kDamage) {
    Store("Scene2/" + std::string(d.key), d.stored);
    const std::string firstKey = d.key == std::string("Scene2MainQuests") ? "Scene1MainQuests" : d.key;
    Store("Scene1/" + firstKey, d.stored);
  }
  const auto firstShop = SavedRows("Scene1/");

  engine::Log::Capture log;
  game.LoadShop("Scene2");
  game.Step(0.5f);
  game.CloseSelfOpeningPanels();
  game.Step(1);

  for (const Damage& d : kDamage) {
    SCOPED_TRACE(std::string(d.key) + ": " + d.what);
    const std::string key = "Scene2/" + std::string(d.key);
    EXPECT_TRUE(log.Contains(key)) << "no word of the mend of " << key;
    if (Area* area = AreaWithKey(game, d.key)) {
      EXPECT_EQ(area->areaData.areaState, AreaState::Build) << "unbuilt for one bad member";
      EXPECT_EQ(area->areaData.needMoney, 0);
      std::vector<std::string> mended;
      EXPECT_TRUE(AreaData::FromJson(engine::Prefs::Global().GetString(key), 0, &mended).has_value());
      EXPECT_TRUE(mended.empty()) << "stored as " << engine::Prefs::Global().GetString(key);
    }
  }
  const MainQuests* quests = MainQuests::InstanceIfExists();
  ASSERT_NE(quests, nullptr);
  const std::vector<bool> claimed(quests->questAcquireStateList.begin(), quests->questAcquireStateList.begin() + 6);
  EXPECT_EQ(claimed, (std::vector<bool>{true, true, true, false, true, false}));
  EXPECT_EQ(game.wallet()->moneyCount, 0);
  EXPECT_EQ(engine::Prefs::Global().GetInt("Scene2/moneyCount"), 0);
  EXPECT_TRUE(engine::DateTime::ParseLocaleText(engine::Prefs::Global().GetString("Scene2/onlineTime")).has_value())
      << "the dairy's stamp was not started again";

  EXPECT_FALSE(log.Contains("Scene1/")) << "the dairy spoke of a first-shop key";
  EXPECT_EQ(SavedRows("Scene1/"), firstShop) << "loading the dairy changed a first-shop key";

  // The first shop mends its own when it loads.
  engine::Log::Capture firstLog;
  game.Load();
  game.Step(0.5f);
  EXPECT_TRUE(firstLog.Contains("Scene1/moneyCount"));
  EXPECT_TRUE(firstLog.Contains("Scene1/CornField0"));
  EXPECT_FALSE(firstLog.Contains("Scene2/"));
}

}  // namespace
