// Converter fields and machines: delivery up to capacity, mixed hands, cycles and
// their working state, a stalled output, waiting players, restore after a restart,
// bread's two inputs, the bread machine's taking and supplier rules, consumed goods.
#include <gtest/gtest.h>

#include "production/bee_field.h"
#include "production/bread_machine.h"
#include "production/corn_flour_machine.h"
#include "production/production_scene.h"
#include "production/sheep_field.h"
#include "production/sunflower_oil_machine.h"
#include "staff/employee.h"

namespace {

using test::ProductionScene;
// Builds converter fields and machines from saved records in a small scene, drives them through
// their pads and compares piles, hands, labels and the stored record after timed steps. Pad 0
// takes input goods from a hand and pad 1 gives products out. The helpers fill an area's point
// arrays before it wakes, because the saved counts are turned into goods on those points. Tests
// then run a frame so that restored inputs can start a cycle, and only after that enter pads or
// step time. The saved store is shared by the scenes, so a record outlives a restart.
constexpr ItemType S = ItemType::Sunflower;
constexpr ItemType C = ItemType::Corn;
constexpr ItemType H = ItemType::Honey;
constexpr ItemType F = ItemType::CornFlour;

// `places` is the capacity of both the sunflower and the honey pile. Fields in one scene take
// different numbers, which also puts them at different x positions, 10 * (areaNum + 1).
BeeField* MakeBee(ProductionScene& s, AreaData record, int places = 3, int areaNum = 0) {
  return s.MakeArea<BeeField>(areaNum, record, [&](BeeField* f) {
    f->sunflowerPointArray = s.Points(f, places, "In");
    f->honeyPointArray = s.Points(f, places, "Out");
    f->areaUI = s.Label(f);
  });
}

// A press machine's produce point (where its goods fly in) and its still animator.
template <class Machine>
void FitPressMachine(ProductionScene& s, Machine* m) {
  // Needs `areaObject`, which MakeArea creates before it calls the fill function.
  engine::GameObject* point = s.scene().CreateObject("ProducePoint", &m->areaObject->transform);
  point->transform.SetLocalPosition({0, 1, 4});
  m->producePoint = &point->transform;
  // The `template` keyword is required because the type of `m` depends on the template parameter.
  m->animator = m->areaObject->template AddComponent<engine::Animator>();
  // Starts disabled, so an enabled animator later shows that the machine itself switched it on.
  m->animator->SetEnabled(false);
}

// The area number is fixed at 0, so a scene holds one oil machine, though areas of other classes
// may share that number.
SunflowerOilMachine* MakeOil(ProductionScene& s, AreaData record, int places = 3) {
  return s.MakeArea<SunflowerOilMachine>(0, record, [&](SunflowerOilMachine* m) {
    m->sunflowerPointArray = s.Points(m, places, "In");
    m->sunflowerOilPointArray = s.Points(m, places, "Out");
    m->areaUI = s.Label(m);
    FitPressMachine(s, m);
  });
}

CornFlourMachine* MakeFlour(ProductionScene& s, AreaData record, int places = 3) {
  return s.MakeArea<CornFlourMachine>(0, record, [&](CornFlourMachine* m) {
    m->cornPointArray = s.Points(m, places, "In");
    m->cornFlourPointArray = s.Points(m, places, "Out");
    m->areaUI = s.Label(m);
    FitPressMachine(s, m);
  });
}

// Bread has two input piles with a label each. In the record, pushCount is the honey pile,
// pushCount1 the flour pile and getCount the bread pile.
BreadMachine* MakeBread(ProductionScene& s, AreaData record, int places = 3) {
  return s.MakeArea<BreadMachine>(0, record, [&](BreadMachine* m) {
    m->honeyPointArray = s.Points(m, places, "Honey");
    m->cornFlourPointArray = s.Points(m, places, "Flour");
    m->breadPointArray = s.Points(m, places, "Bread");
    m->areaUI0 = s.Label(m, "HoneyUI");
    m->areaUI1 = s.Label(m, "FlourUI");
    m->produceEffect = s.scene().CreateObject("Effect", &m->areaObject->transform);
    m->produceEffect->SetActive(false);
  });
}

// Built and with all piles empty, so nothing is produced until a good is delivered.
const AreaData kBuilt = ProductionScene::Record(AreaState::Build);

// The field starts with 2 of 3 sunflowers, so there is one free place. The hand is listed bottom
// first, and delivery works from the top: one sunflower goes, the next does not fit, and corn,
// sunflower, sunflower stay in their order.
TEST(Producer, DeliveryStopsAtTheFirstInputGoodThatDoesNotFit) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(6);
  // A full output pile keeps the input waiting.
  BeeField* bee = MakeBee(s, ProductionScene::Record(AreaState::Build, 2, 3));
  s.Frame();
  s.Hold(player, {C, S, S, S});
  bee->Enter(0, player);
  EXPECT_EQ(bee->sunflowerStack.size(), 3u);
  EXPECT_EQ(ProductionScene::Types(player->handItemList), (std::vector<ItemType>{C, S, S}));
  EXPECT_EQ(ProductionScene::Saved(bee)->pushCount, 3);
  EXPECT_EQ(bee->areaUI->pushItemText->text, "3/3");
  EXPECT_EQ(s.PushSounds(), 1);

  // The marker overwrites the real record, so any save by the second entry would replace it and be
  // noticed.
  ProductionScene::MarkRecord(bee);
  bee->Enter(0, player);
  EXPECT_EQ(player->handItemList.size(), 3u);
  EXPECT_FALSE(ProductionScene::SavedSinceMark(bee)) << "nothing moved, nothing saved";
  EXPECT_EQ(s.PushSounds(), 1);
}

// Both corns leave from positions 0 and 2, and the sunflower and honey that stay close the gaps,
// moving from points 1 and 3 to points 0 and 1. The full wool pile keeps the delivered corn from
// being consumed.
TEST(Producer, AMixedHandDeliversOnlyTheInputGoodAndIsReseated) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(6);
  SheepField* sheep = s.MakeArea<SheepField>(0, ProductionScene::Record(AreaState::Build, 0, 3), [&](SheepField* f) {
    f->cornPointArray = s.Points(f, 3, "In");
    f->woolPointArray = s.Points(f, 3, "Out");
  });
  s.Frame();
  s.Hold(player, {C, S, C, H});
  // Called directly instead of through the pad, so the player is not registered as waiting there.
  sheep->PushItem(player);
  EXPECT_EQ(sheep->cornStack.size(), 2u);
  ASSERT_EQ(ProductionScene::Types(player->handItemList), (std::vector<ItemType>{S, H}));
  EXPECT_EQ(player->handItemList[0]->transform()->parent(), player->handPoints[0]);
  EXPECT_EQ(player->handItemList[1]->transform()->parent(), player->handPoints[1]);
  // The top corn of the hand lies on the first free place, turned to (0, 0, 90).
  EXPECT_EQ(sheep->cornStack[0]->transform()->parent(), sheep->cornPointArray[0]);
  // Longer than the flight, so the turn has finished when the angle is read.
  s.Step(0.35f);
  EXPECT_NEAR(sheep->cornStack[0]->transform()->LocalEulerAngles().z, 90.0f, 0.1f);
}

// One good in, one product out per cycle; the working state follows production.
struct CycleCase {
  const char* name;
  float cycle;
  std::function<Producer*(ProductionScene&, AreaData)> make;
  // Reads the sign of work that suits the class: the flag for the bee field, the enabled animator
  // for the machines. It casts without a check, so it must only get a producer built by `make` of
  // the same case.
  std::function<bool(Producer*)> working;
};

// The bread machine has no entry because it needs two inputs, which the single-input counting
// below cannot express.
std::vector<CycleCase> CycleCases() {
  return {
      {"bee", 1.0f, [](ProductionScene& s, AreaData r) -> Producer* { return MakeBee(s, r); },
       [](Producer* p) { return p->isProduce; }},
      {"oil", 3.0f, [](ProductionScene& s, AreaData r) -> Producer* { return MakeOil(s, r); },
       [](Producer* p) { return static_cast<SunflowerOilMachine*>(p)->animator->enabled(); }},
      {"flour", 3.0f, [](ProductionScene& s, AreaData r) -> Producer* { return MakeFlour(s, r); },
       [](Producer* p) { return static_cast<CornFlourMachine*>(p)->animator->enabled(); }},
  };
}

// Whatever is neither a bee field nor an oil machine is cast to a flour machine unchecked, so a
// new kind in CycleCases needs its own branch here and in OutputCount.
std::size_t InputCount(Producer* p) {
  if (auto* bee = dynamic_cast<BeeField*>(p)) return bee->sunflowerStack.size();
  if (auto* oil = dynamic_cast<SunflowerOilMachine*>(p)) return oil->sunflowerStack.size();
  return static_cast<CornFlourMachine*>(p)->cornStack.size();
}
std::size_t OutputCount(Producer* p) {
  if (auto* bee = dynamic_cast<BeeField*>(p)) return bee->honeyStack.size();
  if (auto* oil = dynamic_cast<SunflowerOilMachine*>(p)) return oil->sunflowerOilStack.size();
  return static_cast<CornFlourMachine*>(p)->cornFlourStack.size();
}

// With 3 places, 3 inputs and 2 products the counts run as follows. The start consumes one (2 in),
// the first cycle fills the output (3 out) and stalls. Taking one restarts (1 in, 2 out), the next
// product goes to the hand (0 in, still 2 out), and the last one fills the pile again.
TEST(Producer, AFullOutputStallsTheCycleAndTakingOneRestartsIt) {
  for (const CycleCase& c : CycleCases()) {
    SCOPED_TRACE(c.name);
    ProductionScene s;
    // A capacity of 1 makes one entry take exactly one product and leave two.
    PlayerController* player = s.MakePlayer(1);
    Producer* p = c.make(s, ProductionScene::Record(AreaState::Build, 3, 2));
    s.Frame();
    EXPECT_TRUE(c.working(p));
    EXPECT_EQ(InputCount(p), 2u) << "the input is consumed as the cycle starts";
    EXPECT_EQ(ProductionScene::Saved(p)->pushCount, 2);

    s.Step(c.cycle + 0.05f);
    EXPECT_EQ(OutputCount(p), 3u);
    EXPECT_EQ(ProductionScene::Saved(p)->getCount, 3);
    EXPECT_FALSE(c.working(p)) << "full output: stopped with input waiting";
    EXPECT_FALSE(p->isProduce);
    // Two more cycle lengths show that the stall holds and no input is consumed meanwhile.
    s.Step(2 * c.cycle);
    EXPECT_EQ(InputCount(p), 2u);

    p->Enter(1, player);  // taking one restarts production at once
    EXPECT_EQ(player->handItemList.size(), 1u);
    EXPECT_EQ(ProductionScene::Saved(p)->getCount, 2);
    EXPECT_TRUE(c.working(p));
    EXPECT_EQ(InputCount(p), 1u);

    // The player has not left pad 1, so with room for a second good it still counts as waiting
    // there.
    player->maxItemCount = 2;
    s.Step(c.cycle + 0.05f);  // the waiting player receives the product the moment it is made
    EXPECT_EQ(player->handItemList.size(), 2u);
    EXPECT_EQ(OutputCount(p), 2u);
    EXPECT_TRUE(c.working(p));
    EXPECT_EQ(InputCount(p), 0u);

    // After leaving, the product must go to the pile. The running cycle began near the end of the
    // previous step, so one more cycle length is enough to finish it.
    p->Exit(1, player);
    s.Step(c.cycle);
    EXPECT_EQ(OutputCount(p), 3u);
    EXPECT_FALSE(c.working(p));
  }
}

TEST(Producer, AFullHandOnTheOutputPadTakesNothingAndHearsNothing) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(2);
  s.Hold(player, {C, C});
  BeeField* bee = MakeBee(s, ProductionScene::Record(AreaState::Build, 0, 2));
  s.Frame();
  // Marked after the first frame, so a save made while the field starts would not be mistaken for
  // one caused by the entry.
  ProductionScene::MarkRecord(bee);
  bee->Enter(1, player);
  EXPECT_EQ(bee->honeyStack.size(), 2u);
  EXPECT_EQ(s.PushSounds(), 0);
  EXPECT_FALSE(ProductionScene::SavedSinceMark(bee));
}

// With 2 places, two of the five sunflowers are delivered and three stay in the hand. Each cycle
// start consumes one and pulls one, so the hand goes 3, 2, 1 while the pile returns to 2. The
// second honey fills the output, so the hand stays at 1.
TEST(Producer, APlayerWaitingOnTheInputPadFeedsOneGoodPerCycle) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(6);
  BeeField* bee = MakeBee(s, kBuilt, 2);
  s.Frame();
  s.Hold(player, {S, S, S, S, S});
  bee->Enter(0, player);
  EXPECT_EQ(player->handItemList.size(), 3u);
  s.Step(0.32f);  // the first landing starts a cycle, which pulls one more from the hand
  EXPECT_EQ(player->handItemList.size(), 2u);
  EXPECT_EQ(bee->sunflowerStack.size(), 2u);
  s.Step(1.0f);
  EXPECT_EQ(player->handItemList.size(), 1u);
  EXPECT_EQ(bee->honeyStack.size(), 1u);
  s.Step(1.0f);  // output full: no new cycle, no refill
  EXPECT_EQ(bee->honeyStack.size(), 2u);
  EXPECT_EQ(player->handItemList.size(), 1u);
  EXPECT_EQ(bee->areaUI->pushItemText->text, "2/2");
}

// From 3 sunflowers and 1 honey, the first cycle leaves 2 honey, and starting the second leaves 1
// sunflower. The record therefore holds 1 and 2, with no trace of the cycle in progress. Four
// places keep the output from filling up and stalling the field.
TEST(Producer, ARestartRestoresBothPilesAndLosesTheHalfMadeProduct) {
  ProductionScene s;
  BeeField* bee = MakeBee(s, ProductionScene::Record(AreaState::Build, 3, 1), 4);
  s.Step(1.5f);  // one product made, the second half-way
  ASSERT_EQ(bee->honeyStack.size(), 2u);
  ASSERT_EQ(bee->sunflowerStack.size(), 1u);

  // The record is read before the restart frees the field.
  const std::optional<AreaData> saved = ProductionScene::Saved(bee);
  ASSERT_TRUE(saved.has_value());
  s.Restart();
  // MakeArea writes the record it is given, so the saved one must be passed back in, or the
  // restart would begin from other counts. The old pointer is replaced because the restart freed
  // its field.
  bee = MakeBee(s, *saved, 4);
  s.Frame();
  EXPECT_EQ(bee->honeyStack.size(), 2u) << "the product of the cut cycle is lost";
  EXPECT_EQ(bee->sunflowerStack.size(), 0u) << "its input is not returned; the last one resumed a cycle";
  EXPECT_TRUE(bee->isProduce);
  s.Step(1.05f);
  EXPECT_EQ(bee->honeyStack.size(), 3u);
  // Covers the two restored products and the new one: the pile index must match the point index
  // across a restart.
  for (std::size_t k = 0; k < bee->honeyStack.size(); ++k)
    EXPECT_EQ(bee->honeyStack[k]->transform()->parent(), bee->honeyPointArray[k]);
}

TEST(Producer, RestoredInputGoodsLieOnTheirPlacesAtTheirRotation) {
  struct Case {
    const char* name;
    std::function<Producer*(ProductionScene&)> make;
    std::function<std::vector<Item*>&(Producer*)> input;
    std::function<std::vector<engine::Transform*>&(Producer*)> places;
    // Euler angles in degrees, compared as a quaternion below.
    engine::Vec3 rotation;
  };
  // Full outputs keep the restored inputs in place.
  const AreaData r = ProductionScene::Record(AreaState::Build, 2, 3);
  // The `make` functions capture the record by reference, so it has to outlive this list.
  const std::vector<Case> cases = {
      {"bee",
       [&](ProductionScene& s) -> Producer* { return MakeBee(s, r); },
       [](Producer* p) -> std::vector<Item*>& { return static_cast<BeeField*>(p)->sunflowerStack; },
       [](Producer* p) -> std::vector<engine::Transform*>& { return static_cast<BeeField*>(p)->sunflowerPointArray; },
       {100, 180, 0}},
      {"flour",
       [&](ProductionScene& s) -> Producer* { return MakeFlour(s, r); },
       [](Producer* p) -> std::vector<Item*>& { return static_cast<CornFlourMachine*>(p)->cornStack; },
       [](Producer* p) -> std::vector<engine::Transform*>& {
         return static_cast<CornFlourMachine*>(p)->cornPointArray;
       },
       {0, 0, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProductionScene s;
    Producer* p = c.make(s);
    s.Frame();
    // Asserted, not just expected, because the loop below indexes two goods.
    ASSERT_EQ(c.input(p).size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      engine::Transform* t = c.input(p)[k]->transform();
      EXPECT_EQ(t->parent(), c.places(p)[k]);
      const engine::Quat want = engine::Quat::Euler(c.rotation);
      // A quaternion and its negative are the same rotation, hence the absolute value. A dot
      // product above 0.9999 allows a difference of about 1.6 degrees.
      EXPECT_GT(std::fabs(engine::Quat::Dot(t->localRotation(), want)), 0.9999f);
    }
  }
}

TEST(Producer, SavedCountsOutsideThePilesAreClampedOnLoading) {
  struct Case {
    std::int32_t pushCount, getCount;
    std::size_t input, output;
  };
  // With 3 places, 99 becomes 3 and negative counts become 0. The third case ends with 1 input,
  // not 2, because its empty output lets a cycle start in the first frame and consume one; the
  // other two have full outputs and stay still.
  for (const Case& c : {Case{99, 99, 3, 3}, Case{-5, 99, 0, 3}, Case{2, -4, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.pushCount) + "/" + std::to_string(c.getCount));
    ProductionScene s;
    BeeField* bee = MakeBee(s, ProductionScene::Record(AreaState::Build, c.pushCount, c.getCount));
    s.Frame();
    EXPECT_EQ(bee->sunflowerStack.size(), c.input);
    EXPECT_EQ(bee->honeyStack.size(), c.output);
    for (std::size_t k = 0; k < bee->sunflowerStack.size(); ++k)
      EXPECT_EQ(bee->sunflowerStack[k]->transform()->parent(), bee->sunflowerPointArray[k]);
  }
}

// The bee field has number 1 and the bread machine number 0, and both unlock their product. The
// flour machine is still waiting to be bought and adds nothing. The comparison also checks the
// order of the list.
TEST(Producer, EveryBuiltProducerUnlocksItsProductWhateverItsNumber) {
  ProductionScene s;
  MakeBee(s, kBuilt, 3, 1);
  MakeBread(s, kBuilt);
  MakeFlour(s, ProductionScene::Record(AreaState::Wait));
  s.Frame();
  EXPECT_EQ(s.Registry()->unlockItemTypeList, (std::vector<ItemType>{ItemType::Honey, ItemType::Bread}));
}

TEST(Producer, InputLabelsPopOnContactExceptTheCornFlourMachines) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer();
  BeeField* bee = MakeBee(s, kBuilt);
  CornFlourMachine* flour = MakeFlour(s, kBuilt);
  BreadMachine* bread = MakeBread(s, kBuilt);
  s.Frame();
  // The hand is empty, so the labels react to contact alone and not to a delivery.
  for (Producer* p : std::vector<Producer*>{bee, flour, bread}) p->Enter(0, player);
  s.Step(0.15f);
  EXPECT_FLOAT_EQ(bee->areaUI->transform()->localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(flour->areaUI->transform()->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(bread->areaUI0->transform()->localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(bread->areaUI1->transform()->localScale().x, 1.2f);
  // Shows that the flour machine did register the player, so its unscaled label is not the result
  // of a missed entry.
  EXPECT_TRUE(flour->isPlayerPushStay);
  for (Producer* p : std::vector<Producer*>{bee, flour, bread}) p->Exit(0, player);
  s.Step(0.15f);
  EXPECT_FLOAT_EQ(bee->areaUI->transform()->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(bread->areaUI1->transform()->localScale().x, 1.0f);
  EXPECT_FALSE(flour->isPlayerPushStay);
}

// A full output here means one that is not empty: `stocked` has 1 honey on 3 places and can
// already be fetched from.
TEST(Producer, AnEmployeeMayBringGoodsToABuiltProducerAndFetchOnlyFromAFullOutput) {
  ProductionScene s;
  BeeField* idle = MakeBee(s, kBuilt, 3, 0);
  BeeField* stocked = MakeBee(s, ProductionScene::Record(AreaState::Build, 0, 1), 3, 1);
  // Holds a honey as well, so only its Wait state can make it unobtainable.
  BeeField* offered = MakeBee(s, ProductionScene::Record(AreaState::Wait, 0, 1), 3, 2);
  s.Frame();
  EXPECT_TRUE(idle->isPutable());
  EXPECT_FALSE(idle->isObtainable());
  EXPECT_TRUE(stocked->isObtainable());
  EXPECT_FALSE(offered->isPutable());
  EXPECT_FALSE(offered->isObtainable());
}

// ---- the oil and flour machines' consumed goods ----

TEST(Producer, TheOilMachinesSunflowerSlidesInThenGoesBackToThePool) {
  ProductionScene s;
  SunflowerOilMachine* oil = MakeOil(s, ProductionScene::Record(AreaState::Build, 1, 0));
  s.Frame();
  engine::Transform* point = oil->producePoint;
  ASSERT_EQ(point->children().size(), 1u);
  engine::Transform* consumed = point->children()[0];
  s.Step(0.3f);  // along world z to the point's z ...
  EXPECT_NEAR(consumed->Position().z, point->Position().z, 0.03f);
  s.Step(1.0f);  // ... then half-way along its local z to 2.75
  EXPECT_NEAR(consumed->localPosition().z, 2.75f / 2, 0.03f);
  // The slide of 0.3 s and the 2 s move along local z end at about 2.3 s. This check falls at 2.2
  // s, just before the good is pooled, and the next at 2.32 s, just after.
  s.Step(0.9f);
  EXPECT_EQ(s.Pooled(S), 0);
  s.Step(0.12f);
  EXPECT_EQ(s.Pooled(S), 1);
  // The pool keeps the object instead of destroying it, so the pointer can still be read.
  EXPECT_FALSE(consumed->gameObject()->activeSelf());
}

TEST(Producer, TheFlourMachinesCornFliesToTheProducePointThenGoesBackToThePool) {
  ProductionScene s;
  CornFlourMachine* flour = MakeFlour(s, ProductionScene::Record(AreaState::Build, 1, 0));
  s.Frame();
  ASSERT_EQ(flour->producePoint->children().size(), 1u);
  engine::Transform* consumed = flour->producePoint->children()[0];
  s.Step(0.2f);
  EXPECT_EQ(s.Pooled(C), 0);
  // The target is the point's own origin, so a local position away from zero means the corn is
  // still in flight.
  EXPECT_GT(consumed->localPosition().Length(), 1e-3f);
  s.Step(0.15f);
  EXPECT_EQ(s.Pooled(C), 1);
}

TEST(Producer, TheOilMachinesDeliveredSunflowerTurnsToItsHandRotationAtScaleOne) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer();
  // The full output stops the machine from consuming the sunflower, which has to stay on the pile
  // to be measured.
  SunflowerOilMachine* oil = MakeOil(s, ProductionScene::Record(AreaState::Build, 0, 3));
  s.Frame();
  s.Hold(player, {S});
  // An unusual scale, so that the 1.0 expected below can only come from the delivery.
  player->handItemList[0]->transform()->SetLocalScale({2, 2, 2});
  oil->Enter(0, player);
  s.Step(0.35f);
  engine::Transform* t = oil->sunflowerStack[0]->transform();
  EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
  EXPECT_GT(std::fabs(engine::Quat::Dot(t->localRotation(), engine::Quat::Euler({90, 0, 0}))), 0.9999f);
}

// ---- the bread machine ----

TEST(BreadMachine, NeedsBothInputsAndConsumesOneOfEach) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer();
  BreadMachine* bread = MakeBread(s, ProductionScene::Record(AreaState::Build, 3, 0, 0));
  // Longer than the 3 s cycle, so honey alone would have given bread by now if it were enough.
  s.Step(5.0f);
  EXPECT_TRUE(bread->breadStack.empty());
  EXPECT_FALSE(bread->produceEffect->activeSelf());
  EXPECT_EQ(bread->areaUI0->pushItemText->text, "3/3");
  EXPECT_EQ(bread->areaUI1->pushItemText->text, "0/3");

  s.Hold(player, {F});
  bread->Enter(0, player);
  bread->Exit(0, player);
  // The flour is counted in the record at delivery, before it has landed. The cycle starts only
  // with the landing, checked after the next step.
  EXPECT_EQ(ProductionScene::Saved(bread)->pushCount1, 1);
  s.Step(0.32f);
  EXPECT_TRUE(bread->produceEffect->activeSelf());
  EXPECT_EQ(bread->honeyStack.size(), 2u);
  EXPECT_EQ(bread->cornFlourStack.size(), 0u);
  EXPECT_EQ(s.Pooled(H), 1);
  EXPECT_EQ(s.Pooled(F), 1);
  auto saved = *ProductionScene::Saved(bread);
  EXPECT_EQ(saved.pushCount, 2);
  EXPECT_EQ(saved.pushCount1, 0);
  // Completes the cycle. The flour is used up, so no second one starts and the effect goes off
  // although 2 honey remain.
  s.Step(3.0f);
  EXPECT_EQ(bread->breadStack.size(), 1u);
  EXPECT_EQ(ProductionScene::Saved(bread)->getCount, 1);
  EXPECT_FALSE(bread->produceEffect->activeSelf());
}

// Honey has 2 free places and flour 3. From the top, the hand gives flour, honey, flour, honey,
// flour, which fills both piles and leaves the bottom flour and honey. Both kinds together make
// one push sound.
TEST(BreadMachine, AHandOfHoneyAndFlourDeliversBothKindsUpToEachPile) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(8);
  // A full bread pile keeps the inputs still.
  BreadMachine* bread = MakeBread(s, ProductionScene::Record(AreaState::Build, 1, 3, 0), 3);
  s.Frame();
  s.Hold(player, {F, H, F, H, F, H, F});
  bread->PushItem(player);
  EXPECT_EQ(bread->honeyStack.size(), 3u);
  EXPECT_EQ(bread->cornFlourStack.size(), 3u);
  EXPECT_EQ(ProductionScene::Types(player->handItemList), (std::vector<ItemType>{F, H}));
  auto saved = *ProductionScene::Saved(bread);
  EXPECT_EQ(saved.pushCount, 3);
  EXPECT_EQ(saved.pushCount1, 3);
  EXPECT_EQ(s.PushSounds(), 1);
}

TEST(BreadMachine, ARestartBringsBackEachInputPileWithItsOwnCount) {
  ProductionScene s;
  // The arguments after the state are honey 3, bread 3 and flour 1; the different input counts
  // would reveal swapped piles. The full bread pile prevents a cycle from changing them.
  BreadMachine* bread = MakeBread(s, ProductionScene::Record(AreaState::Build, 3, 3, 1), 3);
  s.Frame();
  EXPECT_EQ(bread->honeyStack.size(), 3u);
  EXPECT_EQ(bread->cornFlourStack.size(), 1u);
  EXPECT_EQ(bread->breadStack.size(), 3u);
  EXPECT_EQ(bread->cornFlourStack[0]->transform()->parent(), bread->cornFlourPointArray[0]);
}

TEST(BreadMachine, TakingBreadRaisesNoHookAndSavesEvenWhenNothingMoved) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(2);
  BreadMachine* bread = MakeBread(s, ProductionScene::Record(AreaState::Build, 0, 3, 0));
  s.Frame();
  bread->Enter(1, player);
  EXPECT_EQ(player->handItemList.size(), 2u);
  EXPECT_EQ(s.PushSounds(), 0);
  EXPECT_EQ(ProductionScene::Saved(bread)->getCount, 1);

  ProductionScene::MarkRecord(bread);
  // Unlike the bee field, which saves nothing when a full hand takes nothing, this call writes the
  // record again.
  bread->GetItem(player);  // full hand
  EXPECT_TRUE(ProductionScene::SavedSinceMark(bread));
  EXPECT_EQ(bread->breadStack.size(), 1u);
}

// The bee field pulls from a waiting player when a cycle starts, but the bread machine does so
// when it ends. The worker takes one of 2 breads, the cycle uses one honey and one flour, and its
// end makes the bread pile full again, so no further cycle eats into the refilled inputs.
TEST(BreadMachine, RefillsFromAWaitingPlayerAtTheEndOfACycle) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(6);
  // Everything full: nothing runs and the player's goods do not fit.
  BreadMachine* bread = MakeBread(s, ProductionScene::Record(AreaState::Build, 2, 2, 2), 2);
  s.scene().BeginBuild();
  auto* worker = s.scene().CreateObject("Worker")->AddComponent<Character>();
  worker->characterType = CharacterType::Employee;
  s.AddHandPoints(worker);
  s.scene().EndBuild();
  s.Frame();
  // Set after the frame, in the same order as MakePlayer, and limited to one so that exactly one
  // bread place is freed.
  worker->maxItemCount = 1;
  s.Hold(player, {H, F});
  bread->Enter(0, player);
  ASSERT_EQ(player->handItemList.size(), 2u);

  bread->GetItem(worker);  // a freed place starts a cycle, which frees an input place of each kind
  ASSERT_TRUE(bread->isProduce);
  EXPECT_EQ(bread->honeyStack.size(), 1u);
  s.Step(2.9f);
  EXPECT_EQ(player->handItemList.size(), 2u) << "nothing is pulled when the cycle starts";
  s.Step(0.15f);
  EXPECT_TRUE(player->handItemList.empty()) << "the cycle's end refills both piles";
  EXPECT_EQ(bread->honeyStack.size(), 2u);
  EXPECT_EQ(bread->cornFlourStack.size(), 2u);
}

// An employee gets at most one supplier, and only if it is built. Numbers 2 and -1 lie outside the
// list of two and must give an empty result. The position in the list and the area number are the
// same for both suppliers here.
TEST(BreadMachine, OffersEachEmployeeOnlyTheSupplierAtItsNumber) {
  struct Case {
    int employeeNum;
    bool secondBuilt;
    std::vector<int> offered;  // indexes into the supplier list
  };
  for (const Case& c :
       {Case{0, true, {0}}, Case{1, true, {1}}, Case{1, false, {}}, Case{2, true, {}}, Case{-1, true, {}}}) {
    SCOPED_TRACE(c.employeeNum);
    ProductionScene s;
    std::vector<Area*> suppliers = {
        MakeBee(s, kBuilt, 3, 0),
        MakeBee(s, ProductionScene::Record(c.secondBuilt ? AreaState::Build : AreaState::Wait), 3, 1)};
    BreadMachine* bread = MakeBread(s, kBuilt);
    bread->rawAreaArray = suppliers;
    s.scene().BeginBuild();
    auto* employee = s.scene().CreateObject("Employee")->AddComponent<Employee>();
    employee->employeeNum = c.employeeNum;
    s.scene().EndBuild();
    bread->GetRawArrayList(employee);
    std::vector<Area*> want;
    for (int i : c.offered) want.push_back(suppliers[static_cast<std::size_t>(i)]);
    EXPECT_EQ(employee->tarRawAreaList, want);
  }
}

TEST(Producer, OtherProducersOfferEveryBuiltSupplierInOrder) {
  ProductionScene s;
  Area* a = MakeBee(s, kBuilt, 3, 0);
  Area* hidden = MakeBee(s, ProductionScene::Record(AreaState::Hide), 3, 1);
  Area* b = MakeBee(s, kBuilt, 3, 2);
  SunflowerOilMachine* oil = MakeOil(s, kBuilt);
  oil->rawAreaArray = {a, hidden, b};
  s.scene().BeginBuild();
  auto* employee = s.scene().CreateObject("Employee")->AddComponent<Employee>();
  s.scene().EndBuild();
  // Filled beforehand to show that suppliers are appended: the earlier entry stays, `a` appears a
  // second time, and the hidden field is skipped.
  employee->tarRawAreaList = {a};
  oil->GetRawArrayList(employee);
  EXPECT_EQ(employee->tarRawAreaList, (std::vector<Area*>{a, a, b}));
}

}  // namespace
