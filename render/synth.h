// Sound effects and music made in code: every clip id the game plays ("click",
// "reward", "getMoney", ... and the looping tune "bgm") is synthesized into mono
// float samples. Unknown ids give a soft blip. Used by the mixer (render/mixer.h).
#pragma once

#include <string_view>
#include <vector>

namespace render {

constexpr int kAudioSampleRate = 48000;

// Mono samples in [-1, 1]; "bgm" is a seamless loop.
std::vector<float> SynthesizeClip(std::string_view id, int sampleRate = kAudioSampleRate);

// The ids that have their own sound (everything else is the blip).
const std::vector<std::string_view>& KnownClipIds();

}  // namespace render
