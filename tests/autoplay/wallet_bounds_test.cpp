// The built-in player on a wallet at either end of the 32-bit range: its sums of
// money and prices are made in wide numbers, so it plays on (the sanitizer build
// stops at any overflow), pays nothing it does not have and spends what it has.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/autoplay/auto_player.h"
#include "core/asset_manager.h"
#include "e2e/scene1_game.h"

namespace {

class WalletAtTheBound : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(WalletAtTheBound, TheBuiltInPlayerPlaysOn) {
  e2e::Scene1Game g;
  // A built shop with one hire made, so the staff circles are up and hires are on offer.
  e2e::Scene1Game::SaveEveryAreaBuilt();
  e2e::Scene1Game::SaveHired("Employee0");
  g.Load();
  g.CloseSelfOpeningPanels();
  // Set in the running game: a stored debt reads as an empty wallet at the start.
  g.wallet()->moneyCount = GetParam();
  g.wallet()->showMoneyCount = GetParam();
  autoplay::AutoPlayer player(g.scene());
  g.StepUntil(
      [&] {
        player.BeforeFrame();
        return false;
      },
      30);
  EXPECT_TRUE(player.playing());
  if (GetParam() < 0)
    EXPECT_GE(g.wallet()->moneyCount, GetParam()) << "it paid with money it did not have";
  else
    EXPECT_LT(g.wallet()->moneyCount, GetParam()) << "with every price within reach it bought nothing";
}

INSTANTIATE_TEST_SUITE_P(Bounds, WalletAtTheBound,
                         ::testing::Values(std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));

}  // namespace
