// SignIn: the seven-day sign-in calendar. Each day the next reward can be claimed;
// a missed day can be made up by a rewarded ad after today's claim. Opened by the
// offline check (IniSignIn) at scene start; day buttons are DayBtn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/scene_data.h"
#include "core/singleton.h"

class DayBtn;

// The state of one day button.
enum class SignInType : std::int32_t { SignedIn = 0, SignIn = 1, Wait = 2, Replenish = 3 };

class SignIn : public Singleton<SignIn> {
 public:
  engine::GameObject* pangelBG = nullptr;
  engine::GameObject* signInPanel = nullptr;
  engine::GameObject* signInBtn = nullptr;
  engine::GameObject* tipImg = nullptr;
  SignInData signInData;
  std::vector<std::int32_t> rewardCountList;  // by day 0..6; the default table when the scene sets none
  std::vector<DayBtn*> dayBtnList;            // day 0 first
  // Backgrounds: signed, waiting, today; +3 for the last day.
  std::array<std::string, 6> dayBtnSprites = {"day_signed",      "day_wait",      "day_today",
                                              "day_signed_last", "day_wait_last", "day_today_last"};
  int todayNum = 0;

  static const std::vector<std::int32_t>& DefaultRewardCounts();  // {20, 30, 40, 50, 60, 80, 120}

  void Awake() override;

  void IniSignIn();
  void Sign_In();
  bool isSignedInToday() const;
  void SignInBtnOnclick();
  void SignInCloseBtnOnclick();
  void OnADLoaded();
  void OnADLoading();
  void ShowSignInPanel();
  void HideSignInPanel();
  void InitializeData();
  void IniDayBtn();
  void UpdateDayBtn();
  // False when the stored record is missing or unreadable.
  bool ReadSignInData();
  void SaveSignInData();
  static void CopySignInData(const SignInData& from, SignInData& to);
  // The reward of a day (0 when the table has no entry for it).
  std::int32_t RewardOf(int day) const;

 private:
  void StartNewCycle();
};
