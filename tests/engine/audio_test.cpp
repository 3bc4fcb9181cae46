// The audio model against the null backend: inactive sources stay silent, a parent
// switch stops its children, mute and the listener pause reach the backend.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene.h"

using engine::AudioSource;
using engine::GameObject;
using engine::NullAudioBackend;
using engine::Scene;

namespace {

struct AudioFixture : testing::Test {
  Scene scene;
  NullAudioBackend* backend = scene.audio.nullBackend();
  GameObject* parent = scene.CreateObject("sounds");

  AudioSource* Source(const std::string& clip) {
    auto* s = scene.CreateObject(clip, &parent->transform)->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  std::vector<std::string> What() const {
    std::vector<std::string> out;
    for (const auto& e : backend->events) out.push_back(e.what);
    return out;
  }
};

TEST_F(AudioFixture, AnInactiveSourceDoesNotPlay) {
  ASSERT_NE(backend, nullptr);
  AudioSource* coin = Source("coin");
  coin->gameObject()->SetActive(false);
  coin->Play();
  AudioSource* bgm = Source("bgm");
  bgm->SetEnabled(false);
  bgm->Play();
  EXPECT_TRUE(backend->events.empty());
  EXPECT_FALSE(coin->isPlaying());
  EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(AudioFixture, DeactivatingTheParentStopsItsSources) {
  AudioSource* bgm = Source("bgm");
  bgm->loop = true;
  bgm->Play();
  ASSERT_TRUE(bgm->isPlaying());
  const std::uint64_t voice = backend->events.back().voice;
  parent->SetActive(false);
  EXPECT_FALSE(bgm->isPlaying());
  ASSERT_EQ(What(), (std::vector<std::string>{"play", "stop"}));
  EXPECT_EQ(backend->events.back().voice, voice);
  parent->SetActive(true);
  EXPECT_FALSE(bgm->isPlaying());  // it does not start again by itself
}

TEST_F(AudioFixture, MuteAndPauseArePassedToTheBackend) {
  AudioSource* bgm = Source("bgm");
  bgm->SetMute(true);  // not playing: remembered only
  EXPECT_TRUE(backend->events.empty());
  bgm->Play();
  bgm->SetMute(true);  // unchanged: nothing sent
  bgm->SetMute(false);
  bgm->Pause();
  EXPECT_TRUE(bgm->isPaused());
  bgm->UnPause();
  EXPECT_EQ(What(), (std::vector<std::string>{"play", "mute", "unmute", "pause", "resume"}));
  scene.audio.SetListenerPaused(true);
  EXPECT_TRUE(backend->listenerPaused);
}

TEST_F(AudioFixture, PlayCountCountsStartsOfAClip) {
  AudioSource* coin = Source("coin");
  AudioSource* bgm = Source("bgm");
  coin->Play();
  coin->Play();  // from the start again: the old voice stops
  coin->Play();
  bgm->Play();
  EXPECT_EQ(backend->PlayCount("coin"), 3);
  EXPECT_EQ(backend->PlayCount("bgm"), 1);
  EXPECT_EQ(backend->PlayCount("other"), 0);
  const std::vector<std::string> what = What();
  EXPECT_EQ(std::count(what.begin(), what.end(), "stop"), 2);
}

// A long headless run plays the same few clips again and again: what the null backend
// keeps stays bounded while its counts stay exact.
TEST_F(AudioFixture, TheRecordStaysBoundedAndCountsStayExact) {
  AudioSource* coin = Source("coin");
  AudioSource* bgm = Source("bgm");
  constexpr int kStarts = 20000;
  for (int i = 0; i < kStarts; ++i) coin->Play();  // each start also stops the previous voice
  bgm->Play();
  EXPECT_LE(backend->events.size(), NullAudioBackend::kMaxEvents);
  EXPECT_EQ(backend->PlayCount("coin"), kStarts);
  EXPECT_EQ(backend->PlayCount("bgm"), 1);
  ASSERT_FALSE(backend->events.empty());
  EXPECT_EQ(backend->events.back().clip, "bgm");  // the newest event is kept
  backend->ClearEvents();
  EXPECT_EQ(backend->PlayCount("coin"), 0);
}

}  // namespace
