// Checkout counters: prices (half for an angry customer), the sale's steps and timings,
// the money pile (one bundle per 5, 240 cap, bundle places), collection on the money
// pad, theft, the queue moving up, waiting for the player or a cashier, the restore of
// a saved total, and the cashier's hiring.
#include "store/checkout_counter.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/visuals.h"
#include "store/cashier.h"
#include "store/store_scene.h"

namespace {

using test::StoreScene;
// The expected sums in these tests rest on a price of 1 for a sunflower and 2 for honey: three of
// the first and two of the second cost 3 + 4 = 7.
constexpr ItemType S = ItemType::Sunflower;
constexpr ItemType H = ItemType::Honey;

// A customer with these goods in hand (its whole list), queued at the counter from `at`
// (the settle point when not given).
Customer* Queued(StoreScene& s, CheckoutCounter* counter, const std::vector<ItemType>& goods,
                 const engine::Vec3* at = nullptr) {
  // Counting the goods makes the wanted list equal to what is handed over: {S, S, S, H, H} becomes
  // three of S and two of H, so the customer lacks nothing. The map orders the list by item type,
  // not by the order given.
  std::map<ItemType, int> wanted;
  for (ItemType t : goods) ++wanted[t];
  std::vector<std::pair<ItemType, int>> list(wanted.begin(), wanted.end());
  Customer* c = s.MakeCustomer(at ? *at : counter->settlePoint->Position(), list);
  s.Give(c, goods);
  // The customer is marked as done shopping before it joins the queue, since these tests skip the
  // walk past the racks.
  c->isEnd = true;
  counter->EnterQuene(c);
  return c;
}

// Returns the first box below the counter's box parent, or null while no sale has made one, so
// callers check for null before using it.
ItemBox* BoxOf(CheckoutCounter* counter) {
  for (engine::Transform* t : counter->itemBoxParent->children())
    if (auto* box = t->gameObject()->GetComponent<ItemBox>()) return box;
  return nullptr;
}

// The full price is 3 × 1 + 2 × 2 = 7. Half of that is 3.5, which is rounded up to 4.
TEST(CheckoutPrice, SumsThePricesAndAnAngryCustomerPaysHalfRoundedUp) {
  StoreScene s;
  std::vector<Item*> goods;
  for (ItemType t : {S, S, S, H, H}) goods.push_back(s->Instantiate(test::ItemPrefab(t))->GetComponent<Item>());
  EXPECT_EQ(CheckoutCounter::SalePrice(goods, false), 7);
  EXPECT_EQ(CheckoutCounter::SalePrice(goods, true), 4);
}

TEST(CheckoutSale, PacksTheGoodsPilesTheTakingsAndSendsTheCustomerOut) {
  for (bool angry : {false, true}) {
    StoreScene s;
    PlayerController* player = s.MakePlayer();
    s.Frame();
    // Pad 0 is the settle pad, where a player's presence lets the sale start; pad 1 is the money
    // pad.
    s.counter0->Enter(0, player);
    Customer* c = Queued(s, s.counter0, {S, S, S, H, H});
    c->isAnger = angry;
    // The list is copied before the sale, so the later checks compare against the goods and their
    // order as they were queued.
    const std::vector<Item*> goods = c->handItemList;
    s.Frame();
    EXPECT_TRUE(s.counter0->isSettle);
    // These parts add up to 3.6 s, and the extra tenth absorbs the rounding to whole frames.
    s.Step(3.7f);  // turn 0.3, box 0.4, packing 1.3 + 0.3, close 0.3, then 1 s
    EXPECT_FALSE(s.counter0->isSettle);
    EXPECT_TRUE(s.counter0->customerSettleQueneList.empty());
    EXPECT_EQ(s.counter0->totalMoneyCount, angry ? 4 : 7);
    // A bundle stands for 5: a taking of 7 shows one bundle with 2 left as change, while the angry
    // customer's 4 shows none although the total is still counted and saved.
    EXPECT_EQ(s.counter0->moneyObjStack.size(), angry ? 0u : 1u);
    EXPECT_EQ(StoreScene::SavedCounter(0).getCount, angry ? 4 : 7);
    EXPECT_FALSE(s.counter0->settleSlider->gameObject()->activeSelf());
    // Paying frees a place in the population, so a replacement has to be scheduled by now.
    EXPECT_TRUE(s->scheduler.IsInvoking(CharacterManager::Instance(), "SpawnCustomer"));

    ItemBox* box = BoxOf(s.counter0);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->transform()->localScale().y, 1.0f);
    for (const char* trigger : {"Open", "Close", "Fly"}) EXPECT_EQ(box->animator->TriggerCount(trigger), 1);
    EXPECT_EQ(c->itemBox, box);
    EXPECT_EQ(box->tarTrans, c->itemBoxPoint);
    // Good i belongs at box point i. A local position close to zero shows that its flight has
    // ended, since the parent is already set when the good leaves the hand.
    for (std::size_t i = 0; i < goods.size(); ++i) {
      EXPECT_EQ(goods[i]->transform()->parent(), box->boxPointArray[i]);
      EXPECT_LT(goods[i]->transform()->localPosition().Length(), 1e-4f);
    }
    EXPECT_EQ(c->handItemList, goods) << "the goods stay on the customer's list";
    EXPECT_EQ(c->tarPoint, s.exit);
    // The sound is played with somebody on the settle pad; the sixteen-goods test leaves the pad
    // empty and counts none.
    EXPECT_GE(s.Played("packed"), 5);

    s.Step(0.2f);
    EXPECT_EQ(c->cart, nullptr) << "the cart shrank away";
    // The customer is destroyed on its way out, so its plain pointer cannot be asked afterwards;
    // the weak reference turns false instead.
    engine::WeakRef<Customer> leaving(c);
    s.StepUntil([&] { return !leaving; }, 15);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(s.CountObjects("ItemBox"), 0) << "the box goes with its customer";
  }
}

TEST(CheckoutSale, SixteenGoodsRunTheSliderFivePointTwoSecondsAndTheLastLeavesThreePointFiveAfterOpening) {
  StoreScene s;
  s.Frame();
  Customer* c = Queued(s, s.counter0, std::vector<ItemType>(16, S));
  s.Frame();
  // The sale is started by hand, because with neither a player on the pad nor a cashier the
  // counter would keep waiting.
  s.counter0->StartSettle();
  // Short frames keep the measured times sharp: an event is noticed up to one frame late, and the
  // tolerance of 0.011 allows about two.
  const float frame = 0.005f;
  const float turned = s.StepUntil([&] { return s.counter0->settleSlider->gameObject()->activeSelf(); }, 1, frame);
  EXPECT_NEAR(turned, 0.3f, 0.011f);
  ItemBox* box = BoxOf(s.counter0);
  ASSERT_NE(box, nullptr);
  // Packing runs from the end of the hand list to its start, so item 15 leaves first and item 0
  // last.
  Item* top = c->handItemList[15];
  Item* bottom = c->handItemList[0];
  const float opened = s.StepUntil([&] { return box->animator->TriggerCount("Open") > 0; }, 2, frame);
  EXPECT_NEAR(opened, 0.4f, 0.011f);
  // A good is given its box point as parent at the moment it leaves, so the change of parent marks
  // the departure and not the landing.
  const float topLeaves = s.StepUntil([&] { return top->transform()->parent() == box->boxPointArray[15]; }, 5, frame);
  EXPECT_NEAR(topLeaves, 0.5f, 0.011f);
  // Each wait is timed from the event before it, so topLeaves is added to count from the opening.
  // The first good leaves after 0.5 s and fifteen more follow 0.2 s apart: 0.5 + 15 × 0.2 = 3.5.
  const float lastLeaves =
      topLeaves + s.StepUntil([&] { return bottom->transform()->parent() == box->boxPointArray[0]; }, 5, frame);
  EXPECT_NEAR(lastLeaves, 3.5f, 0.011f);
  // The slider started with the sale: 3.9 s of 5.2.
  EXPECT_NEAR(s.counter0->settleSlider->value, (opened + lastLeaves) / 5.2f, 0.005f);
  // This stops about 0.02 s before the slider's end: 5.2 - 0.4 - 3.5 - 0.02 = 1.28 s. The next
  // 0.03 s carry it over, so the two checks enclose the moment it fills.
  s.Step(5.2f - opened - lastLeaves - 0.02f, frame);
  EXPECT_LT(s.counter0->settleSlider->value, 1.0f);
  s.Step(0.03f, frame);
  EXPECT_NEAR(s.counter0->settleSlider->value, 1.0f, 1e-4f);
  EXPECT_EQ(s.Played("packed"), 0) << "nobody on the settle pad";
}

TEST(CheckoutSale, WithoutCashierOrPlayerTheFirstCustomerWaitsUntilOneTurnsUp) {
  for (bool cashier : {false, true}) {
    StoreScene s;
    PlayerController* player = s.MakePlayer();
    s.Frame();
    Queued(s, s.counter0, {S, S});
    // Half a minute is far longer than any sale in these tests, so a sale that started by itself
    // would have ended and emptied the queue.
    s.Step(30);
    EXPECT_FALSE(s.counter0->isSettle);
    EXPECT_EQ(s.counter0->customerSettleQueneList.size(), 1u);
    if (cashier)
      s.counter0->isCashier = true;
    else
      s.counter0->Enter(0, player);
    s.Frame();
    EXPECT_TRUE(s.counter0->isSettle);
    // Once started the sale runs to its end, pad or no pad.
    s.counter0->Exit(0, player);
    // Two goods need 0.3 + 0.4 + 0.7 + 0.3 + 0.3 + 1 = 3.0 s, counting 0.5 s to the first
    // departure and 0.2 s to the second.
    s.Step(3.5f);
    EXPECT_EQ(s.counter0->totalMoneyCount, 2);
  }
}

TEST(CheckoutQueue, AfterTheFirstPaysTheSecondMovesToTheSettlePointAndTheThirdUp) {
  StoreScene s;
  PlayerController* player = s.MakePlayer();
  s.Frame();
  // The second and third customers start on opposite sides, away from the settle point, so that
  // moving up takes a real walk.
  const engine::Vec3 back1{-1, 0, 0}, back2{1, 0, 0};
  Customer* first = Queued(s, s.counter0, {S, S});
  Customer* second = Queued(s, s.counter0, {H, H}, &back1);
  Customer* third = Queued(s, s.counter0, {S, S}, &back2);
  // The head of the queue gets the settle point, and the customer at index n behind it gets queue
  // point n - 1.
  EXPECT_EQ(first->tarPoint, s.counter0->settlePoint);
  EXPECT_EQ(second->tarPoint, s.counter0->quenePointArray[0]);
  EXPECT_EQ(third->tarPoint, s.counter0->quenePointArray[1]);
  s.counter0->Enter(0, player);
  // The wait ends in the frame in which the first customer leaves the list, so the new targets are
  // checked before anybody has walked far.
  s.StepUntil([&] { return s.counter0->customerSettleQueneList.size() == 2; }, 6);
  EXPECT_EQ(s.counter0->customerSettleQueneList, (std::vector<Customer*>{second, third}));
  EXPECT_EQ(second->tarPoint, s.counter0->settlePoint);
  EXPECT_EQ(third->tarPoint, s.counter0->quenePointArray[0]);
  // Both are walking again, so arrival has to be cleared. If isReach stayed true, the second
  // customer would count as standing at the settle point while still on its way.
  for (Customer* c : {second, third}) {
    EXPECT_EQ(c->characterState, CharacterState::Quene);
    EXPECT_FALSE(c->isReach);
  }
  s.StepUntil([&] { return second->isReach; }, 5);
  EXPECT_LT(engine::Vec3::Distance(second->transform()->Position(), s.counter0->settlePoint->Position()), 0.3f);
  // The player stays on the settle pad and not on the money pad, so the takings pile up: 2 × 1 + 2
  // × 2 = 6.
  s.StepUntil([&] { return s.counter0->totalMoneyCount == 6; }, 6);
  EXPECT_EQ(s.counter0->totalMoneyCount, 6) << "2 sunflowers, then 2 honey";
}

// The total and the visible bundles have separate limits. 238 + 6 is cut to 240, which is 48
// bundles. 55 + 10 makes 65, worth 13 bundles, but ten places show just ten and the total stays
// 65. In the last case the change of 2 joins a sale of 4, and 6 gives one bundle.
TEST(CheckoutMoney, PilesOneBundlePerFiveCapsAtTwoFortyAndRespectsThePlaces) {
  struct Case {
    std::int32_t before, sale, places, total, bundles;
  };
  const Case cases[] = {
      {0, 7, 60, 7, 1}, {238, 6, 60, 240, 48}, {0, 4, 60, 4, 0}, {55, 10, 10, 65, 10}, {2, 4, 60, 6, 1},
  };
  for (const Case& k : cases) {
    StoreScene s;
    s.counter0->moneyObjPointArray.resize(static_cast<std::size_t>(k.places));
    // The earlier total is set before the first frame, so the counter starts with its pile already
    // built and the sale adds to it.
    s.counter0->areaData.getCount = k.before;
    s.Frame();
    s.counter0->curMoneyCount = k.sale;
    s.counter0->CreatMoneyObj();
    EXPECT_EQ(s.counter0->totalMoneyCount, k.total) << k.before << "+" << k.sale;
    EXPECT_EQ(static_cast<std::int32_t>(s.counter0->moneyObjStack.size()), k.bundles) << k.before << "+" << k.sale;
    EXPECT_EQ(StoreScene::SavedCounter(0).getCount, k.total);
    if (!s.counter0->moneyObjStack.empty()) {
      engine::GameObject* top = s.counter0->moneyObjStack.back();
      // Bundle n lies on place n - 1, so the newest one is on the last place used.
      EXPECT_EQ(top->transform.parent(), s.counter0->moneyObjPointArray[s.counter0->moneyObjStack.size() - 1]);
      EXPECT_LT(engine::Quat::Angle(top->transform.Rotation(), engine::Quat::Euler(0, 90, 0)), 0.01f);
    }
  }
}

TEST(CheckoutMoney, ThePlayerCollectsTheWholeTotalAndTheBundlesFlyToIt) {
  StoreScene s;
  PlayerController* player = s.MakePlayer();
  s.counter0->areaData.getCount = 7;
  s.Frame();
  ASSERT_EQ(s.counter0->moneyObjStack.size(), 1u);
  // The bundle is remembered first, because collecting empties the stack it is found in.
  engine::GameObject* bundle = s.counter0->moneyObjStack.back();
  const std::int32_t before = s.wallet->moneyCount, shownBefore = s.wallet->showMoneyCount;
  s.counter0->Enter(1, player);
  // The player gets all 7, the change of 2 included, not just the 5 that the bundle stands for.
  EXPECT_EQ(s.wallet->moneyCount, before + 7);
  EXPECT_EQ(s.wallet->showMoneyCount, shownBefore + 7);
  EXPECT_EQ(s.counter0->totalMoneyCount, 0);
  EXPECT_TRUE(s.counter0->moneyObjStack.empty());
  // The bundle becomes a child of the player, so its flight follows a player who keeps moving.
  EXPECT_EQ(bundle->transform.parent(), player->transform());
  EXPECT_EQ(s.Played("getMoney"), 1);
  s.Step(0.35f);
  EXPECT_FALSE(bundle->activeSelf()) << "back in the pool";
  EXPECT_EQ(PoolManager::Get()->pooldic["Money"].size(), 1u);
  EXPECT_EQ(StoreScene::SavedCounter(0).getCount, 0);
}

// Collecting needs at least one bundle on the counter. A total of 3 has none, so nothing is paid
// out, but the player's presence is remembered until the pad is left, so that later takings can
// still be collected.
TEST(CheckoutMoney, LessThanABundleWaitsOnTheCounter) {
  StoreScene s;
  PlayerController* player = s.MakePlayer();
  s.counter0->areaData.getCount = 3;
  s.Frame();
  const std::int32_t before = s.wallet->moneyCount;
  s.counter0->Enter(1, player);
  EXPECT_EQ(s.wallet->moneyCount, before);
  EXPECT_EQ(s.counter0->totalMoneyCount, 3);
  EXPECT_TRUE(s.counter0->isPlayerMoneyStay);
  s.counter0->Exit(1, player);
  EXPECT_FALSE(s.counter0->isPlayerMoneyStay);
}

TEST(CheckoutMoney, APlayerOnTheMoneyPadCollectsTheNewBundlesAsTheSaleEnds) {
  StoreScene s;
  PlayerController* player = s.MakePlayer();
  s.Frame();
  // The player steps on the money pad while it is empty, and no second Enter follows; the
  // collection has to come from the end of the sale.
  s.counter0->Enter(1, player);
  s.counter0->isCashier = true;
  const std::int32_t before = s.wallet->moneyCount;
  Queued(s, s.counter0, {S, S, S, H, H});
  // The wait ends as soon as the wallet grows, so the checks after it show that the total and the
  // bundles were cleared in that same frame.
  s.StepUntil([&] { return s.wallet->moneyCount > before; }, 6);
  EXPECT_EQ(s.wallet->moneyCount, before + 7);
  EXPECT_EQ(s.counter0->totalMoneyCount, 0);
  EXPECT_TRUE(s.counter0->moneyObjStack.empty());
}

TEST(CheckoutMoney, ATheftTakesTheBundlesThatFitAndLeavesTheRest) {
  struct Case {
    std::int32_t capacity;
    std::size_t taken, left;
    std::int32_t total;  // what stays on the counter: the bundles left and the change
  };
  // A total of 37 is seven bundles and 2 in change. Room for ten or for seven takes all the
  // bundles and leaves 2; room for three leaves four bundles, 4 × 5 + 2 = 22.
  for (const Case& k : {Case{10, 7, 0, 2}, Case{7, 7, 0, 2}, Case{3, 3, 4, 22}}) {
    StoreScene s;
    s.counter0->areaData.getCount = 37;
    s.Frame();
    ASSERT_EQ(s.counter0->moneyObjStack.size(), 7u);
    engine::GameObject* topBundle = s.counter0->moneyObjStack.back();
    s->BeginBuild();
    auto* thief = s->CreateObject("Thief")->AddComponent<Character>();
    thief->characterType = CharacterType::Thief;
    thief->maxItemCount = k.capacity;
    // The thief gets one hand point for each bundle it can carry, so every stolen bundle has a
    // place to fly to.
    for (int i = 0; i < k.capacity; ++i)
      thief->handPoints.push_back(s.Point("Hand", {0, 0.1f * i, 0}, thief->transform()));
    s->EndBuild();
    s.counter0->StealMoney(thief);
    EXPECT_EQ(thief->handItemList.size(), k.taken);
    EXPECT_EQ(s.counter0->moneyObjStack.size(), k.left);
    EXPECT_EQ(s.counter0->totalMoneyCount, k.total);
    EXPECT_EQ(StoreScene::SavedCounter(0).getCount, k.total);
    // Stealing starts at the top of the pile, so the last bundle laid down is the first in the
    // thief's hand.
    EXPECT_EQ(thief->handItemList[0]->gameObject(), topBundle);
    EXPECT_EQ(topBundle->transform.parent(), thief->handPoints[0]);
    s.Step(0.35f);
    // By now the flight is over, and a bundle lying in the hand must not go on drawing its trail.
    EXPECT_FALSE(topBundle->transform.Find("Trail")->gameObject()->GetComponent<engine::TrailRenderer>()->enabled());

    // The next sale of 4 adds to what is left: 6 is one bundle, 26 five.
    s.counter0->curMoneyCount = 4;
    s.counter0->CreatMoneyObj();
    EXPECT_EQ(s.counter0->totalMoneyCount, k.total + 4);
    EXPECT_EQ(s.counter0->moneyObjStack.size(), static_cast<std::size_t>((k.total + 4) / 5));
  }
}

// Totals outside 0 to 240 are pulled to the nearest end: 999 becomes 240 with 48 bundles, and -5
// becomes 0. A total of 23 keeps its change of 3 beside four bundles.
TEST(CheckoutRestore, RebuildsTheSavedPileAndPullsABadTotalIntoRange) {
  struct Case {
    std::int32_t saved, total, bundles;
  };
  const Case cases[] = {{23, 23, 4}, {4, 4, 0}, {999, 240, 48}, {-5, 0, 0}};
  for (const Case& k : cases) {
    StoreScene s;
    // The record has to be saved before the counter is made, because restoring reads it.
    StoreScene::SaveCounter(0, AreaState::Build, k.saved);
    CheckoutCounter* restored = s.MakeCounter(0, {-10, 0, 8});
    s.Frame();
    EXPECT_EQ(restored->totalMoneyCount, k.total) << k.saved;
    EXPECT_EQ(static_cast<std::int32_t>(restored->moneyObjStack.size()), k.bundles) << k.saved;
    // There are more places than the cap can fill: 240 makes 48 bundles for 60 places.
    EXPECT_EQ(restored->moneyObjMaxCount, 60);
    EXPECT_TRUE(restored->AreaObject()->activeSelf());
  }
}

TEST(CheckoutRestore, AWaitingCounterShowsOnlyItsPadAndABuiltOneRunsItsList) {
  StoreScene s;
  StoreScene::SaveCounter(1, AreaState::Wait, 0);
  CheckoutCounter* waiting = s.MakeCounter(1, {-10, 0, 8});
  int calls = 0;
  // The list is set before the first frame, because that is when an already built counter runs it;
  // one call shows that it is not run twice.
  s.counter0->onBuiltList = {[&] { ++calls; }};
  s.Frame();
  EXPECT_FALSE(waiting->AreaObject()->activeSelf());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s->scheduler.IsInvoking(CharacterManager::Instance(), "SpawnThief"));
}

// ---- cashier ----

Cashier* MakeCashier(StoreScene& s, CheckoutCounter* counter) {
  // The object's name is also the save key, so the level is stored under Cashier0 and the unlock
  // flag under Cashier0Unlock. The counter, camera and effect are all connected before EndBuild.
  s->BeginBuild();
  engine::GameObject* obj = s->CreateObject("Cashier0");
  auto* cashier = obj->AddComponent<Cashier>();
  cashier->checkoutCounter = counter;
  cashier->cvc = s->CreateObject("CashierCVC");
  cashier->cvc->SetActive(false);
  cashier->unlockEffect = s->CreateObject("UnlockEffect")->AddComponent<engine::ParticleEffect>();
  s->EndBuild();
  return cashier;
}

TEST(Cashier, StaysHiddenUntilHiredThenRunsItsCounterAndShowsTheHiring) {
  StoreScene s;
  Cashier* cashier = MakeCashier(s, s.counter0);
  engine::ParticleEffect* effect = cashier->unlockEffect;
  s.Frame();
  EXPECT_FALSE(cashier->gameObject()->activeSelf());
  EXPECT_FALSE(s.counter0->isCashier);

  // Hiring has to work on an object that is switched off, since the unhired cashier was hidden in
  // the first frame.
  cashier->Hire();
  EXPECT_EQ(cashier->characterLevel, 1);
  EXPECT_EQ(SceneData::GetInt("Cashier0"), 1);
  EXPECT_TRUE(cashier->gameObject()->activeSelf());
  EXPECT_TRUE(s.counter0->isCashier);
  EXPECT_TRUE(cashier->cvc->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(s.Played("unlock"), 1);
  // The hiring camera holds the screen for about a second, after which the panel must be back to
  // Main, or the game would stay in the camera view.
  s.Step(1.05f);
  EXPECT_FALSE(cashier->cvc->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  // Some 3 s after the hiring the effect has removed its own object, so the effect pointer must
  // not be used from here on.
  s.Step(2.0f);
  EXPECT_EQ(s.CountObjects("UnlockEffect"), 0);
}

TEST(Cashier, AHiredCashierComesBackAtItsCounter) {
  StoreScene s;
  // Both records are written before the cashier is made. Hire() is not called, so being visible
  // and running the counter come from the saved state alone.
  SceneData::SetInt("Cashier0", 1);
  SceneData::SetInt("Cashier0Unlock", 1);
  Cashier* hired = MakeCashier(s, s.counter0);
  s.Frame();
  EXPECT_TRUE(hired->gameObject()->activeSelf());
  EXPECT_TRUE(s.counter0->isCashier);
}

TEST(Cashier, UnlockingIsSavedOnceAndDoesNotHire) {
  StoreScene s;
  Cashier* cashier = MakeCashier(s, s.counter0);
  cashier->Unlock();
  EXPECT_TRUE(cashier->isUnlock);
  EXPECT_EQ(SceneData::GetInt("Cashier0Unlock"), 1);
  EXPECT_EQ(SceneData::GetInt("Cashier0"), 0);
  EXPECT_FALSE(s.counter0->isCashier);
  // The odd value 7 is a marker: a second save would overwrite it with 1, which could not be
  // noticed if the record still held 1.
  SceneData::SetInt("Cashier0Unlock", 7);
  cashier->Unlock();
  EXPECT_EQ(SceneData::GetInt("Cashier0Unlock"), 7) << "a second unlock saves nothing";
}

}  // namespace
