#include "core/audio_manager.h"

#include "core/data_manager.h"
#include "engine/device.h"
#include "engine/scene.h"

namespace {

void Restart(engine::AudioSource* AudioManager::*source) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (engine::AudioSource* s = audio->*source) s->Play();
}

// An effect that may overlap itself: a new source under the sound parent, removed
// after 1 s. With sound off nothing is made, since nothing could be heard.
void PlayOverlapping(const std::string AudioManager::*clip) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || !audio->soundParent || !audio->soundParent->activeInHierarchy()) return;
  engine::Scene* scene = audio->scene();
  engine::GameObject* obj = scene->CreateObject(audio->*clip, &audio->soundParent->transform);
  auto* source = obj->AddComponent<engine::AudioSource>();
  source->clip = audio->*clip;
  source->volume = static_cast<float>(DataManager::soundVolume) / 100.0f;
  source->Play();
  scene->Destroy(obj, 1.0f);
}

// A short vibration, as a phone game gives at a purchase, a theft, a catch and a
// reward: only while the vibration switch is on. Strength and length by moment.
void Vibrate(float strength, int milliseconds) {
  if (DataManager::isVibrationEnable) engine::Device::Vibrate(strength, milliseconds);
}

}  // namespace

void AudioManager::Start() {
  UpdateMusicState();
  UpdateSoundState();
  PlayBGM();
}

float AudioManager::BaseVolume(engine::AudioSource* source) {
  return baseVolumes_.try_emplace(source, source->volume).first->second;
}

// Off mutes; the volume is kept for when it is on again.
void AudioManager::UpdateMusicState() {
  AudioManager* audio = Instance();
  if (!audio || !audio->BGMSource) return;
  audio->BGMSource->SetVolume(audio->BaseVolume(audio->BGMSource) * static_cast<float>(DataManager::musicVolume) /
                              100.0f);
  audio->BGMSource->SetMute(!DataManager::isMusicEnable);
}

void AudioManager::UpdateSoundState() {
  AudioManager* audio = Instance();
  if (!audio || !audio->soundParent) return;
  const float share = static_cast<float>(DataManager::soundVolume) / 100.0f;
  for (engine::Transform* child : audio->soundParent->transform.children())
    for (const auto& c : child->gameObject()->components())
      if (auto* source = dynamic_cast<engine::AudioSource*>(c.get())) {
        // The overlapping effects are made at the volume of their moment.
        if (child->gameObject()->name == audio->pushMoney || child->gameObject()->name == audio->packed) continue;
        source->SetVolume(audio->BaseVolume(source) * share);
      }
  audio->soundParent->SetActive(DataManager::isSoundEnable);
}

void AudioManager::PlayBGM() {
  AudioManager* audio = Instance();
  if (!audio || !audio->BGMSource) return;
  if (!audio->BGMs.empty()) audio->BGMSource->clip = audio->BGMs.front();
  audio->BGMSource->Play();
}

void AudioManager::PauseBGM() {
  AudioManager* audio = Instance();
  if (!audio) return;
  audio->isPauseBGM = true;
  if (audio->BGMSource) audio->BGMSource->Pause();
}

void AudioManager::ContinueBGM() {
  AudioManager* audio = Instance();
  if (!audio || !audio->isPauseBGM) return;
  audio->isPauseBGM = false;
  if (audio->BGMSource) audio->BGMSource->UnPause();
}

void AudioManager::PauseSound() {
  if (AudioManager* audio = Instance()) audio->scene()->audio.SetListenerPaused(true);
}

void AudioManager::ContinueSound() {
  if (AudioManager* audio = Instance()) audio->scene()->audio.SetListenerPaused(false);
}

void AudioManager::PlayClickSound() { Restart(&AudioManager::clickSource); }
void AudioManager::PlayWarmingSound() { Restart(&AudioManager::warmingSource); }
void AudioManager::PlayRewardSound() {
  Restart(&AudioManager::rewardSource);
  Vibrate(0.5f, 150);  // a reward
}
void AudioManager::PlayLostSound() { Restart(&AudioManager::rewardSource); }
void AudioManager::PlayGetMoneySound() { Restart(&AudioManager::getMoneySource); }
void AudioManager::PlayBoxOpenSound() { Restart(&AudioManager::boxOpenSource); }
void AudioManager::PlayBoxSelectSound() { Restart(&AudioManager::boxSelectSource); }
void AudioManager::PlayUnlockSound() {
  Restart(&AudioManager::unlockSource);
  Vibrate(0.6f, 120);  // a purchase: a spot built, a staff member hired
}
void AudioManager::PlayUpgradeSound() {
  Restart(&AudioManager::upgradeSource);
  Vibrate(0.6f, 120);  // a purchase: an upgrade
}
void AudioManager::PlayAlarmSound() {
  Restart(&AudioManager::alarmSource);
  Vibrate(1.0f, 300);  // a theft
}
void AudioManager::PlayPushSound() { Restart(&AudioManager::pushSource); }
void AudioManager::PlayGetSound() { Restart(&AudioManager::getSource); }
void AudioManager::PlayCatchSound() {
  Restart(&AudioManager::catchSource);
  Vibrate(0.8f, 200);  // a thief caught
}
void AudioManager::PlaySpinachSound() { Restart(&AudioManager::spinachSource); }
void AudioManager::PlayShoppingSound() { Restart(&AudioManager::shoppingSource); }
void AudioManager::PlayFitnessSound() { Restart(&AudioManager::fitnessSource); }
void AudioManager::PlayJetSound() { Restart(&AudioManager::jetSource); }
void AudioManager::PlayPatrolSound() { Restart(&AudioManager::patrolSource); }
void AudioManager::PlayerMusicSound() { Restart(&AudioManager::musicSource); }
void AudioManager::PlayPushMoneySound() { PlayOverlapping(&AudioManager::pushMoney); }
void AudioManager::PlayPackedSound() { PlayOverlapping(&AudioManager::packed); }
