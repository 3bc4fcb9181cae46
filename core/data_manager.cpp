/*
 * Loads the player's settings and the daily-task date from the global preferences into static
 * fields, and writes each one back as it changes. Reading repairs what it finds: missing keys get
 * defaults, and out-of-range numbers are brought to an allowed value. The text size also goes to
 * the engine's text scale, so it must be applied after each load, change or reset.
 */
#include "core/data_manager.h"

#include <algorithm>

#include "engine/input_bindings.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui.h"

namespace {

// A missing key counts as on, so a first start has everything enabled; any stored number other
// than 1 counts as off.
bool ReadFlag(const char* key) {
  auto& prefs = engine::Prefs::Global();
  return !prefs.HasKey(key) || prefs.GetInt(key) == 1;
}

int ReadPercent(const char* key) { return std::clamp(engine::Prefs::Global().GetInt(key, 100), 0, 100); }

// A stored size that is not one of the three offered reads as the nearest one.
int ReadTextSize() {
  // The closest size wins: a stored 130 is 30, 5 and 20 away from the three sizes and becomes 125,
  // while 90 becomes 100.
  const int stored = engine::Prefs::Global().GetInt("textSize", 100);
  int best = DataManager::kTextSizes[0];
  for (int s : DataManager::kTextSizes)
    if (std::abs(s - stored) < std::abs(best - stored)) best = s;
  return best;
}

void ApplyTextSize() { engine::Text::sizeScale = static_cast<float>(DataManager::textSize) / 100.0f; }

void ResetSettings() {
  DataManager::isMusicEnable = DataManager::isSoundEnable = DataManager::isVibrationEnable = true;
  DataManager::musicVolume = DataManager::soundVolume = DataManager::textSize = 100;
  DataManager::isReduceMotion = false;
  ApplyTextSize();
  // The minimum date stands for no task day on record, the same value ReadTaskData leaves for an
  // absent or unreadable entry.
  DataManager::taskTime = engine::DateTime::MinValue();
}

}  // namespace

void DataManager::Awake() {
  RegisterStaticReset(&ResetSettings);
  IniData();
}

void DataManager::ReadSettingData() {
  isMusicEnable = ReadFlag("isMusicEnable");
  isSoundEnable = ReadFlag("isSoundEnable");
  isVibrationEnable = ReadFlag("isVibrationEnable");
  musicVolume = ReadPercent("musicVolume");
  soundVolume = ReadPercent("soundVolume");
  textSize = ReadTextSize();
  ApplyTextSize();
  // Unlike the flags read above, a missing key here means off.
  isReduceMotion = engine::Prefs::Global().GetInt("isReduceMotion", 0) == 1;
  engine::InputBindings::Load();
}

void DataManager::SaveMusicVolume(int percent) {
  musicVolume = std::clamp(percent, 0, 100);
  engine::Prefs::Global().SetInt("musicVolume", musicVolume);
}

void DataManager::SaveSoundVolume(int percent) {
  soundVolume = std::clamp(percent, 0, 100);
  engine::Prefs::Global().SetInt("soundVolume", soundVolume);
}

void DataManager::UpdateAndSaveTextSize() {
  const int* end = std::end(kTextSizes);
  const int* at = std::find(std::begin(kTextSizes), end, textSize);
  // A size not found in the table and the last size both wrap to the first entry, so at + 1 is
  // only read while it is inside the array.
  textSize = (at == end || at + 1 == end) ? kTextSizes[0] : *(at + 1);
  engine::Prefs::Global().SetInt("textSize", textSize);
  ApplyTextSize();
}

void DataManager::UpdateAndSaveReduceMotion() {
  isReduceMotion = !isReduceMotion;
  engine::Prefs::Global().SetInt("isReduceMotion", isReduceMotion ? 1 : 0);
}

void DataManager::ReadTaskData() {
  auto& prefs = engine::Prefs::Global();
  // Set before any early return, so a repeated read cannot keep an older date.
  taskTime = engine::DateTime::MinValue();
  if (!prefs.HasKey("taskTime")) return;
  auto parsed = engine::DateTime::ParseLocaleText(prefs.GetString("taskTime"));
  if (parsed) {
    taskTime = *parsed;
  } else {
    // An unreadable day draws new tasks, as on a first start.
    engine::Log::Write("taskTime: stored value cannot be read as a date-time; treated as absent");
  }
}

void DataManager::IniData() {
  ReadSettingData();
  ReadTaskData();
}

void DataManager::UpdateAndSaveMusicData() {
  isMusicEnable = !isMusicEnable;
  engine::Prefs::Global().SetInt("isMusicEnable", isMusicEnable ? 1 : 0);
}

void DataManager::UpdateAndSaveSoundData() {
  isSoundEnable = !isSoundEnable;
  engine::Prefs::Global().SetInt("isSoundEnable", isSoundEnable ? 1 : 0);
}

void DataManager::UpdateAndSaveVibrationData() {
  isVibrationEnable = !isVibrationEnable;
  engine::Prefs::Global().SetInt("isVibrationEnable", isVibrationEnable ? 1 : 0);
}

void DataManager::UpdateAndSaveTaskData() {
  taskTime = engine::Clock::Now();
  // Written in the locale text form because ReadTaskData parses that form back.
  engine::Prefs::Global().SetString("taskTime", taskTime.ToLocaleText());
}
