// The game's scenes: the loading scene and one game scene per shop ("Scene1", the
// first shop, and "Scene2", the dairy), registered with the engine so the loader
// can switch to a shop by name. A shop's scene id is its scene's name.
#pragma once

#include <string>
#include <vector>

constexpr const char* kLoadingSceneName = "Loading";
constexpr const char* kGameSceneName = "Scene1";

// Every shop's scene id, in the order the player opens them.
const std::vector<std::string>& ShopSceneIds();

// True for the scene of a shop (not the loading scene).
bool IsShopScene(const std::string& name);

// Registers every scene builder (safe to call more than once).
void RegisterGameScenes();
