// The player: walking from the stick or keyboard, money pick-up, catch mode, and the
// direct hand-over of goods to customers.
#include <gtest/gtest.h>

#include "areas/area.h"
#include "characters/character_scene.h"
#include "engine/physics.h"
#include "store/customer.h"

namespace {

using test::CharacterScene;

class PlayerWalk : public ::testing::Test {
 protected:
  PlayerWalk() {
    joystick = s.MakeJoystick();
    player = s.MakePlayer();
    s.Frame();
  }
  // Holds the stick `offset` away from a press at (500, 500) for `seconds`.
  void Hold(engine::Vec2 offset, float seconds) {
    s->ui.PointerDown({500, 500});
    s->ui.PointerMove(engine::Vec2{500, 500} + offset);
    s.Step(seconds);
  }
  // Gives the straight line between start and end, not the length of the path. A player still
  // turning during the measurement would seem slower than it is.
  engine::Vec3 Walked(engine::Vec2 offset, float seconds) {
    const engine::Vec3 from = player->transform()->Position();
    Hold(offset, seconds);
    return player->transform()->Position() - from;
  }
  CharacterScene s;
  GestureBaseController* joystick = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(PlayerWalk, SpeedDoesNotDependOnHowFarTheStickIsPushed) {
  // This is the heading for a stick pushed straight up. Facing it from the start means that no
  // time goes into turning, so the distance walked in one second equals the speed.
  const engine::Vec3 facing{-0.5f, 0, 0.8660254f};
  player->transform()->SetRotation(engine::Quat::LookRotation(facing));
  s.Frame();
  const float nearStick = Walked({0, 30}, 1.0f).Length();
  s->ui.PointerUp({500, 530});
  s.Frame();
  // A push of 30 lies inside the knob's radius of 100 and one of 300 far beyond it, yet both must
  // give the full speed.
  const float farStick = Walked({0, 300}, 1.0f).Length();
  EXPECT_NEAR(nearStick, farStick, 0.05f);
  EXPECT_NEAR(farStick, player->moveSpeed, 0.15f);
  EXPECT_TRUE(player->animator->GetBool("IsRun"));
}

TEST_F(PlayerWalk, WalksAlongTheStickTurnedThirtyDegreesCounterClockwise) {
  struct Case {
    engine::Vec2 stick;
    engine::Vec3 heading;
  };
  // Turning the stick by 30 degrees gives (-sin 30, cos 30) for up and (cos 30, sin 30) for right,
  // with the screen's y becoming the world's z.
  for (const Case c : {Case{{0, 80}, {-0.5f, 0, 0.8660254f}}, Case{{80, 0}, {0.8660254f, 0, 0.5f}}}) {
    player->transform()->SetRotation(engine::Quat::Identity());
    // Three seconds of walking let the turn finish, so the half second measured next shows only
    // the settled heading.
    Hold(c.stick, 3.0f);
    const engine::Vec3 step = Walked(c.stick, 0.5f).Normalized();
    EXPECT_NEAR(step.x, c.heading.x, 0.01f);
    EXPECT_NEAR(step.z, c.heading.z, 0.01f);
    EXPECT_NEAR(step.y, 0.0f, 1e-4f);
    s->ui.PointerUp({0, 0});
    s.Frame();
  }
}

TEST_F(PlayerWalk, StandsStillWhileAPanelOwnsTheScreen) {
  MainManager::curUIPanel = UIPanel::Staff;
  EXPECT_EQ(Walked({0, 80}, 1.0f).Length(), 0.0f);
  EXPECT_FALSE(player->animator->GetBool("IsRun"));
  // The panel has to block the keyboard as well, so a key is held together with the stick for the
  // second walk.
  PlayerController::keyboardDirection = {1, 0};
  EXPECT_EQ(Walked({0, 80}, 0.5f).Length(), 0.0f);
  // The current panel is static and would outlive this test, so it is set back.
  MainManager::curUIPanel = UIPanel::Main;
}

TEST_F(PlayerWalk, KeyboardWalksLikeTheStick) {
  player->transform()->SetRotation(engine::Quat::LookRotation({-0.5f, 0, 0.8660254f}));
  PlayerController::keyboardDirection = {0, 1};
  const engine::Vec3 from = player->transform()->Position();
  s.Step(1.0f);
  const engine::Vec3 walked = player->transform()->Position() - from;
  EXPECT_NEAR(walked.Length(), player->moveSpeed, 0.15f);
  EXPECT_NEAR(walked.Normalized().x, -0.5f, 0.01f);
  EXPECT_TRUE(player->animator->GetBool("IsRun"));
  // Static as well: left set, it would keep the player of a later test walking.
  PlayerController::keyboardDirection = {};
}

engine::GameObject* ScatteredMoney(CharacterScene& s, engine::Vec3 at) {
  engine::GameObject* money = s->CreateObject("Money");
  money->tag = "Money";
  money->transform.SetPosition(at);
  money->AddComponent<engine::BoxCollider>();
  money->AddComponent<engine::Rigidbody>();
  return money;
}

TEST(PlayerMoney, ABundleFliesToThePlayerAndAddsFiveEvenInCatchMode) {
  CharacterScene s;
  PlayerController* player = s.MakePlayer();
  s.Frame();
  // Catch mode stops goods and circles from reacting, but money must still be collected.
  player->StartCatch();
  engine::GameObject* money = ScatteredMoney(s, {2, 0, 0});
  s.Frame();
  player->OnTriggerEnter(money->GetComponent<engine::Collider>());
  // Switched off at first touch, so the same bundle cannot be picked up twice while it flies.
  EXPECT_FALSE(money->GetComponent<engine::Collider>()->enabled());
  // As a child of the player the bundle keeps its target even if the player walks on during the
  // flight.
  EXPECT_EQ(money->transform.parent(), player->transform());
  EXPECT_EQ(s.Played("getMoney"), 1);
  s.Frame();
  // Without its body, physics no longer pulls on the bundle during the flight.
  EXPECT_EQ(money->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(s.wallet->moneyCount, 10) << "counted when it arrives";
  s.Step(0.25f);  // 2 units away: 0.2 s
  EXPECT_EQ(s.CountObjects("Money"), 0);
  // The wallet starts at 10 and a bundle is worth 5. The sum is also saved on arrival, as the next
  // check shows.
  EXPECT_EQ(s.wallet->moneyCount, 15);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 15);
}

TEST(PlayerMoney, ABundleTaggedWhileItAlreadyTouchesThePlayerIsPickedUp) {
  CharacterScene s;
  PlayerController* player = s.MakePlayer();
  s.Frame();
  engine::GameObject* money = ScatteredMoney(s, player->transform()->Position() + engine::Vec3{0.5f, 0, 0});
  money->tag = "Untagged";  // a dropped bundle becomes a pick-up a moment after it lands
  money->AddComponent<Item>();
  s.Frame();
  // The entry comes while the tag is still wrong and nothing may happen yet. The test sends no
  // second entry after the tag changes, so the player has to keep watching what it already
  // touches.
  player->OnTriggerEnter(money->GetComponent<engine::Collider>());
  s.Step(0.1f);
  EXPECT_EQ(money->transform.parent(), nullptr) << "not a pick-up yet";
  money->tag = "Money";
  // At the same flight speed of 10 units a second, half a unit takes 0.05 s, well within this
  // step.
  s.Step(0.2f);
  EXPECT_EQ(s.CountObjects("Money"), 0);
  EXPECT_EQ(s.wallet->moneyCount, 15);
}

TEST(PlayerCatch, CatchPlaysTheShotCountsAndEndsCatchModeAfterOneSecond) {
  CharacterScene s;
  s.MakeJoystick();
  PlayerController* player = s.MakePlayer();
  int caught = 0;
  // The hook is static but refers to a local counter, so it has to be cleared before the test
  // returns.
  PlayerController::onCatch = [&] { ++caught; };
  s.Frame();
  player->StartCatch();
  EXPECT_TRUE(player->isCatch);
  EXPECT_TRUE(player->catchNet->activeSelf());
  EXPECT_FALSE(player->hand->activeSelf());
  EXPECT_TRUE(player->animator->GetBool("IsCatch"));
  player->Catch();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  EXPECT_EQ(caught, 1);
  EXPECT_EQ(s.Played("catch"), 1);
  EXPECT_EQ(player->animator->TriggerCount("Catch"), 1);
  // The animator flag drops at once, while the player's own isCatch stays set until the one-second
  // shot is over. The checks at 0.9 s and 1.1 s enclose that moment.
  EXPECT_FALSE(player->animator->GetBool("IsCatch"));
  s.Step(0.9f);
  EXPECT_TRUE(player->isCatch);
  s.Step(0.2f);
  EXPECT_FALSE(player->isCatch);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_TRUE(player->hand->activeSelf());
  EXPECT_FALSE(player->catchNet->activeSelf());
  EXPECT_EQ(player->animator->TriggerCount("Idle"), 1);
  PlayerController::onCatch = nullptr;
}

TEST(PlayerCatch, StopCatchGivesTheHandBack) {
  CharacterScene s;
  PlayerController* player = s.MakePlayer();
  s.Frame();
  player->StartCatch();
  // Unlike Catch, this ends the mode within the call, so the checks need no waiting time.
  player->StopCatch();
  EXPECT_FALSE(player->isCatch);
  EXPECT_TRUE(player->hand->activeSelf());
  EXPECT_FALSE(player->catchNet->activeSelf());
  EXPECT_EQ(player->animator->TriggerCount("Idle"), 1);
}

TEST(PlayerCircles, CirclesAndTheBlindBoxOpenTheirPanels) {
  CharacterScene s;
  PlayerController* player = s.MakePlayer();
  s.Frame();
  int hire = 0, upgrade = 0, blind = 0;
  PlayerController::onShowHirePanel = [&] { ++hire; };
  PlayerController::onShowUpgradePanel = [&] { ++upgrade; };
  PlayerController::onShowBlindWindow = [&] { ++blind; };
  // The last tag is the counter-example: an untagged trigger must open nothing.
  for (const char* tag : {"HireCircle", "UpgradeCircle", "BlindBox", "Untagged"}) {
    engine::GameObject* circle = s->CreateObject(tag);
    circle->tag = tag;
    player->OnTriggerEnter(circle->AddComponent<engine::BoxCollider>());
  }
  // In catch mode a further hire circle is ignored, which is why the hire count below stays at 1.
  player->StartCatch();
  engine::GameObject* again = s->CreateObject("HireCircle");
  again->tag = "HireCircle";
  player->OnTriggerEnter(again->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(hire, 1);
  EXPECT_EQ(upgrade, 1);
  EXPECT_EQ(blind, 1);
  PlayerController::onShowHirePanel = nullptr;
  PlayerController::onShowUpgradePanel = nullptr;
  PlayerController::onShowBlindWindow = nullptr;
}

// A rack that only counts the customers leaving its line.
class LineRack : public Area {
 public:
  int exits = 0;
  void CustomerExit(Customer*) override { ++exits; }
};

class PlayerHandOver : public ::testing::Test {
 protected:
  PlayerHandOver() {
    player = s.MakePlayer();
    customer = s.MakeFigure<Customer>(CharacterType::Customer, 0, "Customer");
    rack = s->CreateObject("Rack")->AddComponent<LineRack>();
    rack->areaType = AreaType::RecycleCan;  // no record to read
    s.Frame();
  }
  // The player's stack, bottom to top.
  void Carry(std::initializer_list<ItemType> goods) {
    for (ItemType t : goods) player->AddToHand(s.MakeItem(t));
    s.Step(0.4f);
  }
  // Each entry holds the number wanted and the number received so far; the hand-over raises the
  // second. The rack is set so that the customer has a line to leave once it is served.
  void Wants(ItemType good, std::int32_t count) {
    customer->tarItemDic.clear();
    customer->tarItemDic.Add(good, {count, 0});
    customer->curItemType = good;
    customer->rackArea = rack;
  }
  CharacterScene s;
  PlayerController* player = nullptr;
  Customer* customer = nullptr;
  LineRack* rack = nullptr;
};

TEST_F(PlayerHandOver, WantedGoodsLeaveFromTopAndMiddleAndTheCustomerMovesOn) {
  Carry({ItemType::Sunflower, ItemType::Corn, ItemType::Sunflower});
  Item* corn = player->handItemList[1];
  Wants(ItemType::Sunflower, 2);
  // The whole hand-over happens inside this call, before any frame. Both sunflowers, from slots 2
  // and 0, go to the customer's slots 0 and 1, and the corn left over drops from the player's slot
  // 1 to slot 0.
  player->OnTriggerEnter(customer->gameObject()->GetComponent<engine::Collider>());
  EXPECT_EQ(customer->tarItemDic.Entry(ItemType::Sunflower)->at(1), 2);
  ASSERT_EQ(customer->handItemList.size(), 2u);
  EXPECT_EQ(customer->handItemList[0]->transform()->parent(), customer->handPoints[0]);
  EXPECT_EQ(customer->handItemList[1]->transform()->parent(), customer->handPoints[1]);
  EXPECT_EQ(player->handItemList, std::vector<Item*>{corn});
  EXPECT_EQ(corn->transform()->parent(), player->handPoints[0]);
  // One exit for the completed good, not one for each item handed over.
  EXPECT_EQ(rack->exits, 1);
  EXPECT_FALSE(customer->isEnd) << "it picks its next target 0.3 s later";
  s.Step(0.35f);
  EXPECT_TRUE(customer->isEnd) << "its list is complete";
  EXPECT_NEAR(corn->transform()->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(PlayerHandOver, ACustomerWantingSomethingElseGetsNothing) {
  Carry({ItemType::Sunflower, ItemType::Sunflower});
  Wants(ItemType::Corn, 2);
  // Filling the player's stack may already have played this sound, so only the change from here on
  // counts.
  const int pushes = s.Played("push");
  player->OnTriggerEnter(customer->gameObject()->GetComponent<engine::Collider>());
  s.Step(0.5f);
  EXPECT_EQ(customer->tarItemDic.Entry(ItemType::Corn)->at(1), 0);
  EXPECT_TRUE(customer->handItemList.empty());
  EXPECT_EQ(player->handItemList.size(), 2u);
  EXPECT_EQ(rack->exits, 0);
  EXPECT_FALSE(customer->isEnd);
  EXPECT_EQ(s.Played("push"), pushes);
}

TEST_F(PlayerHandOver, AFinishedShopperOrCatchModeTakesNothing) {
  Carry({ItemType::Honey});
  Wants(ItemType::Honey, 1);
  player->StartCatch();
  player->OnTriggerEnter(customer->gameObject()->GetComponent<engine::Collider>());
  EXPECT_EQ(player->handItemList.size(), 1u);
  // Catch mode is ended first, so that the second refusal can come only from isEnd. The customer's
  // list still asks for one honey and has received none.
  player->StopCatch();
  customer->isEnd = true;
  player->OnTriggerEnter(customer->gameObject()->GetComponent<engine::Collider>());
  EXPECT_EQ(player->handItemList.size(), 1u);
}

}  // namespace
