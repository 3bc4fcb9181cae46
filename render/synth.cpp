/*
 * Builds clips from two generators, a gliding tone and filtered noise, that add their samples into
 * one buffer through a writer. An effect lets the buffer grow as its sounds are placed; the
 * looping tune gets a fixed length first and wraps whatever runs past the end. Levels inside a
 * recipe matter only relative to each other, because the finished buffer is scaled to a set peak.
 * The noise seed starts the same for each clip, so the same id and rate give the same samples.
 */
#include "render/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

namespace {

constexpr float kTwoPi = 6.28318530718f;

enum class Wave { Sine, Triangle, Soft };  // Soft: a rounded square, brighter than sine

float Osc(Wave w, float phase) {
  switch (w) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle: {
      // t is the position within the cycle, 0 to 1: the wave is 1 at t = 0, 0 at 0.25 and -1 at
      // 0.5.
      const float t = phase / kTwoPi - std::floor(phase / kTwoPi);
      return 4.0f * std::fabs(t - 0.5f) - 1.0f;
    }
    case Wave::Soft:
      return std::tanh(2.5f * std::sin(phase)) * 0.8f;
  }
  return 0;
}

// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and 3 about 523 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// Writes sounds into a buffer; times in seconds. With wrap set, sound running past the
// end continues at the start (for seamless loops).
struct Writer {
  std::vector<float>& out;
  int rate;
  bool wrap = false;
  std::uint32_t seed = 12345;

  void Ensure(std::size_t n) {
    // A wrapped buffer keeps its length, so it must be sized before the first sound; Put takes the
    // index modulo that size.
    if (!wrap && out.size() < n) out.resize(n, 0.0f);
  }
  void Put(std::size_t i, float v) {
    if (wrap) i %= out.size();
    out[i] += v;
  }

  // A tone gliding from f0 to f1 with a short attack and an exponential decay
  // (decay = how many e-folds over the length), faded out at the end to avoid clicks.
  void Tone(float start, float length, float f0, float f1, Wave wave, float volume, float decay = 3.0f,
            float attack = 0.005f, float vibrato = 0.0f) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const auto n = static_cast<std::size_t>(length * static_cast<float>(rate));
    Ensure(first + n);
    // Phase is summed sample by sample, so a changing frequency bends the wave without a break.
    float phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      const float k = t / length;
      // The glide moves by equal ratios, so both frequencies must be above zero: from 300 to 900
      // it passes about 520 halfway. Vibrato sways it 6 times a second.
      const float f = f0 * std::pow(f1 / f0, k) * (1.0f + vibrato * std::sin(kTwoPi * 6.0f * t));
      phase += kTwoPi * f / static_cast<float>(rate);
      // With the default decay of 3 the level falls to about 5% (e^-3) by the end, under the
      // closing 10 ms fade.
      float env = std::exp(-decay * k);
      env *= std::min(1.0f, t / attack);
      env *= std::min(1.0f, (length - t) / 0.01f);
      Put(first + i, volume * env * Osc(wave, phase));
    }
  }

  // Filtered noise: cutoff in Hz moving from c0 to c1 (one-pole low-pass).
  void Noise(float start, float length, float volume, float c0, float c1, float decay = 3.0f) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const auto n = static_cast<std::size_t>(length * static_cast<float>(rate));
    Ensure(first + n);
    float y = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      const float k = t / length;
      // Unsigned overflow wraps, which the generator relies on. The seed carries over between
      // calls, so two bursts in a clip differ.
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits divided by 2^23 give 0 to 2, shifted to -1 up to just below 1.
      const float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
      const float cutoff = c0 + (c1 - c0) * k;
      // Share of the gap to the input closed per sample: a 6000 Hz cutoff at 48000 Hz gives about
      // 0.54.
      const float a = 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
      y += a * (white - y);
      float env = std::exp(-decay * k) * std::min(1.0f, t / 0.004f) * std::min(1.0f, (length - t) / 0.01f);
      Put(first + i, volume * env * y);
    }
  }
};

void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // A silent or empty buffer stays as it is, which avoids dividing by almost zero.
  if (m < 1e-6f) return;
  const float k = peak / m;
  for (float& v : s) v *= k;
}

// The background tune: 8 bars in C major at 96 beats a minute over C - Am - F - G,
// with a soft bass, a quiet pad and a plucked pentatonic melody.
void Music(Writer& w) {
  const float beat = 60.0f / 96.0f;
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};  // C, Am, F, G
  const int roots[4] = {-21, -24, -28, -26};
  for (int bar = 0; bar < 8; ++bar) {
    // Each chord holds for two bars: bars 0 and 1 use C, bars 6 and 7 use G.
    const int c = bar / 2;
    const float t0 = static_cast<float>(bar) * 4 * beat;
    for (int b = 0; b < 4; b += 2)
      w.Tone(t0 + static_cast<float>(b) * beat, beat * 1.9f, Note(roots[c]), Note(roots[c]), Wave::Sine, 0.35f, 2.0f,
             0.02f);
    if (bar % 2 == 0)
      for (int k = 0; k < 3; ++k)
        w.Tone(t0, beat * 8, Note(chords[c][k]), Note(chords[c][k]), Wave::Triangle, 0.05f, 1.2f, 0.3f, 0.002f);
  }
  // Melody notes as (beat, semitones from A4, length in beats); pentatonic C D E G A.
  struct N {
    float at;
    int note;
    float len;
  };
  static const N kMelody[] = {
      {0, 3, 1},  {1, 7, 1},      {2, 10, 1.5f},     {3.5f, 7, 0.5f}, {4, 5, 1},  {5, 3, 1},  {6, 0, 2},
      {8, 0, 1},  {9, 3, 1},      {10, 5, 1},        {11, 7, 1},      {12, 3, 2}, {14, 0, 2}, {16, 5, 1},
      {17, 7, 1}, {18, 12, 1.5f}, {19.5f, 10, 0.5f}, {20, 7, 1},      {21, 5, 1}, {22, 3, 2}, {24, 2, 1},
      {25, 3, 1}, {26, 5, 1},     {27, 7, 1},        {28, 5, 1},      {29, 2, 1}, {30, 3, 2},
  };
  // Notes ring 1.4 times their length and overlap the next. The last starts at beat 30 and ends at
  // 32.8, so its final 0.8 beat is added at the start of the loop.
  for (const N& n : kMelody)
    w.Tone(n.at * beat, n.len * beat * 1.4f, Note(n.note), Note(n.note), Wave::Triangle, 0.3f, 3.5f, 0.01f);
  // A soft shaker on the off-beats.
  for (int b = 0; b < 32; ++b) w.Noise((static_cast<float>(b) + 0.5f) * beat, 0.06f, 0.05f, 6000, 4000, 4);
}

// Each branch layers sounds at offsets from 0, and the latest end sets the clip's length: getMoney
// ends at 0.07 + 0.28 = 0.35 s.
void Effect(std::string_view id, Writer& w) {
  const Wave S = Wave::Sine, T = Wave::Triangle, Q = Wave::Soft;
  if (id == "click") {
    w.Tone(0, 0.05f, 1500, 1100, S, 0.8f, 5);
    w.Noise(0, 0.01f, 0.2f, 8000, 4000);
  } else if (id == "warning") {
    w.Tone(0, 0.13f, Note(-1), Note(-2), Q, 0.6f, 1.5f);
    w.Tone(0.15f, 0.2f, Note(-6), Note(-7), Q, 0.6f, 2);
  } else if (id == "reward") {
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i)
      w.Tone(0.08f * static_cast<float>(i), 0.35f, Note(notes[i]), Note(notes[i]), T, 0.5f, 3);
    w.Tone(0.32f, 0.5f, Note(22), Note(22), S, 0.15f, 4);
  } else if (id == "getMoney") {
    w.Tone(0, 0.07f, Note(14), Note(14), Q, 0.4f, 1);
    w.Tone(0.07f, 0.28f, Note(19), Note(19), Q, 0.4f, 4);
  } else if (id == "boxOpen") {
    w.Noise(0, 0.35f, 0.5f, 600, 5000, 2);
    w.Tone(0.25f, 0.5f, Note(15), Note(15), S, 0.4f, 3);
    w.Tone(0.3f, 0.5f, Note(22), Note(22), S, 0.25f, 3);
  } else if (id == "boxSelect") {
    w.Tone(0, 0.12f, Note(7), Note(10), T, 0.6f, 3);
  } else if (id == "unlock") {
    const int notes[] = {3, 10, 15};
    for (int i = 0; i < 3; ++i) w.Tone(0.06f * static_cast<float>(i), 0.6f, Note(notes[i]), Note(notes[i]), T, 0.4f, 3);
    w.Noise(0, 0.15f, 0.15f, 3000, 9000);
  } else if (id == "upgrade") {
    w.Tone(0, 0.35f, 300, 900, T, 0.5f, 1);
    w.Tone(0.3f, 0.3f, Note(15), Note(15), S, 0.4f, 3);
    w.Tone(0.38f, 0.35f, Note(22), Note(22), S, 0.3f, 3);
  } else if (id == "alarm") {
    // Even steps sound 880 Hz and odd ones 660; 0.19 s of each 0.2 s step leaves a tiny gap.
    for (int i = 0; i < 4; ++i)
      w.Tone(0.2f * static_cast<float>(i), 0.19f, i % 2 ? 660.0f : 880.0f, i % 2 ? 660.0f : 880.0f, Q, 0.45f, 0.5f);
  } else if (id == "push") {
    w.Tone(0, 0.08f, 260, 140, S, 0.8f, 2);
  } else if (id == "get") {
    w.Tone(0, 0.07f, 420, 640, S, 0.7f, 2);
  } else if (id == "catch") {
    w.Noise(0, 0.2f, 0.5f, 1500, 6000, 2);
    w.Tone(0.15f, 0.2f, 120, 70, S, 0.8f, 3);
  } else if (id == "spinach") {
    w.Tone(0, 0.45f, 180, 720, T, 0.5f, 1.5f, 0.005f, 0.05f);
  } else if (id == "shopping") {
    w.Noise(0, 0.05f, 0.5f, 4000, 2000, 4);
    w.Tone(0.05f, 0.5f, 1320, 1320, S, 0.4f, 3);
    w.Tone(0.05f, 0.5f, 2640, 2640, S, 0.2f, 4);
  } else if (id == "fitness") {
    for (int i = 0; i < 3; ++i) w.Tone(0.18f * static_cast<float>(i), 0.15f, 110, 70, S, 0.9f, 3);
  } else if (id == "jet") {
    w.Noise(0, 0.8f, 0.6f, 300, 6000, 1);
    w.Tone(0, 0.8f, 200, 500, Q, 0.1f, 1);
  } else if (id == "patrol") {
    for (int i = 0; i < 2; ++i) {
      w.Tone(0.5f * static_cast<float>(i), 0.25f, 600, 900, Q, 0.35f, 0.3f);
      w.Tone(0.5f * static_cast<float>(i) + 0.25f, 0.25f, 900, 600, Q, 0.35f, 0.3f);
    }
  } else if (id == "music") {
    const int notes[] = {3, 7, 10, 12, 15};
    for (int i = 0; i < 5; ++i) w.Tone(0.11f * static_cast<float>(i), 0.3f, Note(notes[i]), Note(notes[i]), T, 0.5f, 3);
  } else if (id == "pushMoney") {
    w.Tone(0, 0.04f, 1800, 1700, Q, 0.4f, 4);
  } else if (id == "packed") {
    w.Noise(0, 0.09f, 0.7f, 900, 300, 3);
    w.Tone(0, 0.1f, 150, 100, S, 0.5f, 3);
  } else {
    w.Tone(0, 0.06f, 880, 880, S, 0.5f, 4);  // the soft blip for unknown ids
  }
}

}  // namespace

const std::vector<std::string_view>& KnownClipIds() {
  // An id with a branch in Effect belongs here too, or SynthesizeClip scales it to the blip's
  // quieter peak.
  static const std::vector<std::string_view> kIds = {
      "click",   "warning", "reward", "getMoney", "boxOpen",   "boxSelect", "unlock",
      "upgrade", "alarm",   "push",   "get",      "catch",     "spinach",   "shopping",
      "fitness", "jet",     "patrol", "music",    "pushMoney", "packed",    "bgm"};
  return kIds;
}

std::vector<float> SynthesizeClip(std::string_view id, int sampleRate) {
  std::vector<float> samples;
  Writer w{samples, sampleRate};
  if (id == "bgm") {
    // The length is exactly the tune's 32 beats, 960000 samples at 48 kHz, so the repeat falls on
    // the beat.
    samples.assign(static_cast<std::size_t>(32 * 60.0 / 96.0 * sampleRate), 0.0f);
    w.wrap = true;
    Music(w);
    Normalize(samples, 0.35f);
    return samples;
  }
  Effect(id, w);
  const bool known = std::find(KnownClipIds().begin(), KnownClipIds().end(), id) != KnownClipIds().end();
  // Known effects peak at twice the tune's level; the blip stays at 0.25.
  Normalize(samples, known ? 0.7f : 0.25f);
  return samples;
}

}  // namespace render
