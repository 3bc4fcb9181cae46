// A small test scene from engine components only (ground, field, shop, a running
// figure, particles, a world label, a screen panel with "Farm to Shelf" and a button).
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
