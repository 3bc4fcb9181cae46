// Customers: the population and its spawn delays, drawn shopping lists, the visiting
// order, arrival at racks, patience and anger (with and without goods, during the
// music event), the counter choice, the turn at the queue spot, path errors, walking
// speed, the bubble, and the cart.
#include "store/customer.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "store/store_scene.h"

namespace {

using test::StoreScene;
constexpr ItemType S = ItemType::Sunflower;
constexpr ItemType H = ItemType::Honey;

// The population is the number of goods plus one, held between 3 and 6: two goods give 3, three
// give 4, and from five goods on it stays at 6.
TEST(CustomerPopulation, FollowsTheNumberOfUnlockedGoods) {
  const std::pair<int, int> table[] = {{0, 3}, {1, 3}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 6}, {7, 6}};
  for (auto [goods, population] : table) EXPECT_EQ(CharacterManager::TargetPopulation(goods), population) << goods;
}

TEST(CustomerPopulation, OneGoodSpawnsThreeCustomersWithinThreeSecondsAndMoreGoodsGrowIt) {
  StoreScene s;
  s.Frame();
  // Unlocking a good raises the target and schedules the spawns; no customer is made by hand here.
  s.common->UnlockItem(S);
  CharacterManager* manager = CharacterManager::Instance();
  EXPECT_EQ(manager->customerCount, 3);
  s.Step(3.05f);
  const auto first = s.Customers();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_FALSE(s->scheduler.IsInvoking(manager, "SpawnCustomer"));
  for (Customer* c : first) {
    // With one good unlocked the list can have just one entry. In each entry the first count is
    // how many are wanted and the second how many are already in hand.
    ASSERT_EQ(c->tarItemDic.size(), 1u);
    EXPECT_EQ(c->tarItemDic[0].first, S);
    EXPECT_GE(c->tarItemDic[0].second[0], 2);
    EXPECT_LE(c->tarItemDic[0].second[0], 4);
    EXPECT_EQ(c->tarItemDic[0].second[1], 0);
  }

  s.common->UnlockItem(H);
  // A second good does not change the target, as 2 + 1 is still the minimum of 3. The third good
  // makes it 4.
  EXPECT_EQ(manager->customerCount, 3);
  s.common->UnlockItem(ItemType::Corn);
  EXPECT_EQ(manager->customerCount, 4);
  s.Step(3.05f);
  // Three customers are still there, so just the one that is lacking is added and not a fresh
  // group.
  EXPECT_EQ(s.Customers().size(), 4u);
  s.common->UnlockItem(ItemType::CornFlour);
  s.common->UnlockItem(ItemType::Wool);
  EXPECT_EQ(manager->customerCount, 6);
  s.common->UnlockItem(ItemType::Bread);
  EXPECT_EQ(manager->customerCount, 6);
}

TEST(CustomerList, DrawsOneToFourDifferentGoodsEachWantedTwoToFourTimes) {
  StoreScene s(11);
  s.common->unlockItemTypeList = {
      S, H, ItemType::SunflowerOil, ItemType::Corn, ItemType::CornFlour, ItemType::Wool, ItemType::Bread};
  std::set<std::size_t> sizes;
  // Sixty customers give every list length from one to four a chance to appear, which the check on
  // sizes below requires.
  for (int i = 0; i < 60; ++i) s.common->SpawnCustomer();
  for (Customer* c : s.Customers()) {
    std::set<ItemType> goods;
    for (const auto& [good, counts] : c->tarItemDic) {
      goods.insert(good);
      EXPECT_GE(counts[0], 2);
      EXPECT_LE(counts[0], 4);
    }
    EXPECT_EQ(goods.size(), c->tarItemDic.size()) << "a good is listed twice";
    sizes.insert(c->tarItemDic.size());
    // The first good drawn is the first visited.
    EXPECT_EQ(c->curItemType, c->tarItemDic[0].first);
    EXPECT_EQ(c->tarAreaType, Common::rackAreaDic().at(c->curItemType));
  }
  EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3, 4}));

  // Never more kinds than are unlocked.
  s.common->unlockItemTypeList = {S, H};
  // The draw may ask for up to four kinds, so with two unlocked it has to stop at two and not
  // repeat a good or search for another without end.
  for (int i = 0; i < 20; ++i) {
    Customer* c = s.MakeCustomer({0, 0, -10});
    c->IniItemDic();
    EXPECT_LE(c->tarItemDic.size(), 2u);
  }
}

TEST(CustomerVisit, FollowsTheListOrderSkipsSatisfiedGoodsAndIgnoresOtherRacks) {
  StoreScene s;
  // Starts east of the honey rack: the walk to the sunflower rack crosses the honey volume.
  Customer* c = s.MakeCustomer({10, 0, 0}, {{H, 2}, {S, 3}});
  (*c->tarItemDic.Entry(H))[1] = 2;  // honey already handed over by the player
  s.Frame();
  c->UpdateTarget();
  // Honey stands at 2 of 2 and is passed over, so the first entry still lacking goods is the
  // sunflower at 0 of 3.
  EXPECT_EQ(c->curItemType, S);
  EXPECT_EQ(c->tarAreaType, AreaType::SunflowerRack);
  s.StepUntil([&] { return c->rackArea != nullptr; }, 10);
  EXPECT_EQ(c->rackArea, s.sunflowerRack);
  EXPECT_EQ(s.sunflowerRack->entered, 1);
  // The customer walked through the honey rack's volume, but that rack is not its target. Entering
  // it would have stopped the walk there.
  EXPECT_EQ(s.honeyRack->entered, 0);
  // Arrival switches the path mover off as well as the running animation, so the customer does not
  // drift while it is served.
  EXPECT_FALSE(c->pathMover->enabled());
  EXPECT_FALSE(c->animator->GetBool("IsRun"));
  EXPECT_EQ(s.sunflowerRack->customerList, (std::vector<Customer*>{c}));
}

TEST(CustomerVisit, AWantMetSendsItToTheNextGoodInDrawingOrder) {
  StoreScene s;
  Customer* c = s.MakeCustomer({0, 0, -2}, {{H, 2}, {S, 3}});
  s.Frame();
  c->UpdateTarget();
  EXPECT_EQ(c->curItemType, H);
  s.StepUntil([&] { return c->rackArea != nullptr; }, 10);
  EXPECT_EQ(c->rackArea, s.honeyRack);
  // The second honey completes that entry, but the customer stays where it is until UpdateTarget
  // looks at the list again.
  s.Give(c, {H, H});
  c->UpdateTarget();
  EXPECT_EQ(c->curItemType, S);
  // The old rack is let go at once and not on the next arrival; otherwise the customer would still
  // count as standing there while it walks.
  EXPECT_EQ(c->rackArea, nullptr);
  EXPECT_TRUE(c->pathMover->enabled());
  s.StepUntil([&] { return c->rackArea != nullptr; }, 10);
  EXPECT_EQ(c->rackArea, s.sunflowerRack);
}

// A customer standing at a rack that never serves it.
Customer* WaitingAtSunflowerRack(StoreScene& s, const std::vector<ItemType>& inHand) {
  // It wants four sunflowers and is given two at most, so the list stays incomplete. The function
  // returns on arrival, which is when patience starts, so the callers' ten seconds count from its
  // return.
  Customer* c = s.MakeCustomer({-6, 0, -3}, {{S, 4}});
  s.Give(c, inHand);
  s.Frame();
  c->UpdateTarget();
  s.StepUntil([&] { return c->rackArea != nullptr; }, 5);
  EXPECT_EQ(c->rackArea, s.sunflowerRack);
  return c;
}

TEST(CustomerPatience, EmptyHandedAfterTenSecondsLeavesAndIsReplaced) {
  StoreScene s;
  // The list is set directly, which makes no customers by itself; the replacement needs at least
  // one unlocked good to want.
  s.common->unlockItemTypeList = {S};
  Customer* c = WaitingAtSunflowerRack(s, {});
  // The two steps enclose the limit: still calm at 9.9 s, angry at 10.1 s.
  s.Step(9.9f);
  EXPECT_FALSE(c->isAnger);
  s.Step(0.2f);
  EXPECT_TRUE(c->isAnger);
  EXPECT_TRUE(c->isEnd);
  EXPECT_TRUE(c->customerUI->angerImg->activeSelf());
  EXPECT_FALSE(c->customerUI->customerWindow->activeSelf());
  EXPECT_EQ(c->tarPoint, s.exit);
  EXPECT_TRUE(s.sunflowerRack->customerList.empty());
  // With nothing in hand there is nothing to pay for, so it goes straight to the exit and joins no
  // queue.
  EXPECT_TRUE(s.counter0->customerSettleQueneList.empty());
  EXPECT_TRUE(s->scheduler.IsInvoking(CharacterManager::Instance(), "SpawnCustomer"));

  engine::WeakRef<Customer> leaving(c);
  s.Step(3.0f);
  // The two are the angry customer, still on its way to the exit, and its replacement.
  EXPECT_EQ(s.Customers().size(), 2u) << "the replacement arrives within 3 s";
  s.StepUntil([&] { return !leaving; }, 15);
  EXPECT_FALSE(leaving) << "destroyed by the exit's volume";
  // The cart is a separate object and not a child of the customer, so it has to be removed along
  // with it. The one left belongs to the replacement.
  EXPECT_EQ(s.CountObjects("Cart"), 1) << "its cart went with it";
}

TEST(CustomerPatience, WithGoodsInHandAnAngryCustomerGoesToPay) {
  StoreScene s;
  // Two of the four wanted sunflowers are in hand, so anger ends the shopping but not the
  // purchase.
  Customer* c = WaitingAtSunflowerRack(s, {S, S});
  s.Step(10.1f);
  EXPECT_TRUE(c->isAnger);
  EXPECT_TRUE(c->isEnd);
  EXPECT_EQ(c->tarAreaType, AreaType::CheckoutCounter);
  EXPECT_EQ(c->characterState, CharacterState::Quene);
  EXPECT_EQ(s.counter0->customerSettleQueneList, (std::vector<Customer*>{c}));
  EXPECT_EQ(c->tarPoint, s.counter0->settlePoint);
  EXPECT_TRUE(c->customerUI->settleImg->activeSelf());
  // This customer still counts until it has paid, so asking for a replacement now would add one
  // too many; that comes at the end of the sale.
  EXPECT_FALSE(s->scheduler.IsInvoking(CharacterManager::Instance(), "SpawnCustomer"));
}

TEST(CustomerPatience, NobodyGetsAngryDuringTheMusicEventAndItsEndGivesTenSecondsAgain) {
  StoreScene s;
  RandomEvent* events = s.Events();
  events->MusicEventStart();
  Customer* c = WaitingAtSunflowerRack(s, {});
  // Fifteen seconds would be more than enough to use up the patience if it were running.
  s.Step(15.0f);
  EXPECT_FALSE(c->isAnger);
  events->MusicEventEnd();
  // The full ten seconds start again when the music ends. The time waited during the event is not
  // counted, or anger would show before 9.9 s.
  s.Step(9.9f);
  EXPECT_FALSE(c->isAnger);
  s.Step(0.2f);
  EXPECT_TRUE(c->isAnger);
}

TEST(CustomerPatience, ALeavingAngryCustomerGetsNoNewPatienceWhenTheMusicEnds) {
  StoreScene s;
  RandomEvent* events = s.Events();
  Customer* c = WaitingAtSunflowerRack(s, {});
  s.Step(10.1f);
  ASSERT_TRUE(c->isAnger);
  EXPECT_EQ(c->rackArea, nullptr) << "it stands at no rack any more";
  // Both calls happen without a frame between them, so the customer is still in the scene, walking
  // out, when the event ends.
  events->MusicEventStart();
  events->MusicEventEnd();
  EXPECT_FALSE(c->waitTween.IsActive()) << "a second anger would ask for a second replacement";
}

TEST(CustomerCheckout, ChoosesTheNearerBuiltCounterAndATieGoesToCounterZero) {
  struct Case {
    engine::Vec3 at;
    AreaState second;
    int expected;
  };
  // Counter 0 stands at (0, 8), counter 1 at (10, 8).
  const Case cases[] = {
      {{5, 0, 0}, AreaState::Build, 0},  // equally far
      {{9, 0, 0}, AreaState::Build, 1},
      {{9, 0, 0}, AreaState::Wait, 0},
      {{1, 0, 0}, AreaState::Build, 0},
  };
  // Just the x positions matter, as both counters have the same z. From x = 5 each is 5 away and
  // counter 0 wins; from x = 9 counter 1 is 1 away and wins, unless it is still waiting to be
  // built.
  for (const Case& k : cases) {
    StoreScene s;
    s.counter1->areaData.areaState = k.second;
    Customer* c = s.MakeCustomer(k.at, {{S, 2}});
    s.Frame();
    // Over() is called directly, so the choice is made from the starting position with no walk
    // before it.
    c->Over();
    CheckoutCounter* chosen = k.expected == 0 ? s.counter0 : s.counter1;
    CheckoutCounter* other = k.expected == 0 ? s.counter1 : s.counter0;
    EXPECT_EQ(chosen->customerSettleQueneList.size(), 1u) << k.at.x;
    EXPECT_TRUE(other->customerSettleQueneList.empty()) << k.at.x;
    EXPECT_EQ(c->tarAreaType, AreaType::CheckoutCounter);
  }
}

TEST(CustomerCheckout, ReachingItsQueueSpotItStopsAndTurnsToTheSpotWithinHalfASecond) {
  StoreScene s;
  Customer* c = s.MakeCustomer({0, 0, 0}, {{S, 2}});
  s.Give(c, {S, S});
  s.Frame();
  c->UpdateTarget();  // the list is complete: off to pay
  EXPECT_EQ(c->characterState, CharacterState::Quene);
  s.StepUntil([&] { return c->isReach; }, 5, 0.01f);
  ASSERT_TRUE(c->isReach);
  EXPECT_EQ(c->characterState, CharacterState::Settle);
  EXPECT_FALSE(c->pathMover->enabled());
  EXPECT_LT(engine::Vec3::Distance(c->transform()->Position(), s.counter0->settlePoint->Position()), 0.3f);
  // The goal is the spot's own rotation, so each queue point decides which way its customer faces.
  const engine::Quat facing = s.counter0->settlePoint->Rotation();
  // Half way through the turn the difference must still show, which rules out a sudden snap; after
  // 0.52 s in all it must be gone.
  s.Step(0.25f, 0.01f);
  EXPECT_GT(engine::Quat::Angle(c->transform()->Rotation(), facing), 1.0f);
  s.Step(0.27f, 0.01f);
  EXPECT_LT(engine::Quat::Angle(c->transform()->Rotation(), facing), 0.5f);
}

TEST(CustomerWalking, APathErrorIsLoggedAndTheCustomerKeepsStanding) {
  StoreScene s;
  // The graph shrinks to a single cell, which is then blocked, so no path can be found from
  // anywhere.
  s->navigation.graph.Configure({-20, 0, -20}, 1, 1, 0.5f);
  s->navigation.graph.SetWalkable(0, 0, false);
  Customer* c = s.MakeCustomer({0, 0, -2}, {{S, 2}});
  s.Frame();
  engine::Log::Capture log;
  c->UpdateTarget();
  s.Step(1.0f);
  // Exactly one line is expected over a whole second, so a failed path is not requested and logged
  // again in every frame.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"我是Customer我的寻路出错"}));
  EXPECT_EQ(c->transform()->Position(), (engine::Vec3{0, 0, -2}));
  EXPECT_FALSE(c->animator->GetBool("IsRun"));
  EXPECT_EQ(c->characterState, CharacterState::Wait);
}

TEST(CustomerWalking, SpeedIsFiveDuringTheShoppingEventAndThreeOtherwise) {
  StoreScene s;
  RandomEvent* events = s.Events();
  Customer* c = s.MakeCustomer({0, 0, -2}, {{S, 2}});
  s.Frame();
  EXPECT_FLOAT_EQ(c->pathMover->maxSpeed, 3.0f);
  // The animation speed is the walking speed divided by 5, so the steps match the pace: 3 / 5 =
  // 0.6 and 5 / 5 = 1.
  EXPECT_FLOAT_EQ(c->animator->GetFloat("Speed"), 0.6f);
  events->ShoppingEventStart();
  EXPECT_FLOAT_EQ(c->pathMover->maxSpeed, 5.0f);
  EXPECT_FLOAT_EQ(c->animator->GetFloat("Speed"), 1.0f);
  events->ShoppingEventEnd();
  EXPECT_FLOAT_EQ(c->pathMover->maxSpeed, 3.0f);
}

TEST(CustomerBubble, ShowsTakenSlashWantedAndTheCheckoutIconHidesAfterThreeSeconds) {
  StoreScene s;
  Customer* c = s.MakeCustomer({0, 0, -2}, {{H, 3}});
  s.Give(c, {H});
  s.Frame();
  // The good is set by hand because UpdateTarget, which would choose it, is not called here.
  c->curItemType = H;
  c->UpdateUI();
  EXPECT_EQ(c->customerUI->itemValueText->text, "1/3");
  EXPECT_EQ(c->customerUI->itemImg->sprite, Common::GetItemSprite(H));

  c->customerUI->GoSettle();
  EXPECT_FALSE(c->customerUI->itemImg->gameObject()->activeSelf());
  EXPECT_FALSE(c->customerUI->itemValueText->gameObject()->activeSelf());
  EXPECT_TRUE(c->customerUI->settleImg->activeSelf());
  // The window outlives its 3 s by no more than a tenth: it is shown at 2.9 s and gone at 3.1 s.
  s.Step(2.9f);
  EXPECT_TRUE(c->customerUI->customerWindow->activeSelf());
  s.Step(0.2f);
  EXPECT_FALSE(c->customerUI->customerWindow->activeSelf());
}

TEST(CustomerCart, DetachesAndKeepsFortySevenAndAHalfTimesTheStepOfItsDistance) {
  StoreScene s;
  Customer* c = s.MakeCustomer({0, 0, 0}, {{S, 2}});
  s.Frame();
  Cart* cart = c->cart->gameObject()->GetComponent<Cart>();
  EXPECT_EQ(c->cart->parent(), nullptr);
  // The customer jumps away without a frame running, so the cart has a clear gap to close in the
  // one step called below.
  c->transform()->SetPosition({2, 0, 0});
  const engine::Vec3 target = cart->tarTrans->Position();
  const engine::Vec3 before = c->cart->Position();
  cart->FixedUpdate();
  // With a fixed step of 0.02 s this is 47.5 × 0.02 = 0.95, so a gap of 2 units shrinks to 1.9 in
  // one step.
  const float keep = 47.5f * s->time.fixedDeltaTime;
  const engine::Vec3 expected = target + (before - target) * keep;
  EXPECT_NEAR(engine::Vec3::Distance(c->cart->Position(), expected), 0.0f, 1e-4f);
}

TEST(CustomerCart, TurnsToItsCustomerAgainAfterStandingStill) {
  StoreScene s;
  Customer* c = s.MakeCustomer({0, 0, 0}, {{S, 2}});
  s.Frame();
  Cart* cart = c->cart->gameObject()->GetComponent<Cart>();
  auto facesCustomer = [&] {
    engine::Vec3 to = c->transform()->Position() - c->cart->Position();
    // Height is left out of both directions, so the result compares just the headings seen from
    // above. A value of 0.99 allows about 8 degrees.
    to.y = 0;
    engine::Vec3 forward = c->cart->Rotation() * engine::Vec3::Forward();
    forward.y = 0;
    return engine::Vec3::Dot(to.Normalized(), forward.Normalized());
  };
  for (int i = 0; i < 200; ++i) cart->FixedUpdate();  // settled: the same turn every step
  EXPECT_GT(facesCustomer(), 0.99f);
  const engine::Quat settled = c->cart->Rotation();
  // The customer moves and turns only after the cart has come to rest, so a cart that stopped
  // turning once settled would fail here.
  c->transform()->SetPosition({3, 0, 3});
  c->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
  for (int i = 0; i < 200; ++i) cart->FixedUpdate();
  EXPECT_GT(facesCustomer(), 0.99f);
  // A quaternion and its negative are the same rotation, so the absolute value is compared. Below
  // 0.999 means a turn of more than about 5 degrees.
  EXPECT_LT(std::fabs(engine::Quat::Dot(settled, c->cart->Rotation())), 0.999f);  // it did turn
}

}  // namespace
