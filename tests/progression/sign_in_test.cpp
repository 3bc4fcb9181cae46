// Daily sign-in: first run, a cycle with missed days made up, a new cycle, bad records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "progression_scene.h"

namespace {

using test::ProgressionScene;

class SignInTest : public ::testing::Test {
 protected:
  ProgressionScene game;

  SignIn* Start() {
    game.Ads();  // isNotAd: a make-up is granted at once
    SignIn* signIn = game.SignInPanel();
    game.Frame();
    signIn->IniSignIn();
    return signIn;
  }
  void Relaunch() {
    MainManager::curUIPanel = UIPanel::Main;
    game.RelaunchAll();
  }
  static std::vector<SignInType> States(const SignIn* s) {
    std::vector<SignInType> out;
    for (const DayBtn* d : s->dayBtnList) out.push_back(d->signInType);
    return out;
  }
};

constexpr SignInType kSigned = SignInType::SignedIn;
constexpr SignInType kToday = SignInType::SignIn;
constexpr SignInType kWait = SignInType::Wait;
constexpr SignInType kMakeUp = SignInType::Replenish;

TEST_F(SignInTest, FirstRunOffersDayZeroAndClaimingItClosesThePanel) {
  SignIn* signIn = Start();
  EXPECT_EQ(engine::Prefs::Global().GetString("SignIn"), "SignIn");
  EXPECT_EQ(States(signIn), (std::vector{kToday, kWait, kWait, kWait, kWait, kWait, kWait}));
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::SignIn);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  EXPECT_TRUE(signIn->signInBtn->activeSelf());
  EXPECT_EQ(signIn->dayBtnList[2]->rewardCountText->text, "x40");

  const int money = game.Money();
  signIn->dayBtnList[0]->SignInBtnOnclick();
  EXPECT_EQ(game.Money(), money + 20);
  EXPECT_EQ(States(signIn)[0], kSigned);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(signIn->signInBtn->activeSelf());
  EXPECT_FALSE(signIn->tipImg->activeSelf());
  // A second tap only tells the player it is done.
  signIn->dayBtnList[0]->SignInBtnOnclick();
  EXPECT_EQ(game.Money(), money + 20);
  EXPECT_EQ(game.TipsShowing("StrTipSignedIn"), 1);
}

TEST_F(SignInTest, MissedDaysAreMadeUpAfterTodaysClaimAndTheEighthDayStartsOver) {
  SignIn* signIn = Start();
  signIn->dayBtnList[0]->SignInBtnOnclick();

  // Cycle day 3 with only day 0 claimed.
  engine::Clock::Advance(3 * 86400);
  Relaunch();
  signIn = Start();
  EXPECT_EQ(signIn->todayNum, 3);
  EXPECT_EQ(States(signIn), (std::vector{kSigned, kToday, kWait, kWait, kWait, kWait, kWait}));
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::SignIn);
  int money = game.Money();
  signIn->dayBtnList[1]->SignInBtnOnclick();
  EXPECT_EQ(game.Money(), money + 30);
  EXPECT_EQ(States(signIn), (std::vector{kSigned, kSigned, kMakeUp, kMakeUp, kWait, kWait, kWait}));
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::SignIn);  // something is left to make up
  EXPECT_EQ(signIn->dayBtnList[2]->ADWaitImg->transform.localScale().x, 1.0f);
  EXPECT_EQ(signIn->dayBtnList[4]->ADWaitImg->transform.localScale().x, 0.0f);

  // Either make-up button pays the first unclaimed day.
  signIn->dayBtnList[3]->SignInBtnOnclick();
  EXPECT_EQ(game.Money(), money + 30 + 40);
  signIn->dayBtnList[3]->SignInBtnOnclick();
  EXPECT_EQ(game.Money(), money + 30 + 40 + 50);
  EXPECT_EQ(signIn->signInData.signInCount, 4);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(signIn->signInBtn->activeSelf());

  // Day 6: day 4 is today's claim, the last day waits with its own background.
  engine::Clock::Advance(3 * 86400);
  Relaunch();
  signIn = Start();
  EXPECT_EQ(States(signIn), (std::vector{kSigned, kSigned, kSigned, kSigned, kToday, kWait, kWait}));
  EXPECT_EQ(signIn->dayBtnList[6]->gameObject()->GetComponent<engine::Image>()->sprite, "day_wait_last");
  EXPECT_EQ(signIn->dayBtnList[4]->gameObject()->GetComponent<engine::Image>()->sprite, "day_today");
  EXPECT_FLOAT_EQ(signIn->dayBtnList[4]->lightImg->localScale().x, 1.3f);

  // The 8th day after the cycle began: a new cycle, day 0 claimable again.
  engine::Clock::Advance(86400);
  Relaunch();
  signIn = Start();
  EXPECT_EQ(signIn->todayNum, 0);
  EXPECT_EQ(signIn->signInData.signInCount, 0);
  EXPECT_EQ(States(signIn), (std::vector{kToday, kWait, kWait, kWait, kWait, kWait, kWait}));
  money = game.Money();
  signIn->dayBtnList[0]->SignInBtnOnclick();
  EXPECT_EQ(game.Money(), money + 20);
}

TEST_F(SignInTest, AClockSetBeforeTheCycleStartsANewOne) {
  SignIn* signIn = Start();
  engine::Clock::Advance(86400);
  Relaunch();
  signIn = Start();
  signIn->dayBtnList[0]->SignInBtnOnclick();
  ASSERT_EQ(signIn->signInData.signInCount, 1);
  engine::Clock::Advance(-3 * 86400);
  Relaunch();
  signIn = Start();
  EXPECT_EQ(signIn->signInData.signInCount, 0);
  EXPECT_TRUE(CommonUnit::isSameDay(signIn->signInData.firstDayTime, engine::Clock::Now()));
  EXPECT_EQ(States(signIn)[0], kToday);
}

TEST_F(SignInTest, AnUnreadableRecordReadsAsAFirstRun) {
  const std::string bad[] = {"{broken", R"({"firstDayTime":"2024-03-01T00:00:00","signInCount":42,)"
                                        R"("lastSignInTime":"0001-01-01T00:00:00","fullSignInTimes":0})"};
  for (const std::string& text : bad) {
    engine::Prefs::Global().SetString("SignIn", "SignIn");
    engine::Prefs::Global().SetString("signInData", text);
    Relaunch();
    engine::Log::Capture log;
    SignIn* signIn = Start();
    EXPECT_TRUE(log.Contains("signInData"));
    EXPECT_EQ(signIn->signInData.signInCount, 0);
    EXPECT_EQ(States(signIn)[0], kToday);
    const int money = game.Money();
    signIn->dayBtnList[0]->SignInBtnOnclick();
    EXPECT_EQ(game.Money(), money + 20);
  }
}

// The stored record read as text: its four members by name, the dates as ISO 8601 (the
// cycle's start from calendar fields, a claim with the clock's offset, none as the
// minimum), the counts as numbers — what a save from another build holds.
TEST_F(SignInTest, TheStoredRecordIsJsonWithTheFourMembersAndIsoDates) {
  SignIn* signIn = Start();
  auto stored = nlohmann::json::parse(engine::Prefs::Global().GetString("signInData"));
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"firstDayTime":"2024-03-05T00:00:00","signInCount":0,
                                             "lastSignInTime":"0001-01-01T00:00:00","fullSignInTimes":0})"));
  signIn->dayBtnList[0]->SignInBtnOnclick();
  stored = nlohmann::json::parse(engine::Prefs::Global().GetString("signInData"));
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"firstDayTime":"2024-03-05T00:00:00","signInCount":1,
                                             "lastSignInTime":"2024-03-05T10:00:00+01:00","fullSignInTimes":0})"));

  // Written by hand as another build would: two days claimed, the last one yesterday
  // with a fraction of a second, an extra member that is ignored.
  Relaunch();
  engine::Clock::Advance(2 * 86400);  // 2024-03-07 10:00, cycle day 2
  engine::Prefs::Global().SetString(
      "signInData", R"({"firstDayTime":"2024-03-05T00:00:00","signInCount":2,)"
                    R"("lastSignInTime":"2024-03-06T21:15:30.25+01:00","fullSignInTimes":3,"note":"x"})");
  signIn = Start();
  EXPECT_EQ(signIn->todayNum, 2);
  EXPECT_EQ(signIn->signInData.signInCount, 2);
  EXPECT_EQ(signIn->signInData.fullSignInTimes, 3);
  EXPECT_EQ(signIn->signInData.lastSignInTime.day, 6);
  EXPECT_EQ(signIn->signInData.lastSignInTime.hour, 21);
  EXPECT_EQ(States(signIn), (std::vector{kSigned, kSigned, kToday, kWait, kWait, kWait, kWait}));
}

}  // namespace
