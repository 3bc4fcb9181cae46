// Moving on: once the first shop's last quest is claimed its Shops button offers the
// dairy for its price; opening it goes through the loading scene into Scene2, the
// game then starts in the shop last played, and the Shops panel travels back and
// forth, each shop keeping its own wallet. Played through the real buttons.
#include <gtest/gtest.h>

#include <string>

#include "e2e/scene1_game.h"
#include "engine/log.h"
#include "progression/main_quests.h"
#include "ui/shops_panel.h"

namespace {

bool Shown(engine::GameObject* obj) { return obj && obj->activeInHierarchy(); }

// Waits for the loading scene to hand over to a shop; the shop's scene id, or "".
std::string WaitForShop(e2e::Scene1Game& game) {
  game.StepUntil([&] { return game.scene().activeSceneName() == kLoadingSceneName; }, 1);
  const bool up = game.StepUntil([&] { return IsShopScene(game.scene().activeSceneName()); }, 6);
  game.Step(0.5f);
  game.CloseSelfOpeningPanels();
  return up ? game.scene().activeSceneName() : "";
}

void SaveFirstShopDoneButTheLastClaim() {
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveAllStaffHired();
  std::string flags = "[";
  for (std::size_t i = 0; i < MainQuests::questsContentList.size(); ++i)
    flags += std::string(i ? "," : "") + (i + 1 < MainQuests::questsContentList.size() ? "true" : "false");
  engine::Prefs::Global().SetString("Scene1/Scene1MainQuests", flags + "]");
  engine::Prefs::Global().SetInt("Scene1/moneyCount", 1000);
}

void OpenShopsPanel(e2e::Scene1Game& game) {
  game.Tap(game.FindAny("ShopsBtn"));
  game.Step(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Shops);
}

TEST(MovingOn, TheLastClaimOffersTheDairyWhichOpensForItsPriceAndTheGameThenStartsThere) {
  e2e::Scene1Game game;
  SaveFirstShopDoneButTheLastClaim();
  game.Launch();
  game.Step(0.5f);
  game.CloseSelfOpeningPanels();
  EXPECT_FALSE(Shown(game.FindAny("ShopsBtn"))) << "no second shop is offered before the last claim";

  game.Tap(game.FindAny("QuestsBtn"));
  game.Step(0.3f);
  game.Tap(game.Child("QuestRow", "AcquireBtn"));
  game.Step(1.5f);
  ASSERT_TRUE(Shown(game.FindAny("ShopsBtn"))) << "the last claim shows the Shops button";
  EXPECT_TRUE(Shown(game.Child("ShopsBtn", "TipImg")));
  const std::int32_t before = game.wallet()->moneyCount;

  OpenShopsPanel(game);
  EXPECT_TRUE(Shown(game.Child("ShopRow0", "Here")));
  EXPECT_TRUE(Shown(game.Child("ShopRow1", "OpenBtn")));
  EXPECT_EQ(game.Child("ShopRow1", "OpenBtn/Price")->GetComponent<engine::Text>()->text, "300");
  game.Tap(game.Child("ShopRow1", "OpenBtn"));
  EXPECT_EQ(WaitForShop(game), "Scene2");
  EXPECT_EQ(SceneData::GetSceneID(), "Scene2");
  EXPECT_EQ(engine::Prefs::Global().GetInt("Scene1/moneyCount"), before - 300) << "the price is paid in the first shop";
  EXPECT_EQ(game.wallet()->moneyCount, 10) << "the dairy opens with a wallet of its own";
  EXPECT_EQ(engine::Prefs::Global().GetInt(ShopsPanel::kOpenShopsKey), 2);

  // A relaunch starts in the shop last played.
  game.Launch();  // (its own wait names the first shop; the check below is what counts)
  EXPECT_EQ(WaitForShop(game), "Scene2");
}

TEST(MovingOn, TheShopsPanelTravelsBackAndForthAndEachShopKeepsItsWallet) {
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveEveryAreaBuilt();
  engine::Prefs::Global().SetInt("Scene1/moneyCount", 777);
  engine::Prefs::Global().SetInt("Scene2/moneyCount", 55);
  engine::Prefs::Global().SetInt(ShopsPanel::kOpenShopsKey, 2);
  engine::Prefs::Global().SetString(Loading::kCurShopKey, "Scene2");
  game.Launch();
  ASSERT_EQ(WaitForShop(game), "Scene2");
  EXPECT_EQ(game.wallet()->moneyCount, 55);
  ASSERT_TRUE(Shown(game.FindAny("ShopsBtn")));
  OpenShopsPanel(game);
  // Each row says how much of its shop is built: all of the first, none of the dairy.
  EXPECT_EQ(game.Child("ShopRow0", "Built")->GetComponent<engine::Text>()->text,
            std::to_string(e2e::Scene1Game::Description().areas.size()) + " / " +
                std::to_string(e2e::Scene1Game::Description().areas.size()));
  EXPECT_EQ(game.Child("ShopRow1", "Built")->GetComponent<engine::Text>()->text.substr(0, 4), "0 / ");
  EXPECT_TRUE(Shown(game.Child("ShopRow1", "Here")));
  game.Tap(game.Child("ShopRow0", "GoBtn"));
  ASSERT_EQ(WaitForShop(game), "Scene1");
  EXPECT_EQ(game.wallet()->moneyCount, 777);
  EXPECT_EQ(engine::Prefs::Global().GetString(Loading::kCurShopKey), "Scene1");
  OpenShopsPanel(game);
  game.Tap(game.Child("ShopRow1", "GoBtn"));
  ASSERT_EQ(WaitForShop(game), "Scene2");
  EXPECT_EQ(game.wallet()->moneyCount, 55);
}

TEST(MovingOn, ASaveFromBeforeHasNoShopKeysAndStartsInTheFirstShopUnchanged) {
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveEveryAreaBuilt();
  engine::Prefs::Global().SetInt("Scene1/moneyCount", 321);
  game.Launch();
  EXPECT_EQ(WaitForShop(game), "Scene1");
  EXPECT_EQ(game.wallet()->moneyCount, 321);
  EXPECT_FALSE(engine::Prefs::Global().HasKey(Loading::kCurShopKey));
  EXPECT_FALSE(engine::Prefs::Global().HasKey(ShopsPanel::kOpenShopsKey));
  for (const auto& e : engine::Prefs::Global().AllEntries())
    EXPECT_NE(e.key.rfind("Scene2/", 0), 0u) << e.key << ": the first shop wrote into the dairy";
  EXPECT_FALSE(Shown(game.FindAny("ShopsBtn")));
}

TEST(MovingOn, ASavedLastShopThatIsNoShopStartsTheFirstShopAndSaysSo) {
  e2e::Scene1Game game;
  engine::Prefs::Global().SetString(Loading::kCurShopKey, "../Scene9");
  engine::Log::Capture log;
  game.Launch();
  EXPECT_EQ(WaitForShop(game), "Scene1");
  EXPECT_TRUE(log.Contains("is not a shop"));
}

}  // namespace
