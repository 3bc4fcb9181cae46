#include "core/audio_manager.h"

#include "core/data_manager.h"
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
  source->Play();
  scene->Destroy(obj, 1.0f);
}

}  // namespace

void AudioManager::Start() {
  UpdateMusicState();
  UpdateSoundState();
  PlayBGM();
}

void AudioManager::UpdateMusicState() {
  AudioManager* audio = Instance();
  if (audio && audio->BGMSource) audio->BGMSource->SetMute(!DataManager::isMusicEnable);
}

void AudioManager::UpdateSoundState() {
  AudioManager* audio = Instance();
  if (audio && audio->soundParent) audio->soundParent->SetActive(DataManager::isSoundEnable);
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
void AudioManager::PlayRewardSound() { Restart(&AudioManager::rewardSource); }
void AudioManager::PlayLostSound() { Restart(&AudioManager::rewardSource); }
void AudioManager::PlayGetMoneySound() { Restart(&AudioManager::getMoneySource); }
void AudioManager::PlayBoxOpenSound() { Restart(&AudioManager::boxOpenSource); }
void AudioManager::PlayBoxSelectSound() { Restart(&AudioManager::boxSelectSource); }
void AudioManager::PlayUnlockSound() { Restart(&AudioManager::unlockSource); }
void AudioManager::PlayUpgradeSound() { Restart(&AudioManager::upgradeSource); }
void AudioManager::PlayAlarmSound() { Restart(&AudioManager::alarmSource); }
void AudioManager::PlayPushSound() { Restart(&AudioManager::pushSource); }
void AudioManager::PlayGetSound() { Restart(&AudioManager::getSource); }
void AudioManager::PlayCatchSound() { Restart(&AudioManager::catchSource); }
void AudioManager::PlaySpinachSound() { Restart(&AudioManager::spinachSource); }
void AudioManager::PlayShoppingSound() { Restart(&AudioManager::shoppingSource); }
void AudioManager::PlayFitnessSound() { Restart(&AudioManager::fitnessSource); }
void AudioManager::PlayJetSound() { Restart(&AudioManager::jetSource); }
void AudioManager::PlayPatrolSound() { Restart(&AudioManager::patrolSource); }
void AudioManager::PlayerMusicSound() { Restart(&AudioManager::musicSource); }
void AudioManager::PlayPushMoneySound() { PlayOverlapping(&AudioManager::pushMoney); }
void AudioManager::PlayPackedSound() { PlayOverlapping(&AudioManager::packed); }
