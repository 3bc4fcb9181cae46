// The registry and the shared constants: unlocked goods, the ball path, the
// integer format, the same-day test and the panel scale.
#include <gtest/gtest.h>

#include "core/common_unit.h"
#include "support/game_scene.h"

namespace {

// Checks the registry object and the static helpers around it with fixed inputs and results worked
// out by hand. Most helpers are pure functions and need no scene; the tests for unlocking, racks,
// the startup scale and pausing create one, since they depend on a live registry or on the scene
// clock. At() builds the times for the same-day test, exact to the minute.
engine::DateTime At(int y, int mo, int d, int h, int mi) {
  engine::DateTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi;
  return t;
}

TEST(CommonTest, UnlockingAGoodTwiceKeepsOneEntry) {
  test::GameScene game;
  Common* common = game.Registry();
  common->UnlockItem(ItemType::Honey);
  common->UnlockItem(ItemType::Sunflower);
  common->UnlockItem(ItemType::Honey);
  EXPECT_EQ(common->unlockItemTypeList, (std::vector<ItemType>{ItemType::Honey, ItemType::Sunflower}));
}

TEST(CommonTest, RackLookupsFallBack) {
  test::GameScene game;
  Common* common = game.Registry();
  engine::Transform* honey = &game->CreateObject("HoneyRackPoint")->transform;
  common->honeyRackTrans = honey;
  EXPECT_EQ(common->GetRackAreaTrans(AreaType::HoneyRack), honey);
  // CornField has no rack point of its own, so the lookup returns the registry's own transform
  // instead of null.
  EXPECT_EQ(common->GetRackAreaTrans(AreaType::CornField), common->transform());
  EXPECT_EQ(Common::GetItemSprite(ItemType::Bread), common->breadSprite);
  // 42 lies outside the item types and must end in the sunflower fallback.
  EXPECT_EQ(Common::GetItemSprite(static_cast<ItemType>(42)), common->sunflowerSprite);
  EXPECT_EQ(Common::rackAreaDic().at(ItemType::Wool), AreaType::WoolRack);
}

TEST(CommonUnitTest, BallPathCases) {
  const engine::Vec3 p{1, 2, 3};
  for (const engine::Vec3& point : CommonUnit::CreateBallPath(p, p, 0))
    EXPECT_LT(engine::Vec3::Distance(point, p), 1e-5f);

  const engine::Vec3 a{0, 0, 0}, b{4, 0, 2};
  // The 20 points lie at t = (i + 1) / 20, so index 9 is t = 0.5 and index 19 is t = 1, the target
  // itself. With a height of 3, the middle point is at 1.5.
  const auto path = CommonUnit::CreateBallPath(a, b, 3);
  EXPECT_EQ(path.size(), 20u);
  EXPECT_NEAR(path[9].x, 2.0f, 1e-5f);
  EXPECT_NEAR(path[9].y, 1.5f, 1e-5f) << "t = 0.5 lies half the height above the midpoint";
  EXPECT_NEAR(path[9].z, 1.0f, 1e-5f);
  EXPECT_EQ(path[19], b);
  EXPECT_NEAR(path[0].x, 0.2f, 1e-5f) << "the first point is at t = 0.05, not the start";
}

TEST(CommonUnitTest, IntegerFormat) {
  // The sign must not count as a digit: -999 gets no comma.
  const std::pair<long long, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234567, "-1,234,567"}, {-999, "-999"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(CommonUnit::IntegerFormat(n), text) << n;
}

TEST(CommonUnitTest, SameDay) {
  // Two minutes apart but across midnight, so the elapsed time does not decide. The last case has
  // equal month and day and differs in the year alone.
  EXPECT_FALSE(CommonUnit::isSameDay(At(2024, 3, 5, 23, 59), At(2024, 3, 6, 0, 1)));
  EXPECT_TRUE(CommonUnit::isSameDay(At(2024, 3, 5, 0, 0), At(2024, 3, 5, 23, 59)));
  EXPECT_FALSE(CommonUnit::isSameDay(At(2024, 3, 5, 12, 0), At(2023, 3, 5, 12, 0)));
}

TEST(CommonUnitTest, PanelScale) {
  EXPECT_FLOAT_EQ(Common::ComputeUIScale(1080, 1920), 1.0f);
  // A taller screen shrinks the panels: 1920 / 2400 = 0.8.
  EXPECT_FLOAT_EQ(Common::ComputeUIScale(1080, 2400), 0.8f);
  EXPECT_FLOAT_EQ(Common::ComputeUIScale(1440, 1920), 1.0f) << "wider screens keep scale 1";

  test::GameScene game;
  // Must be set before game.Registry(), which works out UIScale_S from it. The size is static and
  // outlives the scene, so it is put back at the end.
  engine::Device::SetScreenSize(1080, 2400);
  game.Registry();
  EXPECT_FLOAT_EQ(Common::UIScale_S, 0.8f);
  engine::Device::SetScreenSize(1080, 1920);
}

TEST(CommonUnitTest, PauseStopsGameTime) {
  test::GameScene game;
  CommonUnit::PauseGame();
  EXPECT_TRUE(CommonUnit::isPauseGame);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  CommonUnit::ContinueGame();
  EXPECT_FALSE(CommonUnit::isPauseGame);
  EXPECT_EQ(game->time.timeScale, 1.0f);
}

}  // namespace
