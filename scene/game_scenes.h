// The game's two scenes: the loading scene and "Scene1", registered with the engine
// so the loader can switch to Scene1 by name.
#pragma once

constexpr const char* kLoadingSceneName = "Loading";
constexpr const char* kGameSceneName = "Scene1";

// Registers both scene builders (safe to call more than once).
void RegisterGameScenes();
