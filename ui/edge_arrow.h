// Edge arrows: a heads-up arrow that stands inside the screen's edge and points the
// way to a world point that is off screen. Used by the guide and the thief's pointer.
#pragma once

#include "engine/math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// How far inside the screen's edges the arrow's centre stands (reference units):
// beside the side bars at the left and right, under the money counter at the top. A
// point nearer an edge than half that counts as off screen.
constexpr float kEdgeArrowInsetX = 210, kEdgeArrowInsetY = 150;

// Shows `arrow` (on an unmirrored screen canvas) on the line from the screen's centre
// towards `target`, pointing at it, while `target` is off screen; hides it otherwise
// or when `hasTarget` is false.
void PlaceEdgeArrow(engine::Scene& scene, engine::GameObject* arrow, bool hasTarget, engine::Vec3 target);
