// The balance of Scene1 as the built-in player meets it on a fresh save, in the three
// ways a player meets the rewarded ads: the simulated ad network (each ad pausing the
// game for its countdown), no ad network (--ads none: every request granted at once)
// and a player who declines every ad (--decline-ads). With ads: the first spot within
// a minute, never more than five minutes between purchases (area, hire or upgrade),
// all 23 quests within 40 to 90 minutes of game time; declining: six minutes and 120.
// Each mode and seed is a case of its own, so ctest runs them side by side; the ad
// network's events reach the game at set frames, so every run is the same on every
// machine. scripts/balance_modes.sh plays 30 seeds of each mode, at two paces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/autoplay_session.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "engine/ads_sdk.h"
#include "engine/clock.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "route_watch.h"

namespace {

constexpr double kMinute = 60;

struct Mode {
  const char* name;
  std::vector<std::string> flags;
  double longestWait, fewestMinutes, mostMinutes;
  bool adsShown;  // rewarded ads go on screen in this mode
};

const Mode kSimulated{"Simulated", {}, 5 * kMinute, 40 * kMinute, 90 * kMinute, true};
const Mode kNoNetwork{"NoNetwork", {"--ads", "none"}, 5 * kMinute, 40 * kMinute, 90 * kMinute, false};
const Mode kDecline{"Decline", {"--decline-ads"}, 6 * kMinute, 0, 120 * kMinute, false};
const Mode kHumanSimulated{"HumanSimulated", {"--player-pace", "human"}, 5 * kMinute, 40 * kMinute, 90 * kMinute, true};
const Mode kHumanDecline{"HumanDecline", {"--decline-ads", "--player-pace", "human"}, 6 * kMinute, 0, 120 * kMinute,
                         false};

struct Run {
  const Mode* mode;
  int seed;
};
void PrintTo(const Run& run, std::ostream* out) { *out << run.mode->name << " seed " << run.seed; }

// A fresh data folder set up as the program does with the mode's flags; removed at the end.
class FreshSave {
 public:
  FreshSave(const Mode& mode, int seed) {
    dir_ = (std::filesystem::temp_directory_path() / "fts-autoplay-XXXXXX").string();
    if (!mkdtemp(dir_.data())) ADD_FAILURE() << "no temporary folder";
    std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", dir_, "--seed", std::to_string(seed)};
    args.insert(args.end(), mode.flags.begin(), mode.flags.end());
    ParseResult parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    if (parsed.options) {
      options = *parsed.options;
      SetupResult setup = SetUpGame(options);
      EXPECT_TRUE(setup.ok) << setup.error;
    }
    engine::DateTime start;
    start.year = 2024, start.month = 3, start.day = 5, start.hour = 10;
    engine::Clock::SetFixed(start);
  }
  ~FreshSave() {
    engine::Prefs::SetGlobal(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Plays up to `seconds` of game time at the game's frame, as the headless runner does.
  // With `routes`, every walker's route and standing is watched on the way.
  autoplay::Pacing Play(double seconds, bool stopWhenDone, std::ostream& progress,
                        std::vector<std::pair<std::string, autoplay::Pacing>>* laterShops = nullptr,
                        autoplay_test::RouteFindings* routes = nullptr) const {
    engine::Scene scene(options.seed);
    autoplay_test::RouteFindings ignored;
    autoplay_test::RouteWatch watch(scene, routes ? *routes : ignored);
    autoplay::SessionOptions session;
    session.seconds = seconds;
    session.stopWhenDone = stopWhenDone;
    session.frame = 1.0f / 60.0f;
    session.progress = &progress;
    session.declineAds = options.declineAds;
    session.pace = options.playerPace;
    session.seed = options.seed;
    session.laterShops = laterShops;
    if (routes) session.afterFrame = [&watch] { watch.Observe(); };
    return autoplay::RunSession(scene, session);
  }
  Options options;

 private:
  std::string dir_;
};

class AutoplayBalance : public ::testing::TestWithParam<Run> {};

TEST_P(AutoplayBalance, AFreshSaveBuysWithinAMinuteNeverWaitsLongAndEndsTheQuestLineInTime) {
  const Mode& mode = *GetParam().mode;
  FreshSave save(mode, GetParam().seed);
  ASSERT_FALSE(HasFailure());
  std::ostringstream progress;
  autoplay_test::RouteFindings routes;
  const autoplay::Pacing pacing = save.Play(mode.mostMinutes, true, progress, nullptr, &routes);
  // The figures of the run, for the log.
  std::cout << mode.name << " seed " << GetParam().seed << ": ";
  autoplay::WriteSummary(pacing, std::cout);

  ASSERT_GE(pacing.allQuestsAt, 0) << "the quest line is unfinished\n" << progress.str();
  EXPECT_LE(pacing.allQuestsAt, mode.mostMinutes);
  EXPECT_GE(pacing.allQuestsAt, mode.fewestMinutes);
  EXPECT_GE(pacing.FirstPurchase(), 0);
  EXPECT_LT(pacing.FirstPurchase(), 1 * kMinute);
  EXPECT_LE(pacing.LargestGap(), mode.longestWait) << progress.str();
  // The last row holds the finished line: every area built, all four staff hired.
  EXPECT_EQ(pacing.minutes.back().quests, 23);
  EXPECT_EQ(pacing.minutes.back().areas, 24);
  EXPECT_EQ(pacing.minutes.back().staff, 4);
  // Customers, staff and thieves walk on open ground, no customer waits for ever short
  // of its place in a queue, and no employee stops work for good.
  EXPECT_GT(routes.routes, 100);
  EXPECT_EQ(routes.blockedRoutes, 0) << routes.firstBlocked;
  EXPECT_EQ(routes.stuck, "");
  EXPECT_EQ(routes.stalled, "");
  // The simulated network shows the ads the player takes; a player who declines takes none.
  if (mode.adsShown)
    EXPECT_GT(engine::AdsSdk::ShowCount(), 0);
  else
    EXPECT_EQ(engine::AdsSdk::ShowCount(), 0);
}

// Two seeds of each mode here; the script plays thirty, at the quick and the human pace.
// Seed 29 at a person's pace with ads declined: its first employee, having fed the bees
// from the south-east, once stood on the honey pad it was sent to and never noticed it,
// and the shop went on without it from minute 30.
INSTANTIATE_TEST_SUITE_P(Modes, AutoplayBalance,
                         ::testing::Values(Run{&kSimulated, 1}, Run{&kSimulated, 2}, Run{&kNoNetwork, 1},
                                           Run{&kNoNetwork, 2}, Run{&kDecline, 1}, Run{&kDecline, 2},
                                           Run{&kHumanDecline, 29}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return std::string(info.param.mode->name) + "Seed" + std::to_string(info.param.seed);
                         });

// The same seed and flags give the same run: the simulated ads, thieves, customers and
// the player's every choice land on the same frames, so the progress lines and the
// summary match to the character.
TEST(AutoplayRepeat, TwoRunsWithTheSameSeedAndFlagsPrintTheSameLines) {
  for (const Mode* mode : {&kSimulated, &kDecline}) {
    SCOPED_TRACE(mode->name);
    std::string texts[2];
    for (std::string& text : texts) {
      FreshSave save(*mode, 4);
      ASSERT_FALSE(HasFailure());
      std::ostringstream out;
      save.Play(15 * kMinute, false, out);
      text = out.str();
    }
    EXPECT_NE(texts[0].find("autoplay: first purchase at"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0], texts[1]);
  }
}

}  // namespace

// The built-in player finishes the first shop, opens the dairy from the Shops panel
// and plays it to its last quest; the dairy's pacing counts from the arrival. At a
// person's pace too: every pause the player takes is timed from the arrival as well.
// Seed 16 at a person's pace backs off the dairy's staff circles, which stand beside
// a corner of its walls (a straight back-off once ran into the corner and stalled
// the shop for an hour). Seed 21 at that pace once wandered, on a wasted walk, to a
// spot between the dairy's staff circles and a rack, nearer the circles than its walks
// keep, and brushed them on every try for twelve minutes.
class AutoplayBothShops : public ::testing::TestWithParam<Run> {};

TEST_P(AutoplayBothShops, AFreshSaveFinishesTheFirstShopMovesOnAndFinishesTheSecond) {
  const Mode& mode = *GetParam().mode;
  FreshSave save(mode, GetParam().seed);
  ASSERT_FALSE(HasFailure());
  std::ostringstream progress;
  std::vector<std::pair<std::string, autoplay::Pacing>> later;
  autoplay_test::RouteFindings routes;
  const autoplay::Pacing first = save.Play(mode.mostMinutes, true, progress, &later, &routes);
  ASSERT_GE(first.allQuestsAt, 0) << progress.str();
  ASSERT_EQ(later.size(), 1u) << "the player never reached the second shop\n" << progress.str();
  const auto& [shop, dairy] = later.front();
  EXPECT_EQ(shop, "Scene2");
  std::cout << mode.name << " Scene2: ";
  autoplay::WriteSummary(dairy, std::cout);
  EXPECT_EQ(dairy.questCount, 24);
  ASSERT_GE(dairy.allQuestsAt, 0) << "the dairy's quest line is unfinished\n" << progress.str();
  EXPECT_LE(dairy.FirstPurchase(), kMinute);
  EXPECT_LE(dairy.LargestGap(), mode.longestWait);
  EXPECT_GE(dairy.allQuestsAt, mode.fewestMinutes);
  EXPECT_LE(dairy.allQuestsAt, mode.mostMinutes);
  // In both shops the walkers keep to open ground and nobody stands waiting for ever.
  EXPECT_EQ(routes.blockedRoutes, 0) << routes.firstBlocked;
  EXPECT_EQ(routes.stuck, "");
  EXPECT_EQ(routes.stalled, "");
}

INSTANTIATE_TEST_SUITE_P(Paces, AutoplayBothShops,
                         ::testing::Values(Run{&kSimulated, 1}, Run{&kHumanSimulated, 1}, Run{&kHumanSimulated, 16},
                                           Run{&kHumanSimulated, 21}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return std::string(info.param.mode->name) + "Seed" + std::to_string(info.param.seed);
                         });
