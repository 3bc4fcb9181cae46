// The second shop, the dairy: the same builder makes it from its own file under its
// own scene id; its cows turn corn into milk that customers buy; and playing it
// leaves every key of the first shop exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/common.h"
#include "e2e/scene1_game.h"
#include "production/cow_field.h"
#include "progression/main_quests.h"
#include "store/rack.h"
#include "ui/novice.h"

namespace {

using e2e::SavedRows;

SceneDescription Shop2() { return e2e::ShopDescription("Scene2"); }

TEST(SecondShop, BuildsItsOwnMapAndQuestLineUnderItsOwnSceneId) {
  e2e::Scene1Game game;
  game.LoadShop("Scene2");
  game.Step(0.5f);
  EXPECT_EQ(SceneData::GetSceneID(), "Scene2");
  // The dairy's own spots, and its start-up list offers its first three.
  ASSERT_NE(game.Find("CowField0"), nullptr);
  ASSERT_NE(game.Find("MilkRack0"), nullptr);
  EXPECT_EQ(game.Find("SunflowerOilRack0"), nullptr) << "the dairy sells no sunflower oil";
  for (const char* first : {"CornField0", "CornRack0", "CheckoutCounter0"})
    EXPECT_EQ(game.Find(first)->areaData.areaState, AreaState::Wait) << first;
  EXPECT_EQ(game.Find("SunflowerField0")->areaData.areaState, AreaState::Hide);
  const MainQuests* quests = MainQuests::InstanceIfExists();
  ASSERT_NE(quests, nullptr);
  EXPECT_EQ(quests->questLine.size(), Shop2().quests.size());
  EXPECT_EQ(quests->QuestTerm(3), "StrShop2QuestMilkRack");
  // A fresh shop has its own wallet of 10, saved under its own id.
  EXPECT_EQ(game.wallet()->moneyCount, 10);
  EXPECT_FALSE(engine::Prefs::Global().HasKey("Scene1/moneyCount"));
}

TEST(SecondShop, HasNoGuideForItsPlayerHasLearntTheLoopInTheFirstShop) {
  e2e::Scene1Game game;
  game.LoadShop("Scene2");
  game.CloseSelfOpeningPanels();
  game.Step(2);
  EXPECT_EQ(Novice::InstanceIfExists(), nullptr);
  for (const auto& o : game.scene().objects())
    EXPECT_FALSE(!o->isDestroyed() && o->name == "NoviceArrow" && o->activeInHierarchy())
        << "a guide arrow in the dairy, at " << o->transform.Position().x << ", " << o->transform.Position().z;
  // The first shop keeps its guide.
  game.Load();
  game.CloseSelfOpeningPanels();
  EXPECT_NE(Novice::InstanceIfExists(), nullptr);
}

TEST(SecondShop, CowsTurnTheCornTheyAreFedIntoMilkThatCustomersTakeFromTheMilkRack) {
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveShopBuilt("Scene2");
  e2e::Scene1Game::SaveAllStaffHired("Scene2");
  game.LoadShop("Scene2");
  game.Step(0.5f);
  game.CloseSelfOpeningPanels();
  const Common* common = Common::Instance();
  ASSERT_NE(common, nullptr);
  EXPECT_NE(std::find(common->unlockItemTypeList.begin(), common->unlockItemTypeList.end(), ItemType::Milk),
            common->unlockItemTypeList.end());
  auto* cows = game.Find<CowField>("CowField0");
  auto* milkRack = game.Find<MilkRack>("MilkRack0");
  ASSERT_NE(cows, nullptr);
  ASSERT_NE(milkRack, nullptr);
  bool milked = false, stocked = false;
  bool wanted = false;
  game.onFrame = [&] {
    milked = milked || !cows->milkStack.empty();
    stocked = stocked || !milkRack->milkStack.empty();
    for (const auto& o : game.scene().objects())
      if (auto* c = o->isDestroyed() ? nullptr : o->GetComponent<Customer>())
        wanted = wanted || c->curItemType == ItemType::Milk;
  };
  game.StepUntil([&] { return milked && stocked && wanted; }, 240);
  EXPECT_TRUE(milked) << "the cows made no milk from the corn the staff brought";
  EXPECT_TRUE(stocked) << "no milk reached the milk rack";
  EXPECT_TRUE(wanted) << "no customer came for milk";
}

TEST(SecondShop, PlayingItLeavesEveryKeyOfTheFirstShopByteForByte) {
  e2e::Scene1Game game;
  e2e::Scene1Game::SaveEveryAreaBuilt();
  engine::Prefs::Global().SetInt("Scene1/moneyCount", 1234);
  game.Load();
  game.Step(3);  // the first shop writes what it writes on a visit
  game.Restart();
  game.Step(1);
  const auto before = SavedRows("Scene1/");
  ASSERT_FALSE(before.empty());

  engine::Prefs::Global().SetInt("Scene2/moneyCount", 500);
  game.LoadShop("Scene2");
  game.Step(0.5f);
  game.CloseSelfOpeningPanels();
  // Build the dairy's first spots by walking onto their pads, then let it run.
  for (const char* spot : {"CheckoutCounter0", "CornRack0", "CornField0"}) {
    game.WalkTo(game.Child(spot, "BuildArea"));
    game.Release();
    game.StepUntil([&] { return game.Find(spot)->areaData.areaState == AreaState::Build; }, 10);
    EXPECT_EQ(game.Find(spot)->areaData.areaState, AreaState::Build) << spot;
  }
  game.Step(20);
  EXPECT_TRUE(AreaData::FromJson(engine::Prefs::Global().GetString("Scene2/CheckoutCounter0")).has_value());
  EXPECT_LT(engine::Prefs::Global().GetInt("Scene2/moneyCount"), 500);
  EXPECT_EQ(SavedRows("Scene1/"), before);
}

}  // namespace
