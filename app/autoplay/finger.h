// Finger: the autoplay player's only way into the game — the inputs a person has.
// It holds and drags the floating joystick on the touch area and taps buttons of
// the UI tree at their screen position, through the scene's pointer events.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Scene;
}

namespace autoplay {

class Finger {
 public:
  explicit Finger(engine::Scene& scene) : scene_(scene) {}

  // Holds the stick (pressing first when needed) and drags it so that the player
  // walks along the world direction `direction` (x, z).
  void Steer(engine::Vec3 direction);
  // Lifts the finger off the stick.
  void Release();
  bool holding() const { return holding_; }

  // Taps the centre of a button: press and release at its screen position. False
  // (and nothing sent) when the button is not on screen or something covers it.
  bool Tap(const engine::GameObject* button);
  // The button is shown, takes the pointer and nothing lies over its centre.
  bool CanTap(const engine::GameObject* button) const;

  // Where the finger goes down to steer and how far it drags, in screen units.
  static constexpr engine::Vec2 kStickCentre{540, 700};
  static constexpr float kStickDrag = 150;

 private:
  bool Centre(const engine::GameObject* button, engine::Vec2& at) const;
  engine::Scene& scene_;
  bool holding_ = false;
  engine::Vec2 lastDrag_;
};

}  // namespace autoplay
