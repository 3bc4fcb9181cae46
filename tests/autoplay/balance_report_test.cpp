// The pacing figures of an autoplay run and its report: the longest wait between
// purchases, balance.csv and the balance.png chart.
#include "app/autoplay/balance_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/autoplay/pacing.h"

namespace {

// A small made-up run shared by the tests below: three purchases, given in seconds, and one row
// for each minute from 0 to 5. Every column follows a simple formula in the minute, so an expected
// row can be worked out by hand.
autoplay::Pacing ARun() {
  autoplay::Pacing p;
  p.purchases = {3, 100, 250};
  for (int m = 0; m <= 5; ++m) p.minutes.push_back({m, 10 + 40 * m, 4 * m, 3 * m, m / 2, 7 * m});
  p.endedAt = 300;
  return p;
}

TEST(Pacing, TheLongestWaitCountsFromTheStartAndWhileUnfinishedUpToTheEnd) {
  // Each case: the purchases, when the quest line ended and the run stopped, and the
  // longest wait with the time it started.
  struct Case {
    std::vector<double> purchases;
    double allQuestsAt, endedAt, gap, start;
  };
  // A negative quest time marks an unfinished line, so the wait still running at the end counts:
  // 700 - 250 = 450, starting at 250. In the third case the wait before the first purchase, 90
  // from time 0, beats the 10 that follow. With no purchases the whole run is one wait.
  for (const Case& c : {Case{{3, 100, 250}, 250, 250, 150, 100}, Case{{3, 100, 250}, -1, 700, 450, 250},
                        Case{{90, 100}, 100, 100, 90, 0}, Case{{}, -1, 120, 120, 0}}) {
    autoplay::Pacing p;
    p.purchases = c.purchases;
    p.allQuestsAt = c.allQuestsAt;
    p.endedAt = c.endedAt;
    EXPECT_DOUBLE_EQ(p.LargestGap(), c.gap);
    EXPECT_DOUBLE_EQ(p.LargestGapStart(), c.start);
  }
  EXPECT_DOUBLE_EQ(ARun().FirstPurchase(), 3);
  EXPECT_LT(autoplay::Pacing{}.FirstPurchase(), 0) << "no purchase yet";
}

TEST(BalanceReport, WritesOneCsvRowPerMinuteAndAChartPicture) {
  const std::string dir = (std::filesystem::temp_directory_path() / "fts-balance-report").string();
  // Clears what an earlier run may have left, so the report has to create the nested folders
  // itself.
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(autoplay::WriteBalanceReport(ARun(), dir + "/made/here", 1, "SIMULATED ADS", &error)) << error;

  std::ifstream csv(dir + "/made/here/balance.csv");
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "minute,money,quests_claimed,areas_built,staff_hired,customers_served");
  std::vector<std::string> rows;
  while (std::getline(csv, line)) rows.push_back(line);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], "0,10,0,0,0,0");
  // Minute 5 gives 10 + 40 * 5 = 210 money, 4 * 5 = 20 quests, 3 * 5 = 15 areas, 5 / 2 = 2 staff
  // in whole numbers and 7 * 5 = 35 customers.
  EXPECT_EQ(rows[5], "5,210,20,15,2,35");

  std::ifstream png(dir + "/made/here/balance.png", std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  // A PNG file starts with one non-text byte followed by these three letters, hence the offset of
  // 1. If nothing could be read, the zeroed array fails the comparison.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove_all(dir);
}

TEST(BalanceReport, TheChartDrawsTheMoneyAndTheQuestLines) {
  const autoplay::Picture chart = autoplay::DrawBalanceChart(ARun(), 1);
  ASSERT_GT(chart.width, 0);
  // Pixels are packed as three bytes each with no padding between rows, which the counting below
  // relies on.
  ASSERT_EQ(chart.rgb.size(), static_cast<std::size_t>(chart.width) * chart.height * 3);
  // Counts the pixels that match a colour exactly, so a change to a line's colour in the chart
  // must be repeated here.
  auto count = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < chart.rgb.size(); i += 3)
      n += chart.rgb[i] == r && chart.rgb[i + 1] == g && chart.rgb[i + 2] == b;
    return n;
  };
  // The limits are loose minimums, which leaves the layout free to shift as long as each element
  // is clearly drawn.
  EXPECT_GT(count(46, 160, 67), 500) << "the money line";
  EXPECT_GT(count(40, 100, 220), 500) << "the quest staircase";
  EXPECT_GT(count(235, 140, 30), 20) << "the purchase ticks";
}

TEST(BalanceReport, AFolderThatCannotBeMadeIsReported) {
  std::string error;
  // On Linux, /proc is provided by the kernel and takes no new folders even from root, so this
  // fails whatever rights the test runs with.
  EXPECT_FALSE(autoplay::WriteBalanceReport(ARun(), "/proc/fts-no-such-place", 1, "", &error));
  EXPECT_NE(error.find("/proc/fts-no-such-place"), std::string::npos) << error;
}

TEST(BalanceReport, TheChartTitleNamesTheAdModeAndThePace) {
  using autoplay::PlayerPace;
  struct Case {
    bool decline, noNetwork, disable;
    PlayerPace pace;
    const char* name;
  };
  // Declining takes precedence: the third case also has no network, yet is named for the declined
  // ads. The human pace is appended to the name, while the quick pace adds nothing.
  for (const Case& c : {Case{false, false, false, PlayerPace::Quick, "SIMULATED ADS"},
                        Case{false, true, false, PlayerPace::Quick, "NO AD NETWORK"},
                        Case{true, true, false, PlayerPace::Human, "ADS DECLINED, HUMAN PACE"},
                        Case{false, false, true, PlayerPace::Human, "ADS GRANTED AT ONCE, HUMAN PACE"},
                        Case{false, false, false, PlayerPace::Human, "SIMULATED ADS, HUMAN PACE"}})
    EXPECT_EQ(autoplay::RunModeName(c.decline, c.noNetwork, c.disable, c.pace), c.name) << c.name;
}

}  // namespace
