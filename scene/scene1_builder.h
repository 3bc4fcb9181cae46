// Builds a shop's game scene from assets/scenes/<scene id>.json: the same builder for
// every shop, whose save keys carry that scene id.
#pragma once

#include <string>

#include "engine/scene.h"

// False (with `error` naming the file, the entry and what is wrong) when the scene
// data cannot be read; the scene is then left empty.
bool BuildShopScene(engine::Scene& scene, const std::string& sceneId, std::string* error);
// The first shop, "Scene1".
bool BuildScene1(engine::Scene& scene, std::string* error);
