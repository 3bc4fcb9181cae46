/*
 * Opens an SDL audio device and feeds it from a mixer that runs at the device's rate. Control
 * calls go to the mixer from the caller, while SDL's audio thread pulls samples through the
 * callback. The constructor makes a mixer on each of its paths, so the control calls work without
 * a device too.
 */
#include "render/sdl_audio.h"

#include <SDL.h>

#include "render/synth.h"

namespace render {

SdlAudioBackend::SdlAudioBackend() {
  int rate = kAudioSampleRate;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      mixer_ = std::make_unique<Mixer>(rate);
      return;  // no audio at all: stay silent
    }
    // Remembered so that the destructor shuts the subsystem down only if this object started it.
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer must exist before the callback can run.
  mixer_ = std::make_unique<Mixer>(rate);
  // The sample format is not among the allowed changes, so the callback can rely on floats.
  device_ =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) return;
  if (have.freq != rate) {
    // Re-make the mixer for the device's rate while the device is still paused.
    mixer_ = std::make_unique<Mixer>(have.freq);
  }
  // Set before unpausing, since Callback divides by it.
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing ends the callback before mixer_ is destroyed.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  // In stereo, 8192 bytes hold 2048 floats, which make 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / backend->channels_;
  backend->mixer_->Mix(reinterpret_cast<float*>(stream), frames, backend->channels_);
}

void SdlAudioBackend::Play(std::uint64_t voice, const std::string& clip, bool loop, float volume) {
  mixer_->Play(voice, clip, loop, volume);
}
void SdlAudioBackend::Stop(std::uint64_t voice) { mixer_->Stop(voice); }
void SdlAudioBackend::SetPaused(std::uint64_t voice, bool paused) { mixer_->SetPaused(voice, paused); }
void SdlAudioBackend::SetMuted(std::uint64_t voice, bool muted) { mixer_->SetMuted(voice, muted); }
void SdlAudioBackend::SetListenerPaused(bool paused) { mixer_->SetListenerPaused(paused); }
void SdlAudioBackend::SetVolume(std::uint64_t voice, float volume) { mixer_->SetVolume(voice, volume); }

}  // namespace render
