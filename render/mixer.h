// The voice mixer behind the SDL audio backend: synthesized clips with loop, volume,
// pause and mute under a listener pause, summed through a soft limiter. Control calls
// come from the main thread and Mix() from the audio thread (a mutex guards voices).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace render {

class Mixer {
 public:
  explicit Mixer(int sampleRate);

  void Play(std::uint64_t voice, const std::string& clip, bool loop, float volume);
  void Stop(std::uint64_t voice);
  void SetPaused(std::uint64_t voice, bool paused);
  // A muted voice keeps running silently (music switched off resumes mid-track).
  void SetMuted(std::uint64_t voice, bool muted);
  void SetListenerPaused(bool paused);
  void SetVolume(std::uint64_t voice, float volume);

  // Fills `frames` frames of `channels` interleaved floats (the same sound on each).
  void Mix(float* out, int frames, int channels);

  int voiceCount() const;
  int sampleRate() const { return sampleRate_; }
  // The synthesized clip, made on first use and kept.
  std::shared_ptr<const std::vector<float>> Clip(const std::string& id);

  static constexpr int kMaxVoices = 32;

 private:
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const std::vector<float>> clip;
    std::size_t position = 0;
    float volume = 1;
    bool loop = false, paused = false, muted = false;
  };
  Voice* Find(std::uint64_t id);

  int sampleRate_;
  std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;  // main thread only
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;  // guarded by mutex_
  bool listenerPaused_ = false;
};

// The limiter: linear up to 0.75, then bending smoothly towards (never reaching) 1.
float SoftLimit(float x);

}  // namespace render
