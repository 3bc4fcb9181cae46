// The balance of Scene1 as the built-in player meets it: on a fresh save, for each of
// five seeds, the first spot is bought within a minute, no purchase (area, hire or
// upgrade) is more than five minutes from the last, and all 23 quests are claimed
// within 90 minutes of game time. The rewarded ads are granted at once, as when a
// player watches every one, so each run is the same on every machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/autoplay/autoplay_session.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "engine/clock.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace {

constexpr double kMinute = 60;

class AutoplayBalance : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() / "fts-autoplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
    ParseResult parsed = ParseCommandLine({"--headless", "--autoplay", "--data-dir", dir_, "--seed",
                                           std::to_string(GetParam()), "--ads", "none", "--disable-ads", "1"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    SetupResult setup = SetUpGame(*parsed.options);
    ASSERT_TRUE(setup.ok) << setup.error;
    engine::DateTime start;
    start.year = 2024, start.month = 3, start.day = 5, start.hour = 10;
    engine::Clock::SetFixed(start);
  }
  void TearDown() override {
    engine::Prefs::SetGlobal(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_P(AutoplayBalance, AFreshSaveBuysWithinAMinuteNeverWaitsFiveMinutesAndEndsTheQuestLineInNinety) {
  engine::Scene scene(static_cast<std::uint64_t>(GetParam()));
  autoplay::SessionOptions options;
  options.seconds = 90 * kMinute;
  options.frame = 1.0f / 30.0f;
  std::ostringstream progress;
  options.progress = &progress;
  const autoplay::Pacing pacing = autoplay::RunSession(scene, options);
  // The figures of the run, for the log.
  std::cout << "seed " << GetParam() << ": ";
  autoplay::WriteSummary(pacing, std::cout);

  ASSERT_GE(pacing.allQuestsAt, 0) << "the quest line is unfinished after 90 minutes\n" << progress.str();
  EXPECT_LE(pacing.allQuestsAt, 90 * kMinute);
  EXPECT_GE(pacing.FirstPurchase(), 0);
  EXPECT_LT(pacing.FirstPurchase(), 1 * kMinute);
  EXPECT_LE(pacing.LargestGap(), 5 * kMinute) << progress.str();
  // The last row holds the finished line: every area built, all four staff hired.
  EXPECT_EQ(pacing.minutes.back().quests, 23);
  EXPECT_EQ(pacing.minutes.back().areas, 24);
  EXPECT_EQ(pacing.minutes.back().staff, 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayBalance, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
