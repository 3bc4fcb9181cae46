/*
 * Plays cached clips as voices that are added together into one output buffer. Play fetches the
 * samples through Clip and then sets up a voice under the mutex; Mix holds the same mutex while it
 * advances the voices, drops finished one-shots and limits the sum. Callers pick the voice ids and
 * use them for later control calls, which do nothing once the voice is gone.
 */
#include "render/mixer.h"

#include <algorithm>
#include <cmath>

#include "render/synth.h"

namespace render {

float SoftLimit(float x) {
  const float a = std::fabs(x);
  if (a <= 0.75f) return x;
  // The slope at 0.75 is 1, so the curve joins the straight part without a kink; an input of 1
  // gives about 0.94. The cap below matters for loud input, where tanh rounds to 1.
  const float y = 0.75f + 0.25f * std::tanh((a - 0.75f) / 0.25f);
  return std::copysign(std::min(y, 0.9999f), x);
}

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) { voices_.reserve(kMaxVoices); }

// Touches clips_ without taking mutex_, so it must stay off the audio thread.
std::shared_ptr<const std::vector<float>> Mixer::Clip(const std::string& id) {
  auto it = clips_.find(id);
  if (it != clips_.end()) return it->second;
  auto clip = std::make_shared<const std::vector<float>>(SynthesizeClip(id, sampleRate_));
  clips_.emplace(id, clip);
  return clip;
}

// The caller must hold mutex_, and the pointer is good only until voices_ next changes.
Mixer::Voice* Mixer::Find(std::uint64_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void Mixer::Play(std::uint64_t voice, const std::string& clip, bool loop, float volume) {
  auto samples = Clip(clip);  // synthesized outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  // A known id restarts in its old slot: the pause is cleared, but a mute stays.
  if (Voice* v = Find(voice)) {
    v->clip = std::move(samples);
    v->position = 0;
    v->loop = loop;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    v->paused = false;
    return;
  }
  if (static_cast<int>(voices_.size()) >= kMaxVoices) {
    // Full: the oldest one-shot sound makes room (loops such as the music stay).
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    // With loops in every slot, the new sound is dropped.
    if (oldest == voices_.end()) return;
    voices_.erase(oldest);
  }
  Voice v;
  v.id = voice;
  v.clip = std::move(samples);
  v.loop = loop;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  voices_.push_back(std::move(v));
}

void Mixer::Stop(std::uint64_t voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::SetPaused(std::uint64_t voice, bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = Find(voice)) v->paused = paused;
}

void Mixer::SetMuted(std::uint64_t voice, bool muted) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = Find(voice)) v->muted = muted;
}

void Mixer::SetVolume(std::uint64_t voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetListenerPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  listenerPaused_ = paused;
}

int Mixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::Mix(float* out, int frames, int channels) {
  // Comes before the pause check, so a paused listener yields silence instead of stale samples.
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  if (listenerPaused_) return;
  for (Voice& v : voices_) {
    if (v.paused || !v.clip || v.clip->empty()) continue;
    const std::vector<float>& s = *v.clip;
    // Muting zeroes the gain rather than skipping the voice, so its position still advances.
    const float gain = v.muted ? 0.0f : v.volume * 0.8f;
    for (int f = 0; f < frames; ++f) {
      // Tested before each read, so a loop ending exactly with the buffer wraps on the next call.
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      const float x = s[v.position++] * gain;
      for (int c = 0; c < channels; ++c) out[f * channels + c] += x;
    }
  }
  // Finished one-shots leave; the cache still owns their samples, so nothing is freed here.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.clip && v.position >= v.clip->size(); });
  for (int i = 0; i < frames * channels; ++i) out[i] = SoftLimit(out[i]);
}

}  // namespace render
