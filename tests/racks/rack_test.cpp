// Racks: stocking from a hand (mixed goods, capacity, nothing to stock), serving the
// line first come first served with the 0.3 s hand-over delay, wants larger than the
// stock, restocking from a player on the pad, restore and clamped saved counts.
#include "store/rack.h"

#include <gtest/gtest.h>

#include <functional>

#include "production/production_scene.h"
#include "staff/employee.h"
#include "store/customer.h"
#include "ui/novice.h"

namespace {

using test::ProductionScene;
constexpr ItemType S = ItemType::Sunflower;
constexpr ItemType C = ItemType::Corn;

// The slots are attached inside the callback given to MakeArea, and their number is the rack's
// capacity. Racks that share a scene are given different area numbers.
template <class T>
T* MakeRack(ProductionScene& s, AreaData record, int slots = 4, int areaNum = 0) {
  return s.MakeArea<T>(areaNum, record, [&](T* rack) { rack->pointArray = s.Points(rack, slots, "Slot"); });
}

// The third value of the record is the saved item count, so the rack has that many items once its
// first frame has run.
SunflowerRack* MakeSunflowerRack(ProductionScene& s, std::int32_t stocked = 0, int slots = 4) {
  return MakeRack<SunflowerRack>(s, ProductionScene::Record(AreaState::Build, 0, stocked), slots);
}

// A customer standing still whose list asks for `wanted` of one good.
Customer* MakeCustomer(ProductionScene& s, ItemType good, std::int32_t wanted) {
  s.scene().BeginBuild();
  auto* customer = s.scene().CreateObject("Customer")->AddComponent<Customer>();
  s.AddHandPoints(customer);
  // The pair holds the amount wanted and the amount taken so far. The current good and the rack
  // type set below must match this entry, or the customer would be asking at the wrong rack.
  customer->tarItemDic.Add(good, {wanted, 0});
  customer->curItemType = good;
  customer->tarAreaType = Common::rackAreaDic().at(good);
  s.scene().EndBuild();
  return customer;
}

// Reads the second number of the pair for the current good. The entry is dereferenced without a
// check, so the current good must be in the customer's list.
std::int32_t Taken(Customer* customer) { return (*customer->tarItemDic.Entry(customer->curItemType))[1]; }

TEST(Rack, AMixedHandStocksOnlyTheRacksGoodTopOneFirst) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer();
  SunflowerRack* rack = MakeSunflowerRack(s);
  s.Frame();
  // The last entry is the top of the hand. The sunflower at index 3 goes to slot 0 and the one at
  // index 1 follows into slot 1.
  s.Hold(player, {C, S, C, S});
  Item* top = player->handItemList[3];
  rack->Enter(0, player);
  ASSERT_EQ(rack->sunflowerStack.size(), 2u);
  EXPECT_EQ(rack->sunflowerStack[0], top);
  EXPECT_EQ(top->transform()->parent(), rack->sunflowerPointArray[0]);
  EXPECT_EQ(ProductionScene::Types(player->handItemList), (std::vector<ItemType>{C, C}));
  // The corn left behind closes the gaps: the one from hand position 2 moves down to position 1.
  EXPECT_EQ(player->handItemList[1]->transform()->parent(), player->handPoints[1]);
  EXPECT_EQ(ProductionScene::Saved(rack)->getCount, 2);
  // One sound is played for the whole stocking, not one for each item.
  EXPECT_EQ(s.PushSounds(), 1);
}

TEST(Rack, MoreMatchingGoodsThanFreeSlotsFillTheRackAndTheRestStay) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer();
  // One of three slots is taken, so two sunflowers fit. They come from the top of the hand,
  // indexes 4 and 3, and leave {S, C, S}.
  SunflowerRack* rack = MakeSunflowerRack(s, 1, 3);
  s.Frame();
  s.Hold(player, {S, C, S, S, S});
  rack->PushItem(player);
  EXPECT_EQ(rack->sunflowerStack.size(), 3u);
  EXPECT_EQ(rack->maxItemCount, 3);
  EXPECT_EQ(ProductionScene::Types(player->handItemList), (std::vector<ItemType>{S, C, S}));
  EXPECT_EQ(ProductionScene::Saved(rack)->getCount, 3);
}

TEST(Rack, StockingWithNoMatchingGoodSavesNothingAndServesNobody) {
  ProductionScene s;
  s.scene().BeginBuild();
  auto* novice = s.scene().CreateObject("Novice")->AddComponent<Novice>();
  s.scene().EndBuild();
  novice->processNum = 2;
  PlayerController* player = s.MakePlayer();
  SunflowerRack* rack = MakeSunflowerRack(s, 2);
  Customer* customer = MakeCustomer(s, S, 4);
  s.Frame();
  rack->CustomerEnter(customer);
  // The customer takes both items in stock and still wants two, so someone is in the line when the
  // player arrives with only corn.
  ASSERT_EQ(Taken(customer), 2);
  // Serving the customer has just saved the record. The mark makes the later check look only at
  // saves made from here on.
  ProductionScene::MarkRecord(rack);
  s.Hold(player, {C, C});
  rack->Enter(0, player);
  // Longer than the 0.3 s delay, so a hand-over wrongly started by the corn would have happened by
  // now.
  s.Step(0.5f);
  EXPECT_FALSE(ProductionScene::SavedSinceMark(rack));
  EXPECT_EQ(player->handItemList.size(), 2u);
  EXPECT_EQ(novice->processNum, 2);
  EXPECT_EQ(s.PushSounds(), 0);

  s.Hold(player, {S});
  rack->Enter(0, player);
  EXPECT_EQ(novice->processNum, 3) << "stocking sunflowers is novice step 2";
}

// The line moves only when its first customer leaves. A customer whose want is met still stands
// there for 0.3 s, and those behind wait even if there is stock.
TEST(Rack, TwoCustomersAreServedInOrderOfArrival) {
  ProductionScene s;
  SunflowerRack* rack = MakeSunflowerRack(s, 4);
  Customer* first = MakeCustomer(s, S, 2);
  Customer* second = MakeCustomer(s, S, 2);
  s.Frame();
  rack->CustomerEnter(first);
  rack->CustomerEnter(second);  // serves the line again while the first waits to leave
  EXPECT_EQ(first->handItemList.size(), 2u) << "a met want takes no more";
  EXPECT_TRUE(second->handItemList.empty()) << "nobody behind the first is served";
  EXPECT_EQ(ProductionScene::Saved(rack)->getCount, 2);

  // 0.25 s is still within the delay, and the next step brings the total to 0.35 s, just past it.
  s.Step(0.25f);
  EXPECT_TRUE(second->handItemList.empty());
  s.Step(0.1f);  // the first picked its next target and left the line
  // Its list had a single good, so picking the next target finds nothing left and ends its
  // shopping.
  EXPECT_TRUE(first->isEnd);
  EXPECT_EQ(rack->customerList, (std::vector<Customer*>{second}));
  EXPECT_EQ(second->handItemList.size(), 2u);
  EXPECT_EQ(second->handItemList[1]->transform()->parent(), second->handPoints[1]);
  // The second customer was served as the first left, so its own delay starts there and needs
  // another 0.3 s.
  s.Step(0.35f);
  EXPECT_TRUE(rack->customerList.empty());
  EXPECT_EQ(ProductionScene::Saved(rack)->getCount, 0);
}

TEST(Rack, AWantLargerThanTheStockTakesAllAndWaitsForTheNextStocking) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer();
  SunflowerRack* rack = MakeSunflowerRack(s, 2);
  Customer* customer = MakeCustomer(s, S, 4);
  s.Frame();
  rack->CustomerEnter(customer);
  EXPECT_EQ(Taken(customer), 2);
  s.Step(1.0f);
  EXPECT_EQ(rack->customerList, (std::vector<Customer*>{customer})) << "it stays first in the line";

  s.Hold(player, {S, S, S});
  rack->Enter(0, player);
  // Stepping off at once keeps the player from refilling the rack, so the counts below come from
  // this single stocking.
  rack->Exit(0, player);
  EXPECT_EQ(Taken(customer), 2);
  s.Step(0.32f);  // served 0.3 s after the stocking
  // Two of the three new sunflowers complete the want of four, and one stays in the rack.
  EXPECT_EQ(Taken(customer), 4);
  EXPECT_EQ(rack->sunflowerStack.size(), 1u);
  // Meeting the want does not empty the line at once; the customer leaves after one more delay.
  s.Step(0.32f);
  EXPECT_TRUE(rack->customerList.empty());
  EXPECT_TRUE(customer->isEnd);
}

// The goods can be followed by number: the player holds 4 and the rack is full with 2. The first
// hand-over of 2 is refilled, which leaves the player 2, and the last one of 1 is refilled too,
// which leaves 1.
TEST(Rack, APlayerOnThePadRestocksAfterEveryHandOverUntilStepOff) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(8);
  SunflowerRack* rack = MakeSunflowerRack(s, 2, 2);
  Customer* customer = MakeCustomer(s, S, 3);
  Customer* next = MakeCustomer(s, S, 4);
  s.Frame();
  s.Hold(player, {S, S, S, S});
  rack->Enter(0, player);  // full rack: nothing fits, but the player stays
  EXPECT_EQ(player->handItemList.size(), 4u);

  rack->CustomerEnter(customer);  // takes 2, then the rack pulls 2 from the player
  EXPECT_EQ(Taken(customer), 2);
  EXPECT_EQ(player->handItemList.size(), 2u);
  EXPECT_EQ(rack->sunflowerStack.size(), 2u);
  s.Step(0.32f);  // the restock's delay serves the customer its last one, and the rack pulls again
  EXPECT_EQ(Taken(customer), 3);
  EXPECT_EQ(player->handItemList.size(), 1u);

  rack->Exit(0, player);
  // This customer wants four but gets only the two in the rack, so the last sunflower in the
  // player's hand shows that the refilling has stopped.
  rack->CustomerEnter(next);
  s.Step(1.0f);
  EXPECT_EQ(player->handItemList.size(), 1u) << "off the pad: no more restocking";
  EXPECT_TRUE(rack->sunflowerStack.empty());
}

// ---- the seven kinds ----

struct Kind {
  const char* name;
  ItemType good;
  std::function<Rack*(ProductionScene&, AreaData, int)> make;
  // Euler angles in degrees that an item of this kind has when it lies in its slot.
  engine::Vec3 rotation;
  // True for kinds that set an item's scale to 1 when it is stocked.
  bool scaleToOne;
};

std::vector<Kind> Kinds() {
  // The pointer argument only carries the rack type to the template and is never read, so a null
  // pointer is enough. The inner function returns Rack*, which lets the seven types share one
  // list.
  auto maker = []<class T>(T*) {
    return [](ProductionScene& s, AreaData r, int slots) -> Rack* { return MakeRack<T>(s, r, slots); };
  };
  return {
      {"SunflowerRack", S, maker(static_cast<SunflowerRack*>(nullptr)), {100, 90, 0}, true},
      {"HoneyRack", ItemType::Honey, maker(static_cast<HoneyRack*>(nullptr)), {0, 0, 0}, true},
      {"SunflowerOilRack", ItemType::SunflowerOil, maker(static_cast<SunflowerOilRack*>(nullptr)), {0, 0, 0}, true},
      {"CornRack", C, maker(static_cast<CornRack*>(nullptr)), {0, 0, 85}, false},
      {"CornFlourRack", ItemType::CornFlour, maker(static_cast<CornFlourRack*>(nullptr)), {0, 0, 0}, false},
      {"WoolRack", ItemType::Wool, maker(static_cast<WoolRack*>(nullptr)), {0, 0, 0}, false},
      {"BreadRack", ItemType::Bread, maker(static_cast<BreadRack*>(nullptr)), {0, 0, 0}, false},
  };
}

bool SameRotation(const engine::Quat& a, const engine::Vec3& euler) {
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped. The limit of 0.9999 lets through a difference of about 1.6 degrees.
  return std::fabs(engine::Quat::Dot(a, engine::Quat::Euler(euler))) > 0.9999f;
}

TEST(Rack, ARestartShowsSevenStockedItemsInSlotsZeroToSixAtRest) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    ProductionScene s;
    // Seven items in nine slots leave two free, so filling the slots in order can be told apart
    // from filling them all.
    Rack* rack = k.make(s, ProductionScene::Record(AreaState::Build, 0, 7), 9);
    s.Frame();
    EXPECT_EQ(std::string(ToString(rack->areaType)), k.name);
    ASSERT_EQ(rack->stack.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
      engine::Transform* t = rack->stack[i]->transform();
      EXPECT_EQ(t->parent(), rack->pointArray[i]);
      EXPECT_EQ(rack->stack[i]->itemType, k.good);
      // Only one frame has passed, so restored items must be placed directly in their slots
      // without flying in.
      EXPECT_LT(t->localPosition().Length(), 1e-4f);
      EXPECT_TRUE(SameRotation(t->localRotation(), k.rotation));
    }
    EXPECT_TRUE(rack->pointArray[7]->children().empty());
  }
}

TEST(Rack, AStockedItemTurnsToTheRestingRotationAndSomeKindsResetItsScale) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    ProductionScene s;
    PlayerController* player = s.MakePlayer();
    Rack* rack = k.make(s, ProductionScene::Record(AreaState::Build), 4);
    s.Frame();
    s.Hold(player, {k.good});
    // Starting from a scale of 2 makes the difference visible: kinds that reset it end at 1, the
    // others must not.
    player->handItemList[0]->transform()->SetLocalScale({2, 2, 2});
    rack->Enter(0, player);
    // Gives the item time to finish its move and turn before its rotation is read.
    s.Step(0.35f);
    engine::Transform* t = rack->stack.at(0)->transform();
    EXPECT_TRUE(SameRotation(t->localRotation(), k.rotation));
    EXPECT_EQ(t->localScale().x == 1.0f, k.scaleToOne);
  }
}

TEST(Rack, ASavedCountOutsideTheSlotsIsClampedOnLoading) {
  struct Case {
    std::int32_t saved;
    std::size_t shown;
  };
  // The cases lie above the range, below it and exactly on its upper end: with four slots, 20
  // becomes 4, -3 becomes 0 and 4 stays.
  for (const Case& c : {Case{20, 4}, Case{-3, 0}, Case{4, 4}}) {
    SCOPED_TRACE(c.saved);
    ProductionScene s;
    SunflowerRack* rack = MakeSunflowerRack(s, c.saved, 4);
    s.Frame();
    EXPECT_EQ(rack->sunflowerStack.size(), c.shown);
    // The count in the record is corrected as well, so it agrees with the items shown.
    EXPECT_EQ(rack->areaData.getCount, static_cast<std::int32_t>(c.shown));
  }
}

TEST(Rack, WaitShowsOnlyThePadWithThePriceAndHideShowsNothing) {
  for (AreaState state : {AreaState::Wait, AreaState::Hide}) {
    ProductionScene s;
    CornRack* rack = MakeRack<CornRack>(s, ProductionScene::Record(state));
    s.Frame();
    EXPECT_EQ(rack->buildArea->gameObject()->activeSelf(), state == AreaState::Wait);
    EXPECT_FALSE(rack->areaObject->activeSelf());
    // An area that is not built yet must not be offered as a place to put goods.
    EXPECT_FALSE(rack->isPutable());
    if (state == AreaState::Wait) {
      EXPECT_EQ(rack->buildArea->needMoneyText->text, "50");
    }
  }
}

TEST(Rack, EmployeesStockItAndAreSentToEveryBuiltSupplier) {
  ProductionScene s;
  SunflowerRack* rack = MakeSunflowerRack(s);
  Area* built = MakeRack<HoneyRack>(s, ProductionScene::Record(AreaState::Build), 2, 1);
  Area* offered = MakeRack<HoneyRack>(s, ProductionScene::Record(AreaState::Wait), 2, 2);
  // The unbuilt supplier comes first, so an employee sent simply to the first entry would fail the
  // test.
  rack->rawAreaArray = {offered, built};
  s.scene().BeginBuild();
  auto* employee = s.scene().CreateObject("Employee")->AddComponent<Employee>();
  s.AddHandPoints(employee);
  s.scene().EndBuild();
  s.Frame();
  employee->maxItemCount = 4;
  s.Hold(employee, {S, C});
  rack->GetRawArrayList(employee);
  // Only the supplier in the Build state is passed on; the one still waiting to be bought is left
  // out.
  EXPECT_EQ(employee->tarRawAreaList, (std::vector<Area*>{built}));
  EXPECT_TRUE(rack->isPutable());
  // An employee stocks by the same rule as a player: the sunflower goes in and the corn stays in
  // the hand.
  rack->EmployeePushItem(employee);
  EXPECT_EQ(rack->sunflowerStack.size(), 1u);
  EXPECT_EQ(ProductionScene::Types(employee->handItemList), (std::vector<ItemType>{C}));
}

}  // namespace
