/*
 * Turns calls on a source into commands to the scene's audio backend, each naming a voice number.
 * Play draws a fresh number, and later pause, mute, volume and stop commands use it until the next
 * Play. The source keeps its own flags, so a repeated pause or stop sends nothing, and a mute or
 * volume set while silent takes effect at the next Play.
 */
#include "engine/audio.h"

#include "engine/scene.h"

namespace engine {

void NullAudioBackend::Record(Event e) {
  if (events.size() >= kMaxEvents) events.pop_front();
  events.push_back(std::move(e));
}
void NullAudioBackend::Play(std::uint64_t voice, const std::string& clip, bool, float volume) {
  ++playCounts_[clip];
  Record({"play", voice, clip, volume});
}
void NullAudioBackend::SetVolume(std::uint64_t voice, float volume) { Record({"volume", voice, "", volume}); }
void NullAudioBackend::Stop(std::uint64_t voice) { Record({"stop", voice, ""}); }
void NullAudioBackend::SetPaused(std::uint64_t voice, bool paused) { Record({paused ? "pause" : "resume", voice, ""}); }
void NullAudioBackend::SetMuted(std::uint64_t voice, bool muted) { Record({muted ? "mute" : "unmute", voice, ""}); }
int NullAudioBackend::PlayCount(const std::string& clip) const {
  const auto it = playCounts_.find(clip);
  return it == playCounts_.end() ? 0 : it->second;
}

AudioSystem::AudioSystem() : backend_(std::make_shared<NullAudioBackend>()) {}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
  // A backend set during a listener pause must learn of it here, as the earlier call went to the
  // old one.
  backend_->SetListenerPaused(listenerPaused_);
}

void AudioSystem::SetListenerPaused(bool paused) {
  listenerPaused_ = paused;
  backend_->SetListenerPaused(paused);
}

AudioSystem* AudioSource::system() const { return scene() ? &scene()->audio : nullptr; }

void AudioSource::Play() {
  AudioSystem* sys = system();
  if (!sys || !isActiveAndEnabled()) return;  // an inactive source cannot play
  // Stops the old sound while its number is still known; the next line overwrites it.
  if (playing_) sys->backend().Stop(voice_);
  voice_ = sys->NewVoice();
  playing_ = true;
  paused_ = false;
  sys->backend().Play(voice_, clip, loop, volume);
  // Play passes no mute state, so a muted source tells each new voice separately.
  if (mute_) sys->backend().SetMuted(voice_, true);
}

void AudioSource::Stop() {
  if (!playing_) return;
  if (AudioSystem* sys = system()) sys->backend().Stop(voice_);
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  // playing_ stays true while paused, so Stop still ends the voice.
  paused_ = true;
  if (AudioSystem* sys = system()) sys->backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (AudioSystem* sys = system()) sys->backend().SetPaused(voice_, false);
}

void AudioSource::SetMute(bool value) {
  if (mute_ == value) return;
  mute_ = value;
  if (playing_)
    if (AudioSystem* sys = system()) sys->backend().SetMuted(voice_, value);
}

void AudioSource::SetVolume(float value) {
  if (volume == value) return;
  volume = value;
  if (playing_)
    if (AudioSystem* sys = system()) sys->backend().SetVolume(voice_, value);
}

void AudioSource::OnDisable() { Stop(); }
// Sends nothing if OnDisable has already stopped the voice, since playing_ is then false.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
