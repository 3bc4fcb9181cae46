// The wallet: saved, shown and pending money, the reward burst, picks, spending
// and payments into a purchase pad.
#include <gtest/gtest.h>

#include <limits>

#include "core/common_unit.h"
#include "support/game_scene.h"

namespace {

// Drives the wallet through a simulated scene and compares three figures: the amount held in
// moneyCount, the amount on screen in showMoneyCount and moneyText, and the amount stored under
// the scene key. MoneyFly and PickMoney store the gain at once and let the screen catch up when an
// icon lands, while CostMoney moves all three together. A pad payment works the other way round:
// the shown figure falls with each push, and the store follows on SavePushMoney. Tests step the
// clock by hand, so an expectation holds for one moment between two steps.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class AssetManagerTest : public ::testing::Test {
 protected:
  // A started wallet holding `money` (nothing stored when negative).
  AssetManager* Wallet(std::int32_t money = -1) {
    // This has to come before game.Assets(), because the wallet reads its stored amount as it is
    // created. Zero is written too; a negative argument leaves the key absent, and the wallet then
    // starts with 10.
    if (money >= 0) SceneData::SetInt("moneyCount", money);
    game.Audio();
    AssetManager* wallet = game.Assets();
    game.Frame();
    return wallet;
  }
  test::GameScene game;
};

TEST_F(AssetManagerTest, FreshSaveShowsTen) {
  AssetManager* wallet = Wallet();
  EXPECT_EQ(wallet->moneyCount, 10);
  EXPECT_EQ(wallet->showMoneyCount, 10);
  EXPECT_EQ(wallet->moneyText->text, "10");
}

TEST_F(AssetManagerTest, StoredMoneyIsReadAndShownWithGroups) {
  AssetManager* wallet = Wallet(1234567);
  EXPECT_EQ(wallet->moneyCount, 1234567);
  EXPECT_EQ(wallet->moneyText->text, "1,234,567");
}

// The fresh wallet holds 10, so 10 + 40 = 50 is stored before any icon has moved.
TEST_F(AssetManagerTest, MoneyFlySavesAtOnceAndShowsOnceWhenTheFirstIconLands) {
  AssetManager* wallet = Wallet();
  CommonUnit::PauseGame();  // the burst runs on unscaled time, as from a paused panel
  wallet->MoneyFly(40);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 50);
  EXPECT_EQ(wallet->moneyCount, 50);
  EXPECT_EQ(game.CountObjects("MoneyImg"), 8);

  game.Step(0.98f);
  EXPECT_EQ(wallet->showMoneyCount, 10) << "no icon can land before 1.0 s";
  EXPECT_EQ(game.Played("getMoney"), 0);

  // Total time is now 1.23 s. The whole 40 appears in one go with one sound, not as eight parts of
  // 5.
  game.Step(0.25f);
  EXPECT_EQ(wallet->showMoneyCount, 50);
  EXPECT_EQ(wallet->moneyText->text, "50");
  EXPECT_EQ(game.Played("getMoney"), 1);
  EXPECT_EQ(game.CountObjects("MoneyImg"), 0) << "every icon is destroyed when it lands";
}

TEST_F(AssetManagerTest, MoneyFlyUsesTheIconTemplate) {
  game.Audio();
  AssetManager* wallet = game.Assets(true);
  game.Frame();
  wallet->MoneyFly(5);
  EXPECT_EQ(game.CountObjects("MoneyImg"), 8);
  // No time has passed since MoneyFly, so the icons are still at their spawn position.
  for (engine::Transform* icon : wallet->moneyImgParent->children()) {
    const auto* image = icon->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, "") << "made from the registry's template, not the stand-in";
    EXPECT_EQ(icon->localPosition(), (engine::Vec3{0, 100, 0}));
  }
  game.Step(1.3f);
  EXPECT_TRUE(wallet->moneyImgParent->children().empty());
}

TEST_F(AssetManagerTest, PickMoneyShowsOnArrivalWithAFloatingText) {
  AssetManager* wallet = Wallet();
  wallet->PickMoney(5);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 15);
  ASSERT_EQ(game.CountObjects("GetMoneyText"), 1);
  engine::GameObject* text = game->Find("GetMoneyText");
  EXPECT_EQ(text->GetComponent<engine::Text>()->text, "+$5");
  EXPECT_EQ(wallet->showMoneyCount, 10);
  // The icon has landed by 0.55 s, but the floating text lives on until the next step brings the
  // total to 1.05 s.
  game.Step(0.55f);
  EXPECT_EQ(wallet->showMoneyCount, 15);
  EXPECT_EQ(game.CountObjects("MoneyImg"), 0);
  game.Step(0.5f);
  EXPECT_EQ(game.CountObjects("GetMoneyText"), 0);
}

TEST_F(AssetManagerTest, GetMoneyAniWritesTheAmountWithoutGrouping) {
  AssetManager* wallet = Wallet();
  wallet->GetMoneyAni(12345);
  engine::GameObject* text = game->Find("GetMoneyText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<engine::Text>()->text, "+$12345");
  EXPECT_EQ(text->transform.localPosition(), (engine::Vec3{100, 200, 0}));
  // Stopping at 0.99 s keeps the text alive for the reads below. From (100, 200) it has moved 49
  // to 100 right and 135 to 200 up, so the checks take a range, not one end point.
  game.Step(0.99f);
  const engine::Vec3 end = text->transform.localPosition();
  EXPECT_GE(end.x, 149.0f);
  EXPECT_LE(end.x, 200.0f);
  EXPECT_GE(end.y, 335.0f);
  EXPECT_LE(end.y, 400.0f);
  EXPECT_EQ(wallet->moneyCount, 10) << "the text alone changes no money";
}

TEST_F(AssetManagerTest, CostMoneyOfTheWholeAmountLeavesZero) {
  AssetManager* wallet = Wallet(75);
  wallet->CostMoney(75);
  EXPECT_EQ(wallet->moneyCount, 0);
  EXPECT_EQ(wallet->showMoneyCount, 0);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 0);
  EXPECT_EQ(wallet->moneyText->text, "0");
}

// Pushes pile up as a negative amount: three of 6 give -18, and the commit turns 100 into 82. The
// commit must also reset pushMoneyCount, or the second one would take the wallet down to 64.
TEST_F(AssetManagerTest, PayingIntoAPadAndLeavingCommitsWhatWasPaid) {
  AssetManager* wallet = Wallet(100);
  wallet->StartPushMoney();
  for (int i = 0; i < 3; ++i) {
    wallet->PushMoney(6);
    EXPECT_EQ(wallet->showMoneyCount, 100 - 6 * (i + 1));
    EXPECT_EQ(SceneData::GetInt("moneyCount"), 100) << "nothing is saved during a payment";
  }
  EXPECT_EQ(wallet->pushMoneyCount, -18);
  EXPECT_EQ(wallet->moneyText->text, "82");
  wallet->SavePushMoney();  // the player leaves the pad
  EXPECT_EQ(SceneData::GetInt("moneyCount"), 82);
  EXPECT_EQ(wallet->moneyCount, 82);
  EXPECT_EQ(wallet->pushMoneyCount, 0);
  wallet->SavePushMoney();
  EXPECT_EQ(wallet->moneyCount, 82) << "a second commit adds nothing";
}

TEST_F(AssetManagerTest, MoneySaturatesInsteadOfOverflowing) {
  AssetManager* wallet = Wallet(kMax - 5);
  wallet->UpdateAndSaveMoneyData(100);
  EXPECT_EQ(wallet->moneyCount, kMax);
  EXPECT_EQ(SceneData::GetInt("moneyCount"), kMax);
  wallet->MoneyFly(kMax);
  game.Step(1.3f);
  EXPECT_EQ(wallet->moneyCount, kMax);
  EXPECT_EQ(wallet->showMoneyCount, kMax);
  // Negating kMin does not fit in 32 bits, so a plain negation before the addition would overflow.
  wallet->CostMoney(kMin);
  EXPECT_EQ(wallet->moneyCount, kMax) << "spending the most negative amount must not wrap";
}

TEST(SaturatingAddTest, ClampsAtBothLimits) {
  struct Case {
    std::int32_t a, b, sum;
  };
  // The rows cover a plain sum, both clamps, and a sum that reaches kMax exactly. kMin + kMax has
  // opposite signs and cannot overflow, so it gives -1 unclamped.
  for (const Case& c : {Case{5, -7, -2}, Case{kMax, 1, kMax}, Case{kMax - 1, 1, kMax}, Case{kMin, -1, kMin},
                        Case{kMin, kMax, -1}, Case{kMax, kMax, kMax}})
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
