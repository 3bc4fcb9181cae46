// Music and effects: settings applied at start, mute mid-track, pauses, the
// effect table and the overlapping effects on temporary sources.
#include <gtest/gtest.h>

#include <functional>

#include "support/game_scene.h"

namespace {

// Checks the audio manager through the events that a recording audio device receives: plays,
// stops, resumes, unmutes and the listener pause. The manager is reached through static calls,
// while the on/off settings are static flags in DataManager that it applies at start and again
// when UpdateMusicState or UpdateSoundState is called. Music is muted, not stopped, when switched
// off; effects are silenced by deactivating the parent object of their sources. A test that wants
// a setting off at start must therefore change the flag before it calls Started().
class AudioManagerTest : public ::testing::Test {
 protected:
  // The frame after creation lets the manager start, which is when the music begins.
  AudioManager* Started() {
    AudioManager* audio = game.Audio();
    game.Frame();
    return audio;
  }
  test::GameScene game;
};

TEST_F(AudioManagerTest, StartPlaysTheFirstMusicClip) {
  AudioManager* audio = Started();
  EXPECT_EQ(game.Played("bgm"), 1);
  EXPECT_TRUE(audio->BGMSource->isPlaying());
  EXPECT_FALSE(audio->BGMSource->mute());
  EXPECT_TRUE(audio->soundParent->activeSelf());
}

TEST_F(AudioManagerTest, MusicOffAtStartRunsMutedAndIsHeardMidTrackWhenSwitchedOn) {
  DataManager::isMusicEnable = false;
  AudioManager* audio = Started();
  EXPECT_TRUE(audio->BGMSource->isPlaying());
  EXPECT_TRUE(audio->BGMSource->mute());
  game.Step(3);
  DataManager::isMusicEnable = true;
  // Changing the flag has no effect on the source by itself; this call carries it over.
  AudioManager::UpdateMusicState();
  EXPECT_FALSE(audio->BGMSource->mute());
  EXPECT_EQ(game.AudioEvents("unmute"), 1);
  EXPECT_EQ(game.Played("bgm"), 1) << "unmuting resumes where the track is, it does not restart";
}

// isPauseBGM guards the resume: without a pause before it, ContinueBGM sends nothing, and of two
// calls after one pause the second is ignored. That is why three calls leave one resume event.
TEST_F(AudioManagerTest, ContinueBGMWithoutPauseDoesNothing) {
  AudioManager* audio = Started();
  AudioManager::ContinueBGM();
  EXPECT_EQ(game.AudioEvents("resume"), 0);
  AudioManager::PauseBGM();
  EXPECT_TRUE(audio->isPauseBGM);
  EXPECT_TRUE(audio->BGMSource->isPaused());
  AudioManager::ContinueBGM();
  AudioManager::ContinueBGM();
  EXPECT_FALSE(audio->isPauseBGM);
  EXPECT_TRUE(audio->BGMSource->isPlaying());
  EXPECT_EQ(game.AudioEvents("resume"), 1);
}

TEST_F(AudioManagerTest, PauseSoundPausesTheListener) {
  Started();
  AudioManager::PauseSound();
  EXPECT_TRUE(game->audio.listenerPaused());
  EXPECT_TRUE(game.audio().listenerPaused);
  AudioManager::ContinueSound();
  EXPECT_FALSE(game.audio().listenerPaused);
}

TEST_F(AudioManagerTest, EachEffectRestartsItsOwnSource) {
  Started();
  // Pairs each static call with the clip it should start. PlayLostSound shares the reward clip, so
  // the loop compares with the count taken just before the call instead of expecting 1.
  const std::pair<void (*)(), const char*> table[] = {
      {&AudioManager::PlayClickSound, "click"},
      {&AudioManager::PlayWarmingSound, "warning"},
      {&AudioManager::PlayRewardSound, "reward"},
      {&AudioManager::PlayLostSound, "reward"},
      {&AudioManager::PlayGetMoneySound, "getMoney"},
      {&AudioManager::PlayBoxOpenSound, "boxOpen"},
      {&AudioManager::PlayBoxSelectSound, "boxSelect"},
      {&AudioManager::PlayUnlockSound, "unlock"},
      {&AudioManager::PlayUpgradeSound, "upgrade"},
      {&AudioManager::PlayAlarmSound, "alarm"},
      {&AudioManager::PlayPushSound, "push"},
      {&AudioManager::PlayGetSound, "get"},
      {&AudioManager::PlayCatchSound, "catch"},
      {&AudioManager::PlaySpinachSound, "spinach"},
      {&AudioManager::PlayShoppingSound, "shopping"},
      {&AudioManager::PlayFitnessSound, "fitness"},
      {&AudioManager::PlayJetSound, "jet"},
      {&AudioManager::PlayPatrolSound, "patrol"},
      {&AudioManager::PlayerMusicSound, "music"},
  };
  for (const auto& [play, clip] : table) {
    const int before = game.Played(clip);
    play();
    EXPECT_EQ(game.Played(clip), before + 1) << clip;
  }
  // Playing again restarts: the running voice is stopped first.
  game.audio().ClearEvents();
  // Two calls give two stops because the table loop has already started click and no time has
  // passed since.
  AudioManager::PlayClickSound();
  AudioManager::PlayClickSound();
  EXPECT_EQ(game.AudioEvents("stop"), 2);
}

TEST_F(AudioManagerTest, SoundOffSilencesEveryEffect) {
  DataManager::isSoundEnable = false;
  AudioManager* audio = Started();
  EXPECT_FALSE(audio->soundParent->activeSelf());
  AudioManager::PlayClickSound();
  EXPECT_EQ(game.Played("click"), 0);
  DataManager::isSoundEnable = true;
  // The parent was deactivated at start, so the flag alone would leave the effects silent; this
  // call activates it again.
  AudioManager::UpdateSoundState();
  AudioManager::PlayClickSound();
  EXPECT_EQ(game.Played("click"), 1);
}

TEST_F(AudioManagerTest, OverlappingEffectsUseTemporarySourcesGoneAfterOneSecond) {
  Started();
  AudioManager::PlayPushMoneySound();
  // The gap makes the two pushMoney sources overlap with different ages. The later step of 1.05 s
  // takes even the younger ones past their one second.
  game.Step(0.1f);
  AudioManager::PlayPushMoneySound();
  AudioManager::PlayPackedSound();
  EXPECT_EQ(game.Played("pushMoney"), 2);
  EXPECT_EQ(game.Played("packed"), 1);
  EXPECT_EQ(game.CountObjects("pushMoney"), 2);
  EXPECT_EQ(game.AudioEvents("stop"), 0) << "the second step does not cut off the first";
  game.Step(1.05f);
  EXPECT_EQ(game.CountObjects("pushMoney"), 0);
  EXPECT_EQ(game.CountObjects("packed"), 0);
}

TEST_F(AudioManagerTest, SoundOffPadPaymentIsSilentAndLeavesNoSource) {
  DataManager::isSoundEnable = false;
  AudioManager* audio = Started();
  // Five payments 0.1 s apart, as when standing on a pad. After the further 1.0 s below, the last
  // call lies 1.1 s back, so a temporary source made by any of them would have expired.
  for (int i = 0; i < 5; ++i) {
    AudioManager::PlayPushMoneySound();
    game.Step(0.1f);
  }
  EXPECT_EQ(game.Played("pushMoney"), 0);
  game.Step(1.0f);
  // The table above names 18 different clips in its 19 rows, which matches the count here.
  EXPECT_EQ(audio->soundParent->transform.children().size(), 18u) << "only the fixed effect sources remain";
  EXPECT_EQ(game.CountObjects("pushMoney"), 0);
}

TEST_F(AudioManagerTest, MissingSourcesAreSkipped) {
  // Added by hand instead of through game.Audio(), so no source is assigned. The calls below must
  // neither crash nor send an event to the device, and Instance() must still return this manager.
  AudioManager* audio = game->CreateObject("AudioManager")->AddComponent<AudioManager>();
  game.Frame();
  AudioManager::PlayClickSound();
  AudioManager::PlayPushMoneySound();
  AudioManager::PauseBGM();
  AudioManager::ContinueBGM();
  AudioManager::UpdateSoundState();
  EXPECT_TRUE(game.audio().events.empty());
  EXPECT_EQ(AudioManager::Instance(), audio);
}

}  // namespace
