// The headless runner end to end: set-up on a fresh data folder, the loading scene,
// Scene1 for ten minutes of game time, and one summary line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "core/scene_data.h"
#include "engine/prefs.h"

namespace {

// A fresh data folder, set up as the program does; removed again at the end.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / "fts-e2e-headless-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ParseResult parsed = ParseCommandLine({"--headless", "--seconds", "600", "--data-dir", dir, "--ads", "none"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    options = *parsed.options;
    SetupResult setup = SetUpGame(options);
    ASSERT_TRUE(setup.ok) << setup.error;
  }
  void TearDown() override {
    engine::Prefs::SetGlobal(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  Options options;
};

TEST_F(HeadlessRun, TenMinutesOnAFreshSavePrintTheSummaryLineAndSucceed) {
  EXPECT_TRUE(std::filesystem::exists(PrefsPath(dir)));
  std::ostringstream out;
  EXPECT_EQ(RunHeadless(options, out), 0);

  const std::string text = out.str();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      text, m, std::regex(R"(game seconds: ([0-9]+\.[0-9]), wall time: [0-9]+\.[0-9]{2} s, money: (-?[0-9]+)\n)")))
      << text;
  EXPECT_EQ(m[1].str(), "600.0");
  // The money shown is the wallet as saved (10 on a fresh save until it changes).
  engine::Prefs& prefs = engine::Prefs::Global();
  const int saved = prefs.HasKey("Scene1/moneyCount") ? prefs.GetInt("Scene1/moneyCount") : 10;
  EXPECT_EQ(std::stoi(m[2].str()), saved);
}

// The panels that open by themselves on a start pause the game; the run still plays
// its ten minutes: a thief (due 60 to 240 s after the counter shows) robs the counter.
TEST_F(HeadlessRun, GameTimeRunsPastThePanelsThatOpenByThemselves) {
  AreaData counter;
  counter.areaState = AreaState::Build;
  counter.getCount = 20;  // one thief's bagful
  engine::Prefs::Global().SetString("Scene1/CheckoutCounter0", counter.ToJson());
  std::ostringstream out;
  EXPECT_EQ(RunHeadless(options, out), 0);
  EXPECT_NE(out.str().find("game seconds: 600.0,"), std::string::npos) << out.str();
  auto saved = AreaData::FromJson(engine::Prefs::Global().GetString("Scene1/CheckoutCounter0"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->getCount, 0) << "no thief came: the game stood still";
}

}  // namespace
