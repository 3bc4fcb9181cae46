// DataManager: the player's settings (music, sound, vibration) and the day the
// daily tasks were drawn, read when it wakes and written on every change.
#pragma once

#include "core/singleton.h"
#include "engine/clock.h"

class DataManager : public Singleton<DataManager> {
 public:
  static inline bool isMusicEnable = true;
  static inline bool isSoundEnable = true;
  static inline bool isVibrationEnable = true;
  static inline engine::DateTime taskTime;

  void Awake() override;
  static void ReadSettingData();
  static void ReadTaskData();
  static void IniData();
  static void UpdateAndSaveMusicData();
  static void UpdateAndSaveSoundData();
  static void UpdateAndSaveVibrationData();
  static void UpdateAndSaveTaskData();
};
