// The daily sign-in on the real Scene1 over several launches with the clock moved: a
// claim at 23:59 and the next day's at 00:01, and a clock set back within the cycle
// after two claims, when nothing is left to claim and the calendar stays shut.
#include <gtest/gtest.h>

#include "e2e/scene1_game.h"
#include "progression/day_btn.h"
#include "progression/sign_in.h"

namespace {

using e2e::Scene1Game;

engine::DateTime At(int day, int hour, int minute) {
  engine::DateTime d = e2e::StartDate();
  d.day = day;
  d.hour = hour;
  d.minute = minute;
  return d;
}

class SignInClock : public ::testing::Test {
 protected:
  // A launch at `now`: true when the calendar opened by itself (after the offline
  // panel, when the game was away long enough for one).
  bool LaunchAt(const engine::DateTime& now) {
    engine::Clock::SetFixed(now);
    g.Restart();
    g.Step(0.5f);
    if (MainManager::curUIPanel == UIPanel::Offline) {
      g.Tap(g.CloseButtonOfOpenPanel());
      g.Step(0.5f);
    }
    return MainManager::curUIPanel == UIPanel::SignIn;
  }
  SignIn* signIn() const { return SignIn::InstanceIfExists(); }
  engine::GameObject* HudButton() const { return signIn()->signInBtn; }
  // Taps the day's button in the open calendar and lets the money land.
  void Claim(int day) {
    engine::GameObject* panel = g.FindAny("SignInPanel");
    ASSERT_NE(panel, nullptr);
    engine::Transform* button = panel->transform.Find("DayBtn" + std::to_string(day));
    ASSERT_NE(button, nullptr);
    g.Tap(button->gameObject());
    g.Step(2.0f);
  }
  Scene1Game g;
};

TEST_F(SignInClock, AClaimAt2359LeavesTheNextDayClaimableAt0001) {
  ASSERT_TRUE(LaunchAt(At(5, 23, 59))) << "the first run's calendar did not open";
  Claim(0);
  EXPECT_EQ(signIn()->signInData.signInCount, 1);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(HudButton()->activeSelf()) << "nothing is left to claim today";

  ASSERT_TRUE(LaunchAt(At(6, 0, 1))) << "the new day did not open the calendar";
  EXPECT_TRUE(HudButton()->activeSelf());
  EXPECT_EQ(signIn()->dayBtnList[1]->signInType, SignInType::SignIn);
  const int before = g.wallet()->moneyCount;
  Claim(1);
  EXPECT_EQ(signIn()->signInData.signInCount, 2);
  EXPECT_EQ(g.wallet()->moneyCount, before + signIn()->RewardOf(1));
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

TEST_F(SignInClock, AClockSetBackAfterTwoClaimsKeepsTheCalendarShutUntilADayCanBeClaimed) {
  ASSERT_TRUE(LaunchAt(At(5, 10, 0)));
  Claim(0);
  ASSERT_TRUE(LaunchAt(At(6, 10, 0)));
  Claim(1);
  ASSERT_EQ(signIn()->signInData.signInCount, 2);

  // Back to the first day of the cycle: both days up to "today" are claimed.
  EXPECT_FALSE(LaunchAt(At(5, 12, 0))) << "the calendar opened with nothing to claim";
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(HudButton()->activeSelf());
  EXPECT_EQ(signIn()->signInData.signInCount, 2) << "the claims were lost";

  // The clock right again, a day on: day 2 is claimable and the calendar opens.
  ASSERT_TRUE(LaunchAt(At(7, 10, 0)));
  EXPECT_EQ(signIn()->dayBtnList[2]->signInType, SignInType::SignIn);
  Claim(2);
  EXPECT_EQ(signIn()->signInData.signInCount, 3);
}

}  // namespace
