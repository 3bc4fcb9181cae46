// AudioManager: the background music and every sound effect, following the music
// and sound settings. Its play operations are static and act on the single instance.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/audio.h"

// Each play operation looks up the instance and plays nothing when it or the needed source is
// missing. Most effects share one fixed source per sound, while the push-money and packed effects
// get a temporary source each, so they can overlap. Volumes and switches live in DataManager;
// after a change there, UpdateMusicState or UpdateSoundState must run to apply it to the existing
// sources.
class AudioManager : public Singleton<AudioManager> {
 public:
  // Only the first entry is played; with an empty list BGMSource keeps its own clip.
  std::vector<std::string> BGMs;
  engine::AudioSource* BGMSource = nullptr;
  engine::GameObject* soundParent = nullptr;
  engine::AudioSource *clickSource = nullptr, *warmingSource = nullptr, *rewardSource = nullptr,
                      *getMoneySource = nullptr, *boxOpenSource = nullptr, *boxSelectSource = nullptr,
                      *unlockSource = nullptr, *upgradeSource = nullptr, *alarmSource = nullptr, *pushSource = nullptr,
                      *getSource = nullptr, *catchSource = nullptr, *spinachSource = nullptr, *shoppingSource = nullptr,
                      *fitnessSource = nullptr, *jetSource = nullptr, *patrolSource = nullptr, *musicSource = nullptr;
  // Both the clip and the name of the temporary object, by which UpdateSoundState recognises and
  // skips it.
  std::string pushMoney = "pushMoney";
  std::string packed = "packed";
  // Set by PauseBGM; without it ContinueBGM does nothing.
  bool isPauseBGM = false;

  void Start() override;
  static void UpdateMusicState();
  static void UpdateSoundState();
  static void PlayBGM();
  static void PauseBGM();
  static void ContinueBGM();
  static void PauseSound();
  static void ContinueSound();

  static void PlayClickSound();
  static void PlayWarmingSound();
  static void PlayRewardSound();
  static void PlayLostSound();
  static void PlayGetMoneySound();
  static void PlayBoxOpenSound();
  static void PlayBoxSelectSound();
  static void PlayUnlockSound();
  static void PlayUpgradeSound();
  static void PlayAlarmSound();
  static void PlayPushSound();
  static void PlayGetSound();
  static void PlayCatchSound();
  static void PlaySpinachSound();
  static void PlayShoppingSound();
  static void PlayFitnessSound();
  static void PlayJetSound();
  static void PlayPatrolSound();
  static void PlayerMusicSound();
  static void PlayPushMoneySound();
  static void PlayPackedSound();

 private:
  // Each source's own volume (scene data), which the player's volume scales.
  float BaseVolume(engine::AudioSource* source);
  // Filled before a source is first scaled, so changes do not pile up: base 0.8 gives 0.4 at
  // volume 50 and 0.8 again at 100.
  std::map<const engine::AudioSource*, float> baseVolumes_;
};
