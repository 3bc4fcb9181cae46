// Walker: how the autoplay player gets somewhere. It routes on its own copy of the
// scene's walking graph (read, never changed) with the pads it must not step on
// marked as blocked, and steers along the route with the joystick.
#pragma once

#include <cstdint>
#include <vector>

#include "app/autoplay/finger.h"
#include "app/autoplay/scene_view.h"
#include "engine/navigation.h"

namespace autoplay {

class Walker {
 public:
  explicit Walker(Finger& finger) : finger_(finger) {}

  // Plans a walk from `from` to `goal`, keeping out of `keepOut` (the goal's own
  // rectangle excepted); done once within `reach` of the goal.
  void GoTo(const engine::GridGraph& graph, const std::vector<GroundRect>& keepOut, engine::Vec3 from,
            engine::Vec3 goal, float reach);
  // Steers one frame toward the goal; true once there (the stick is let go then).
  bool Step(engine::Vec3 playerPos, double now);
  void Stop();
  bool walking() const { return walking_; }
  engine::Vec3 goal() const { return goal_; }
  // The walk made no headway for a while (blocked, or circling the goal).
  bool stuck() const { return stuck_; }
  const std::vector<engine::Vec3>& route() const { return points_; }

 private:
  void RebuildMap(const engine::GridGraph& graph, const std::vector<GroundRect>& keepOut);
  bool Clear(engine::Vec3 a, engine::Vec3 b) const;
  // Where a walk from `from` can start on the kept-out map.
  engine::Vec3 EscapePoint(const engine::GridGraph& graph,
                           engine::Vec3 from) const;  // a straight walk stays on free cells
  Finger& finger_;
  engine::GridGraph map_;
  std::uint64_t mapKey_ = 0;
  std::vector<engine::Vec3> points_;
  std::size_t next_ = 0;
  engine::Vec3 goal_;
  float reach_ = 0.3f;
  bool walking_ = false;
  bool stuck_ = false;
  float bestDistance_ = 1e9f;
  double bestTime_ = 0;
};

}  // namespace autoplay
