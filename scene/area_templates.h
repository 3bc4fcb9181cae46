// Templates of every kind of area: the root with its Area component, the built
// model with its pads, piles and labels, and the purchase pad with its price label.
#pragma once

#include "engine/scene.h"
#include "scene/scene_description.h"

class Area;

// Builds the area described by `d` at its place; the returned Area is not yet wired
// to its suppliers or on-built calls.
Area* BuildAreaFromDescription(engine::Scene& scene, const AreaDescription& d);
