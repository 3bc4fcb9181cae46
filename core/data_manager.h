// DataManager: the player's settings (music, sound, vibration; the volumes, the text
// size, calmer motion and the player's own keys) and the day the daily tasks were
// drawn, read when it wakes and written on every change.
#pragma once

#include "core/singleton.h"
#include "engine/clock.h"

class DataManager : public Singleton<DataManager> {
 public:
  static inline bool isMusicEnable = true;
  static inline bool isSoundEnable = true;
  static inline bool isVibrationEnable = true;
  static inline engine::DateTime taskTime;
  // Volumes in percent (0-100); a switched-off sound keeps its volume for when it is on.
  static inline int musicVolume = 100;
  static inline int soundVolume = 100;
  // Interface and world-label text size in percent: one of kTextSizes.
  static inline int textSize = 100;
  static constexpr int kTextSizes[3] = {100, 125, 150};
  // No blinking, rocking or flashing; camera shots cut instead of flying.
  static inline bool isReduceMotion = false;

  void Awake() override;
  static void ReadSettingData();
  static void ReadTaskData();
  static void IniData();
  static void UpdateAndSaveMusicData();
  static void UpdateAndSaveSoundData();
  static void UpdateAndSaveVibrationData();
  static void UpdateAndSaveTaskData();
  static void SaveMusicVolume(int percent);
  static void SaveSoundVolume(int percent);
  // The next of kTextSizes (after 150 %, 100 % again); applied to every text at once.
  static void UpdateAndSaveTextSize();
  static void UpdateAndSaveReduceMotion();
};
