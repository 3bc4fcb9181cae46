/*
 * Keeps one saved record of a seven-day cycle and derives the calendar from it. IniSignIn loads
 * the record, works out which day of the cycle today is, numbers the day buttons and refreshes
 * them. The refresh weighs each button's index against today's number, the count of claimed
 * rewards and whether the last claim fell on today. Sign_In pays, saves and refreshes again.
 * Showing the panel pauses the game and hiding it resumes, while MainManager::curUIPanel decides
 * which click handler may act.
 */
#include "progression/sign_in.h"

#include <cstdlib>

#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "progression/day_btn.h"

namespace {

constexpr int kDays = 7;
// 86,400 seconds of 10,000,000 ticks each, so a tick difference divided by this gives whole days.
constexpr std::int64_t kTicksPerDay = 864'000'000'000LL;

void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}

}  // namespace

const std::vector<std::int32_t>& SignIn::DefaultRewardCounts() {
  static const std::vector<std::int32_t> table = {20, 30, 40, 50, 60, 80, 120};
  return table;
}

void SignIn::Awake() {
  // Cache the single instance now: the panel may be hidden when others look it up.
  Instance();
}

std::int32_t SignIn::RewardOf(int day) const {
  if (day < 0 || day >= static_cast<int>(rewardCountList.size())) return 0;
  return rewardCountList[static_cast<std::size_t>(day)];
}

bool SignIn::isSignedInToday() const { return CommonUnit::isSameDay(engine::Clock::Now(), signInData.lastSignInTime); }

void SignIn::IniSignIn() {
  if (rewardCountList.empty()) rewardCountList = DefaultRewardCounts();
  // Must come before UpdateDayBtn, which reads the record and todayNum set here.
  InitializeData();
  IniDayBtn();
  UpdateDayBtn();
}

void SignIn::CopySignInData(const SignInData& from, SignInData& to) {
  to.firstDayTime = from.firstDayTime;
  to.signInCount = from.signInCount;
  to.lastSignInTime = from.lastSignInTime;
  to.fullSignInTimes = from.fullSignInTimes;
}

bool SignIn::ReadSignInData() {
  auto& prefs = engine::Prefs::Global();
  if (!prefs.HasKey("signInData")) return false;
  auto read = SignInData::FromJson(prefs.GetString("signInData"));
  // A count outside the cycle would index past the reward table.
  if (!read || read->signInCount < 0 || read->signInCount > kDays) return false;
  // Copied only after the check, so a failed read leaves signInData as it was. A count of 7, a
  // finished cycle, is accepted.
  CopySignInData(*read, signInData);
  return true;
}

void SignIn::SaveSignInData() { engine::Prefs::Global().SetString("signInData", signInData.ToJson()); }

// Carries fullSignInTimes over. The minimum last-claim time matches no present day, so the new
// cycle's first reward can be claimed at once.
void SignIn::StartNewCycle() {
  signInData.firstDayTime = engine::Clock::Now().Date();
  signInData.signInCount = 0;
  signInData.lastSignInTime = engine::DateTime::MinValue();
  SaveSignInData();
  todayNum = 0;
}

void SignIn::InitializeData() {
  signInData = SignInData{};
  if (auto asset = engine::Resources::Load("Data/SignInData"))
    if (auto record = SignInData::FromJson(asset->dump())) signInData = *record;

  auto& prefs = engine::Prefs::Global();
  bool known = prefs.HasKey("SignIn");
  if (known && !ReadSignInData()) {
    // An unreadable record starts over as on a first run rather than failing.
    engine::Log::Write("signInData: stored record cannot be read; the sign-in starts a new cycle");
    known = false;
  }
  if (known) {
    const engine::DateTime now = engine::Clock::Now();
    const std::int64_t diff = now.Ticks() - signInData.firstDayTime.Ticks();
    const std::int64_t days = std::llabs(diff) / kTicksPerDay;
    // firstDayTime has no time of day, so 57 hours after it is day 2. Day 6 is the last; from day
    // 7 on, or with the clock before the first day, a new cycle starts.
    if (days <= kDays - 1 && diff >= 0)
      todayNum = static_cast<int>(days);
    else
      StartNewCycle();
    return;
  }
  signInData.fullSignInTimes = 0;
  StartNewCycle();
  // Without this marker each later start would count as a first run and discard the stored record.
  prefs.SetString("SignIn", "SignIn");
}

void SignIn::IniDayBtn() {
  for (std::size_t i = 0; i < dayBtnList.size(); ++i)
    if (DayBtn* day = dayBtnList[i]) day->InitializeDayBtn(static_cast<int>(i));
}

// With todayNum 3, one reward claimed and none today, day 0 is signed, day 1 can be claimed, and
// days 2 and 3 wait. After that claim the count is 2, so days 2 and 3 turn to replenish, while
// days 4 to 6 wait throughout.
void SignIn::UpdateDayBtn() {
  SetShown(tipImg, false);
  SetShown(signInBtn, false);
  const bool signedToday = isSignedInToday();
  const int count = signInData.signInCount;
  bool open = false;
  for (std::size_t n = 0; n < dayBtnList.size(); ++n) {
    DayBtn* day = dayBtnList[n];
    const int i = static_cast<int>(n);
    if (!day) continue;
    if (i > todayNum) {
      day->OnWait();
    } else if (signedToday) {
      if (i < count) {
        day->OnSignedIn();
      } else {
        day->OnReplenish();
        SetShown(tipImg, true);
        SetShown(signInBtn, true);
      }
    } else {
      if (i < count) {
        day->OnSignedIn();
      } else {
        // Only a day that can be claimed opens the calendar by itself: with the clock
        // set back, every day up to today may be claimed already.
        open = true;
        i == count ? day->OnSignIn() : day->OnWait();
        SetShown(tipImg, true);
        SetShown(signInBtn, true);
      }
    }
  }
  if (open) ShowSignInPanel();
}

void SignIn::Sign_In() {
  // Every day of the cycle claimed: nothing is left to pay.
  if (signInData.signInCount < 0 || signInData.signInCount >= kDays) return;
  AudioManager::PlayRewardSound();
  // Looked up before the count rises, because the count is also the index of the next unclaimed
  // day.
  if (AssetManager* assets = AssetManager::Instance()) assets->MoneyFly(RewardOf(signInData.signInCount));
  signInData.signInCount++;
  signInData.lastSignInTime = engine::Clock::Now();
  SaveSignInData();
  UpdateDayBtn();
  // The refresh keeps the tip shown while a day up to today is unclaimed, and the panel then stays
  // open for it.
  if (!tipImg || !tipImg->activeSelf()) HideSignInPanel();
}

void SignIn::SignInBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Main) return;
  AudioManager::PlayClickSound();
  ShowSignInPanel();
}

void SignIn::SignInCloseBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::SignIn) return;
  AudioManager::PlayClickSound();
  HideSignInPanel();
}

void SignIn::OnADLoaded() {
  for (DayBtn* day : dayBtnList)
    if (day) day->OnADLoaded();
}

void SignIn::OnADLoading() {
  for (DayBtn* day : dayBtnList)
    if (day) day->OnADLoading();
}

void SignIn::ShowSignInPanel() {
  MainManager::curUIPanel = UIPanel::SignIn;
  SetShown(pangelBG, true);
  engine::Transform* root = transform();
  if (signInBtn) root->SetPosition(signInBtn->transform.Position());
  scene()->tweens.LocalMove(root, engine::Vec3{}, 0.1f).SetUpdate(true);
  if (signInPanel) {
    signInPanel->SetActive(true);
    scene()
        ->tweens.Scale(&signInPanel->transform, Common::UIScale_S, 0.1f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
  }
  CommonUnit::PauseGame();
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
}

void SignIn::HideSignInPanel() {
  MainManager::curUIPanel = UIPanel::Main;
  SetShown(pangelBG, false);
  if (signInPanel)
    scene()->tweens.Scale(&signInPanel->transform, 0.0f, 0.1f).SetEase(engine::Ease::Linear).SetUpdate(true);
  if (signInBtn) {
    engine::Transform* root = transform();
    const engine::Vec3 world = signInBtn->transform.Position();
    // LocalMove works in the parent's space, so the button's world position is converted first;
    // without a parent both are the same.
    const engine::Vec3 target = root->parent() ? root->parent()->InverseTransformPoint(world) : world;
    scene()->tweens.LocalMove(root, target, 0.1f).SetUpdate(true);
  }
  CommonUnit::ContinueGame();
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
}
