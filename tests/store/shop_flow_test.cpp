// The shop end to end: a customer spawned for the one unlocked good walks to a real
// stocked sunflower rack, is served, queues at the counter, pays the cashier, and the
// player collects the takings.
#include <gtest/gtest.h>

#include "store/rack.h"
#include "store/store_scene.h"

namespace {

using test::StoreScene;

TEST(ShopFlow, ACustomerBuysSunflowersPaysAndThePlayerCollects) {
  StoreScene s(3);
  s.sunflowerRack->areaType = AreaType::BreadRack;  // the stand-in steps aside for the real rack
  AreaData record;
  record.areaState = AreaState::Build;
  record.getCount = 4;
  SceneData::SetString("SunflowerRack1", record.ToJson());
  s->BeginBuild();
  engine::GameObject* root = s->CreateObject("SunflowerRack1");
  root->transform.SetPosition({-6, 0, 4});
  auto* rack = root->AddComponent<SunflowerRack>();
  rack->areaNum = 1;
  rack->areaObject = s->CreateObject("Shelf", &root->transform);
  for (int i = 0; i < 4; ++i) rack->pointArray.push_back(s.Point("Slot", {-6, 1, 4.0f + 0.2f * i}, &root->transform));
  s.Volume("CustomerVolume", "Area", rack->areaObject->transform.parent(), {2.5f, 2, 2.5f});
  s->EndBuild();
  s.common->sunflowerRackTrans = &root->transform;
  s.counter0->isCashier = true;
  PlayerController* player = s.MakePlayer();

  s.common->unlockItemTypeList = {ItemType::Sunflower};
  s.Frame();
  ASSERT_EQ(rack->sunflowerStack.size(), 4u);
  s.common->SpawnCustomer();
  Customer* c = s.Customers().front();
  const std::int32_t wanted = c->tarItemDic[0].second[0];

  s.StepUntil([&] { return s.counter0->totalMoneyCount > 0; }, 40);
  EXPECT_EQ(s.counter0->totalMoneyCount, wanted) << "a sunflower costs 1";
  EXPECT_EQ(rack->sunflowerStack.size(), static_cast<std::size_t>(4 - wanted));
  EXPECT_TRUE(rack->customerList.empty());
  EXPECT_FALSE(c->isAnger);

  const std::int32_t before = s.wallet->moneyCount;
  s.counter0->Enter(1, player);
  EXPECT_EQ(s.wallet->moneyCount, before) << "2 to 4 money make no bundle yet";
  s.counter0->curMoneyCount = 5 - wanted;  // a later small sale completes a bundle
  s.counter0->CreatMoneyObj();
  EXPECT_EQ(s.wallet->moneyCount, before + 5) << "collected at once: the player stands on the pad";
}

}  // namespace
