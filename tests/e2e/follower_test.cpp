// The newcomer check: a follower that knows nothing of the map, only walks towards
// what the guide points at (the marker, or the arrow at the screen's edge) and taps
// what glows, takes the first sale's money off the counter within 60 game seconds of
// a fresh start, in every language and at the smallest and the largest window.
#include "app/autoplay/follower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/common.h"
#include "core/config.h"
#include "e2e/scene1_game.h"
#include "engine/device.h"
#include "engine/localization.h"
#include "test_paths.h"

namespace {

// The picture the game is given for a window: the largest 9:16 rectangle in it.
struct Screen {
  const char* name;
  int width, height;
};
// The smallest window the desktop allows (180 x 320), and the largest picture of
// the largest window (16384 x 16384).
constexpr Screen kScreens[] = {{"smallest", 180, 320}, {"largest", 9216, 16384}};

// Every language the game ships, by its translation file.
std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(test::AssetsDir() + "/i18n"))
    if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Follower : public ::testing::TestWithParam<std::tuple<std::string, int>> {
 protected:
  void TearDown() override {
    engine::Device::SetScreenSize(1080, 1920);
    engine::Localization::SetLanguage("English");
  }
};

TEST_P(Follower, TakesTheFirstSalesMoneyWithin60SecondsOfAFreshStart) {
  const auto& [language, screenIndex] = GetParam();
  const Screen& screen = kScreens[screenIndex];
  engine::Device::SetScreenSize(screen.width, screen.height);
  e2e::Scene1Game g;
  engine::Localization::SetLanguage(language);
  Config::UpdateLanguage();
  g.Load();
  ASSERT_EQ(engine::Localization::CurrentLanguage(), language);
  autoplay::Follower follower(g.scene());
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  // The first sale ends, then the player takes its money off the counter.
  e2e::SaleWatch sales(counter);
  const int before = counter->collections;
  bool collected = false;
  const double start = g.scene().time.unscaledTime;
  while (!collected && g.scene().time.unscaledTime - start < 60) {
    follower.BeforeFrame();
    g.Frame();
    sales.Observe();
    collected = sales.sales > 0 && counter->collections > before && counter->totalMoneyCount == 0;
  }
  RecordProperty("seconds", std::to_string(g.scene().time.unscaledTime - start));
  EXPECT_TRUE(collected) << language << ", " << screen.name << " window: after " << g.scene().time.unscaledTime - start
                         << " s the follower " << follower.doing() << "; the player stands at (" << g.playerPos().x
                         << ", " << g.playerPos().z << "), "
                         << (sales.sales > 0 ? "the takings wait on the counter" : "no sale yet");
}

std::string CaseName(const testing::TestParamInfo<Follower::ParamType>& info) {
  return std::get<0>(info.param) + "_" + kScreens[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguageAndWindow, Follower,
                         testing::Combine(testing::ValuesIn(ShippedLanguages()), testing::Values(0, 1)), CaseName);

}  // namespace
