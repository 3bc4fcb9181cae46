// The desktop audio backend: an engine::AudioBackend that mixes synthesized clips
// (render/mixer.h) into an SDL audio device at 48 kHz. When no device can be opened
// (no sound card, CI) it stays silent and every call still works. Used by app/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "render/mixer.h"

namespace render {

class SdlAudioBackend : public engine::AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(std::uint64_t voice, const std::string& clip, bool loop, float volume) override;
  void Stop(std::uint64_t voice) override;
  void SetPaused(std::uint64_t voice, bool paused) override;
  void SetMuted(std::uint64_t voice, bool muted) override;
  void SetListenerPaused(bool paused) override;
  void SetVolume(std::uint64_t voice, float volume) override;

  bool isOpen() const { return device_ != 0; }
  Mixer& mixer() { return *mixer_; }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  std::unique_ptr<Mixer> mixer_;
  std::uint32_t device_ = 0;
  int channels_ = 2;
  bool ownsSubsystem_ = false;
};

}  // namespace render
