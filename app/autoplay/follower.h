// Follower: a newcomer who knows nothing of the map and only does what the screen
// says. Each frame it looks for the guide: the arrow at the screen's edge when the
// marked spot is off screen, else the marker standing on a pad; it drags the joystick
// from its figure towards it, and stands still once on the marked spot. On a panel it
// taps the button that glows, and closes a panel where nothing glows. When the figure
// stops moving while it walks (a wall, a field), it steps aside for a moment, as a
// person does.
#pragma once

#include <string>

#include "app/autoplay/finger.h"
#include "engine/math.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace autoplay {

class Follower {
 public:
  explicit Follower(engine::Scene& scene) : scene_(scene), finger_(scene) {}

  // Looks at the screen and sends this frame's touches. Call before every Frame().
  void BeforeFrame();

  // What it did last, for a test's failure message.
  const std::string& doing() const { return doing_; }

  // How close (world units, on the ground) the figure stands to a marker to count as on it.
  static constexpr float kOnMarker = 0.35f;

 private:
  // The marker the guide shows on the world, or null.
  engine::GameObject* ShownMarker() const;
  // The guide's arrow at the screen's edge, when it shows.
  engine::GameObject* EdgeArrow() const;
  // A glowing button to tap, or else a close button, on the panel shown.
  engine::GameObject* ButtonToTap() const;
  // Walks along the screen direction (x right, y up), stepping aside when stuck.
  void Walk(engine::Vec2 screenDirection);

  engine::Scene& scene_;
  Finger finger_;
  std::string doing_ = "nothing yet";
  double nextTap_ = 0;
  // Being stuck: where the figure was when last checked, and a sidestep under way.
  engine::Vec3 lastAt_;
  double lastCheck_ = -1;
  double asideUntil_ = 0;
  float asideTurn_ = 0;
  int sidesteps_ = 0;
  double lastAside_ = 0;  // when the last sidestep began
};

}  // namespace autoplay
