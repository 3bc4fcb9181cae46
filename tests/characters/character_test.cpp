// The character base: saved level and unlock flag, derived speed and carry, the
// carrying stack (adding and re-seating), and the player's upgrade and "max" label.
#include <gtest/gtest.h>

#include "characters/character_scene.h"

namespace {

using test::CharacterScene;
using test::TestFigure;

TEST(CharacterRecord, LevelsAndUnlockFlagsAsSavedOrFresh) {
  struct Case {
    CharacterType type;
    std::optional<std::int32_t> storedLevel;
    std::optional<std::int32_t> storedUnlock;
    std::int32_t level;
    bool unlocked, visible;
  };
  // The columns after the type are stored level, stored unlock flag, expected level, expected flag
  // and expected visibility. An empty stored value means the key is not written at all, which
  // differs from storing 0. Only an unlock value of exactly 1 counts as unlocked, so 2 reads as
  // locked.
  const Case cases[] = {
      {CharacterType::Player, {}, {}, 1, false, true},
      {CharacterType::Employee, {}, {}, 0, false, false},
      {CharacterType::Cashier, {}, {}, 0, false, false},
      {CharacterType::Cashier, 3, {}, 3, false, true},  // a level without its unlock key reads as locked
      {CharacterType::Employee, 4, 1, 4, true, true},
      {CharacterType::Employee, 4, 2, 4, false, true},
      // Stored levels index the speed and carry tables: out-of-range values are pulled into 0..8.
      {CharacterType::Player, 12, 1, 8, true, true},
      {CharacterType::Employee, -2, 1, 0, true, true},
      // Customers and thieves have no record and stay visible.
      {CharacterType::Customer, {}, {}, 0, false, true},
      {CharacterType::Thief, {}, {}, 0, false, true},
  };
  for (const Case& c : cases) {
    CharacterScene s;
    const std::string key = std::string(ToString(c.type)) + "1";
    // Both keys are written before the figure is made, because it reads them while being built.
    // The fourth row, for instance, stores 3 under "Cashier1" and leaves "Cashier1Unlock" missing.
    if (c.storedLevel) SceneData::SetInt(key, *c.storedLevel);
    if (c.storedUnlock) SceneData::SetInt(key + "Unlock", *c.storedUnlock);
    TestFigure* figure = s.MakeFigure(c.type, 1);
    EXPECT_EQ(figure->characterLevel, c.level) << key;
    EXPECT_EQ(figure->isUnlock, c.unlocked) << key;
    // Staff with nothing stored are hidden. A stored level above 0 shows them even when locked,
    // and so does an unlock flag of 1 at level 0.
    EXPECT_EQ(figure->gameObject()->activeSelf(), c.visible) << key;
  }
}

TEST(CharacterRecord, SaveWritesLevelAndUnlockKeys) {
  CharacterScene s;
  // Starting from a stored 0 makes the later 5 proof that the save overwrote the old value. The
  // unlock key does not exist before the save.
  SceneData::SetInt("Employee2", 0);
  auto* figure = s.MakeFigure(CharacterType::Employee, 2);
  figure->characterLevel = 5;
  figure->isUnlock = true;
  figure->SaveCharacterData();
  EXPECT_EQ(SceneData::GetInt("Employee2"), 5);
  EXPECT_EQ(SceneData::GetInt("Employee2Unlock"), 1);
}

TEST(CharacterValues, SpeedAndCarryComeFromTheTablesOnlyForPlayerAndEmployees) {
  struct Case {
    CharacterType type;
    std::int32_t level;
    float speed;
    std::int32_t carry;
  };
  // Customer, thief and cashier get levels that would change a table lookup, yet all three must
  // come out at the flat speed of 3 and carry of 3.
  for (const Case c : {Case{CharacterType::Player, 2, 5.0f, 5}, Case{CharacterType::Employee, 3, 4.5f, 5},
                       Case{CharacterType::Customer, 5, 3.0f, 3}, Case{CharacterType::Thief, 8, 3.0f, 3},
                       Case{CharacterType::Cashier, 1, 3.0f, 3}}) {
    CharacterScene s;
    auto* figure = s.MakeFigure(c.type);
    figure->gameObject()->SetActive(true);
    // The level is changed after the figure was built, so speed() and carry() must work from the
    // current level and not from one remembered at the start.
    figure->characterLevel = c.level;
    EXPECT_FLOAT_EQ(figure->speed(), c.speed) << ToString(c.type);
    EXPECT_EQ(figure->carry(), c.carry) << ToString(c.type);
  }
}

TEST(CarryingStack, AddedGoodsFlyToTheirHandPointsTurnedToTheirHoldRotation) {
  CharacterScene s;
  auto* figure = s.MakeFigure(CharacterType::Customer);
  Item* sunflower = s.MakeItem(ItemType::Sunflower);
  Item* bread = s.MakeItem(ItemType::Bread);
  // Starts well away from the hand, so ending at the hand point proves that it moved.
  sunflower->transform()->SetLocalPosition({3, 0, 3});
  figure->AddToHand(sunflower);
  figure->AddToHand(bread);
  s.Step(0.4f);
  ASSERT_EQ(figure->handItemList.size(), 2u);
  EXPECT_EQ(sunflower->transform()->parent(), figure->handPoints[0]);
  EXPECT_EQ(bread->transform()->parent(), figure->handPoints[1]);
  // The position is local to the hand point, so a length of zero means the item sits exactly on
  // its slot.
  EXPECT_NEAR(sunflower->transform()->localPosition().Length(), 0.0f, 1e-4f);
  // Comparing the angle between two rotations avoids false failures, as different Euler angles can
  // describe the same rotation.
  EXPECT_LT(engine::Quat::Angle(sunflower->transform()->localRotation(), engine::Quat::Euler(90, 0, 0)), 0.1f);
  EXPECT_LT(engine::Quat::Angle(bread->transform()->localRotation(), engine::Quat::Euler(30, 30, 0)), 0.1f);
}

TEST(CarryingStack, TakingTwoCornFromTheMiddleReseatsTheSunflowerOnce) {
  CharacterScene s;
  auto* figure = s.MakeFigure(CharacterType::Customer);
  for (ItemType t : {ItemType::Corn, ItemType::Sunflower, ItemType::Corn}) figure->AddToHand(s.MakeItem(t));
  s.Step(0.4f);
  Item* sunflower = figure->handItemList[1];
  engine::GameObject* receiver = s->CreateObject("Receiver");
  // A receiver that accepts corn scans the stack from the top down.
  for (std::size_t i = figure->handItemList.size(); i-- > 0;) {
    if (figure->handItemList[i]->itemType != ItemType::Corn) continue;
    figure->handItemList[i]->transform()->SetParent(&receiver->transform, true);
    figure->handItemList.erase(figure->handItemList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The sunflower is now entry 0 of the list but still hangs on hand point 1, at height 0.25. Sort
  // moves it down to the point that matches its index.
  figure->Sort();
  s.Step(0.2f);
  ASSERT_EQ(figure->handItemList, std::vector<Item*>{sunflower});
  EXPECT_EQ(sunflower->transform()->parent(), figure->handPoints[0]);
  EXPECT_NEAR(sunflower->transform()->localPosition().y, 0.0f, 1e-4f);
  // The counter has run since the figure was made, so the three additions did not touch it. The
  // single call comes from the one item that was re-seated.
  EXPECT_EQ(figure->pushItemCount, 1);
}

TEST(PlayerUpgrade, AlternatesSpeedAndCarryAndShowsTheBadgeForTwoSeconds) {
  CharacterScene s;
  engine::Localization::SetTerms("English", {{"Speed+", "Speed up"}, {"Carry+", "Carry more"}});
  PlayerController* player = s.MakePlayer();
  s.Frame();
  ASSERT_EQ(player->characterLevel, 1);
  // Going from level 1 to 2 raises the speed from 4.5 to 5; the next upgrade, to level 3, brings
  // the carry to 6.
  player->Upgrade();
  EXPECT_EQ(player->upgradeText->text, "Speed up");
  EXPECT_EQ(player->characterLevel, 2);
  EXPECT_FLOAT_EQ(player->moveSpeed, 5.0f);
  EXPECT_TRUE(player->upgradeImg->activeSelf());
  EXPECT_EQ(s.Played("upgrade"), 1);
  s.Step(1.0f);
  player->Upgrade();
  EXPECT_EQ(player->upgradeText->text, "Carry more");
  EXPECT_EQ(player->maxItemCount, 6);
  // MakePlayer sets no number, so the player's record is stored under number 0.
  EXPECT_EQ(SceneData::GetInt("Player0"), 3);
  // The first badge alone would end 2.0 s after the first upgrade. The second upgrade came at 1.0
  // s, so the badge must still show at 2.9 s and be gone at 3.1 s. An old timer left running would
  // hide it too early.
  s.Step(1.9f);
  EXPECT_TRUE(player->upgradeImg->activeSelf()) << "the second badge runs its own two seconds";
  s.Step(0.2f);
  EXPECT_FALSE(player->upgradeImg->activeSelf());
}

TEST(PlayerStack, AFullStackShowsMaxAndPuttingOneAwayHidesIt) {
  CharacterScene s;
  PlayerController* player = s.MakePlayer();
  s.Frame();
  ASSERT_EQ(player->maxItemCount, 4);
  // With room for four items the top slot is at height 0.75, so the label floats 0.5 above it.
  EXPECT_NEAR(player->maxText->transform.localPosition().y, 1.25f, 1e-5f);
  for (int i = 0; i < 4; ++i) {
    player->AddToHand(s.MakeItem(ItemType::Honey));
    player->UpdateCarryState();
  }
  EXPECT_TRUE(player->maxText->activeSelf());
  EXPECT_TRUE(player->animator->GetBool("IsCarry"));
  Item* top = player->handItemList.back();
  // The item leaves the list before its object is destroyed, so the stack never refers to a dead
  // item. UpdateCarryState then sees three of four and hides the label.
  player->handItemList.pop_back();
  s->Destroy(top->gameObject());
  player->UpdateCarryState();
  EXPECT_FALSE(player->maxText->activeSelf());
}

TEST(PlayerStack, BonusEventsAddCarryAndSpeed) {
  // Spinach carries 2 more, Jet runs 2 faster: one row per event, and both at once.
  const struct {
    bool spinach, jet;
    int carry;
    float speed, speedParam;
  } rows[] = {
      {false, false, 4, 4.5f, 0.9f},
      {true, false, 6, 4.5f, 0.9f},
      {false, true, 4, 6.5f, 1.3f},
      {true, true, 6, 6.5f, 1.3f},
  };
  // The animator parameter is the move speed divided by 5: 4.5 gives 0.9 and 6.5 gives 1.3, so the
  // run animation keeps pace with the bonus.
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "spinach " << r.spinach << ", jet " << r.jet);
    CharacterScene s;
    PlayerController* player = s.MakePlayer();
    s.Frame();
    const bool spinach = r.spinach, jet = r.jet;
    PlayerController::isSpinachEvent = [spinach] { return spinach; };
    PlayerController::isJetEvent = [jet] { return jet; };
    // The first frame ran without the events, so Ini has to work out carry and speed again. The
    // results are kept in fields, which is why the hooks can be cleared before the checks.
    player->Ini();
    // The hooks are static and would otherwise carry over into the next row and into later tests.
    PlayerController::isSpinachEvent = nullptr;
    PlayerController::isJetEvent = nullptr;
    EXPECT_EQ(player->maxItemCount, r.carry);
    EXPECT_FLOAT_EQ(player->moveSpeed, r.speed);
    EXPECT_FLOAT_EQ(player->animator->GetFloat("Speed"), r.speedParam);
  }
}

}  // namespace
