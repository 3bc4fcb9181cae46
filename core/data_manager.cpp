#include "core/data_manager.h"

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

bool ReadFlag(const char* key) {
  auto& prefs = engine::Prefs::Global();
  return !prefs.HasKey(key) || prefs.GetInt(key) == 1;
}

void ResetSettings() {
  DataManager::isMusicEnable = DataManager::isSoundEnable = DataManager::isVibrationEnable = true;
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
}

void DataManager::ReadTaskData() {
  auto& prefs = engine::Prefs::Global();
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
  engine::Prefs::Global().SetString("taskTime", taskTime.ToLocaleText());
}
