// The audio model: audio sources (clip, mute, loop, play from start, pause) whose
// sound stops while their object is inactive (so a parent switch silences its
// children), a global listener pause, and a backend that makes the sound. The null
// backend records what played, for tests and headless runs: the latest events and a
// count of starts per clip, so nothing it keeps grows with play time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(std::uint64_t voice, const std::string& clip, bool loop, float volume) = 0;
  virtual void Stop(std::uint64_t voice) = 0;
  virtual void SetPaused(std::uint64_t voice, bool paused) = 0;
  virtual void SetMuted(std::uint64_t voice, bool muted) = 0;
  virtual void SetListenerPaused(bool paused) = 0;
  // A new volume for a running voice (0..1); a backend without volumes ignores it.
  virtual void SetVolume(std::uint64_t /*voice*/, float /*volume*/) {}
};

class NullAudioBackend : public AudioBackend {
 public:
  struct Event {
    std::string what;  // "play", "stop", "pause", "resume", "mute", "unmute", "volume"
    std::uint64_t voice;
    std::string clip;
    float volume = 1;  // "play" and "volume": the voice's volume
  };
  void Play(std::uint64_t voice, const std::string& clip, bool loop, float volume) override;
  void Stop(std::uint64_t voice) override;
  void SetPaused(std::uint64_t voice, bool paused) override;
  void SetMuted(std::uint64_t voice, bool muted) override;
  void SetListenerPaused(bool paused) override { listenerPaused = paused; }
  void SetVolume(std::uint64_t voice, float volume) override;

  static constexpr std::size_t kMaxEvents = 1024;  // older events are dropped
  std::deque<Event> events;                        // the latest kMaxEvents, oldest first
  bool listenerPaused = false;
  // How many times a clip was started since the last ClearEvents (kept apart from the
  // event record, so old starts still count once their events are dropped).
  int PlayCount(const std::string& clip) const;
  void ClearEvents() {
    events.clear();
    playCounts_.clear();
  }

 private:
  void Record(Event e);
  std::map<std::string, int> playCounts_;  // one entry per clip name: a fixed, small set
};

class AudioSystem {
 public:
  AudioSystem();
  // The backend is shared so a front end can keep one device across scenes.
  void SetBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The null backend when no other was set, else null.
  NullAudioBackend* nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }
  void SetListenerPaused(bool paused);
  bool listenerPaused() const { return listenerPaused_; }
  std::uint64_t NewVoice() { return nextVoice_++; }

 private:
  std::shared_ptr<AudioBackend> backend_;
  bool listenerPaused_ = false;
  std::uint64_t nextVoice_ = 1;
};

class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1.0f;

  void Play();  // from the start; does nothing while the source is inactive
  void Stop();
  void Pause();
  void UnPause();
  void SetMute(bool value);
  // Changes the volume, of the sound playing now too.
  void SetVolume(float value);
  bool mute() const { return mute_; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* system() const;
  std::uint64_t voice_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool mute_ = false;
};

}  // namespace engine
