// A small test scene built from engine components only (ground, a field, a shop,
// trees, a running figure with a trail, a particle burst, a world label, and a
// screen canvas with a panel, the title "Farm to Shelf", a slider and a button).
// Used by the render tests and the benchmark until the real game scene exists.
#pragma once

#include "engine/scene.h"

namespace render {

struct DemoScene {
  engine::GameObject* camera = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* panel = nullptr;  // Image "panel" with a UIRect
  engine::GameObject* title = nullptr;  // Text "Farm to Shelf"
  engine::GameObject* button = nullptr;
  engine::GameObject* figure = nullptr;
};

DemoScene BuildDemoScene(engine::Scene& scene);

// Adds `shapes` boxes and cylinders in rows and `figures` running figures (benchmark).
void AddCrowd(engine::Scene& scene, int shapes, int figures);

}  // namespace render
