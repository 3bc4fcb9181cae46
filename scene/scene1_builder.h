// Builds the game scene "Scene1" from assets/scenes/Scene1.json.
#pragma once

#include <string>

#include "engine/scene.h"

// False (with `error` naming the file, the entry and what is wrong) when the scene
// data cannot be read; the scene is then left empty.
bool BuildScene1(engine::Scene& scene, std::string* error);
