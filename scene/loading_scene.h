// The loading scene: a canvas with the logo and the progress bar, the Config that
// chooses the language at launch, and the Loading component that switches to Scene1.
#pragma once

#include "engine/scene.h"

void BuildLoadingScene(engine::Scene& scene);
