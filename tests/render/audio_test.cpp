// The synthesized clips and the mixer (no sound device needed), and the SDL backend
// staying usable whether or not a device opens.
#if defined(FTS_HAVE_RENDER)
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/mixer.h"
#include "render/sdl_audio.h"
#include "render/synth.h"

namespace {

// Takes the absolute value first, so a negative swing counts like a positive one; an empty list
// gives 0.
float Peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

float Rms(const std::vector<float>& s) {
  // Squares are summed in double because a clip can run to many thousands of samples, where a
  // float total would lose the small ones. The empty case returns 0 instead of dividing by zero.
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(Synth, EveryClipSoundsWithoutClipping) {
  for (std::string_view id : render::KnownClipIds()) {
    const std::vector<float> s = render::SynthesizeClip(id);
    ASSERT_FALSE(s.empty()) << id;
    EXPECT_GT(Peak(s), 0.2f) << id;
    EXPECT_LT(Peak(s), 0.95f) << id;
    // The RMS floor catches what the peak check would let through: a clip that is silent but for a
    // single spike.
    EXPECT_GT(Rms(s), 0.01f) << id;
    for (float v : s) ASSERT_TRUE(std::isfinite(v)) << id;
    // One-shots are short; they start and end quietly (no click).
    if (id != "bgm") {
      EXPECT_LT(s.size(), static_cast<std::size_t>(render::kAudioSampleRate * 1.5)) << id;
      EXPECT_LT(std::fabs(s.back()), 0.05f) << id;
    }
  }
}

TEST(Synth, ClipsAreDistinct) {
  const auto& ids = render::KnownClipIds();
  std::vector<std::vector<float>> clips;
  for (std::string_view id : ids) clips.push_back(render::SynthesizeClip(id));
  // j starts past i, so each pair is compared once and no clip is compared with itself.
  for (std::size_t i = 0; i < clips.size(); ++i)
    for (std::size_t j = i + 1; j < clips.size(); ++j) EXPECT_NE(clips[i], clips[j]) << ids[i] << " " << ids[j];
}

TEST(Synth, MusicIsALongLoopAndUnknownIdsBlipSoftly) {
  const auto bgm = render::SynthesizeClip("bgm");
  EXPECT_GT(bgm.size(), static_cast<std::size_t>(render::kAudioSampleRate * 10));
  // The loop point joins smoothly.
  EXPECT_LT(std::fabs(bgm.front() - bgm.back()), 0.1f);
  // An id with no clip of its own still has to give audible samples, but quieter than the ordinary
  // click.
  const auto blip = render::SynthesizeClip("noSuchClip");
  EXPECT_GT(Peak(blip), 0.05f);
  EXPECT_LT(Peak(blip), Peak(render::SynthesizeClip("click")));
}

class MixerTest : public ::testing::Test {
 protected:
  render::Mixer mixer{render::kAudioSampleRate};
  // 512 frames of two channels, matching the arguments given to Mix; changing one means changing
  // the other.
  std::vector<float> out = std::vector<float>(2 * 512);
  // Each call moves the playing voices on by 512 frames, so repeated calls hear successive
  // stretches of a clip, not the same one.
  float MixPeak() {
    mixer.Mix(out.data(), 512, 2);
    return Peak(out);
  }
};

TEST_F(MixerTest, PlayPauseMuteStop) {
  mixer.Play(1, "alarm", false, 1.0f);
  EXPECT_GT(MixPeak(), 0.05f);
  mixer.SetPaused(1, true);
  EXPECT_EQ(MixPeak(), 0.0f);
  mixer.SetPaused(1, false);
  mixer.SetMuted(1, true);
  EXPECT_EQ(MixPeak(), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 1);  // muted voices keep running
  mixer.SetMuted(1, false);
  EXPECT_GT(MixPeak(), 0.05f);
  mixer.Stop(1);
  EXPECT_EQ(mixer.voiceCount(), 0);
  EXPECT_EQ(MixPeak(), 0.0f);
}

TEST_F(MixerTest, ListenerPauseSilencesAndHoldsEveryVoice) {
  mixer.Play(1, "bgm", true, 1.0f);
  mixer.Play(2, "reward", false, 1.0f);
  mixer.SetListenerPaused(true);
  // 200 blocks are 102400 frames, about 2 s, longer than the 1.5 s that a one-shot may last, so a
  // voice still advancing would have ended.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(MixPeak(), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 2);  // the one-shot did not run out while paused
  mixer.SetListenerPaused(false);
  EXPECT_GT(MixPeak(), 0.0f);
}

TEST_F(MixerTest, OneShotsEndAndLoopsWrap) {
  mixer.Play(1, "click", false, 1.0f);
  mixer.Play(2, "pushMoney", true, 1.0f);
  for (int i = 0; i < 20; ++i) mixer.Mix(out.data(), 512, 2);  // ~0.2 s: longer than both clips
  EXPECT_EQ(mixer.voiceCount(), 1);
  // Three successive blocks are added up so that one quiet stretch of the loop does not fail the
  // check.
  EXPECT_GT(MixPeak() + MixPeak() + MixPeak(), 0.0f);
}

TEST_F(MixerTest, ManyVoicesNeverClip) {
  // Every id is different, so no call reuses a voice; the plays beyond kMaxVoices must not raise
  // the count.
  for (std::uint64_t v = 1; v <= 40; ++v) mixer.Play(v, v % 2 ? "alarm" : "jet", false, 1.0f);
  EXPECT_EQ(mixer.voiceCount(), render::Mixer::kMaxVoices);
  for (int i = 0; i < 20; ++i) {
    mixer.Mix(out.data(), 512, 2);
    for (float v : out) ASSERT_LT(std::fabs(v), 1.0f);
  }
  // Looks at the last block only, so the voices must still be loud after 20 blocks.
  EXPECT_GT(Peak(out), 0.7f);  // loud, but limited
}

TEST(SoftLimit, LinearThenBendingBelowOne) {
  // Exact equality holds because samples up to at least 0.75 in size pass through unchanged.
  EXPECT_EQ(render::SoftLimit(0.5f), 0.5f);
  EXPECT_EQ(render::SoftLimit(-0.75f), -0.75f);
  EXPECT_GT(render::SoftLimit(0.9f), 0.8f);
  EXPECT_LT(render::SoftLimit(50.0f), 1.0f);
  EXPECT_GT(render::SoftLimit(-50.0f), -1.0f);
  EXPECT_LT(render::SoftLimit(0.9f), render::SoftLimit(1.5f));
}

TEST(SdlAudioBackend, WorksWithOrWithoutADevice) {
  for (const char* driver : {"dummy", "no-such-driver"}) {
    // Override priority lets the hint win over an SDL_AUDIODRIVER environment variable. It is set
    // before the backend is built, since the driver is chosen when audio starts.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    render::SdlAudioBackend backend;
    if (std::string(driver) == "dummy") {
      EXPECT_TRUE(backend.isOpen());
    } else {
      EXPECT_FALSE(backend.isOpen());
    }
    backend.Play(1, "bgm", true, 0.5f);
    backend.SetMuted(1, true);
    backend.SetPaused(1, true);
    // Paused before the click is played, so that an open device pulling audio meanwhile cannot
    // finish the click and lower the voice count.
    backend.SetListenerPaused(true);
    backend.Play(2, "click", false, 1.0f);
    EXPECT_EQ(backend.mixer().voiceCount(), 2) << driver;
    backend.Stop(1);
    EXPECT_EQ(backend.mixer().voiceCount(), 1) << driver;
  }
  // The hint is global to the process, so it is put back for the tests that run afterwards.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
#endif
