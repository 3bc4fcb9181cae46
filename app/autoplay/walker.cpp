/*
 * Plans a way over the ground and follows it with the joystick. GoTo plans once on a copy of the
 * walk grid with the kept-out rectangles blocked, falling back to the plain grid and then to a
 * straight line. Step, called repeatedly with the current position, chooses the way point, steers
 * towards it and reports arrival. It never plans again: it only raises the stuck flag, which the
 * next GoTo clears.
 */
#include "app/autoplay/walker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace autoplay {

namespace {

constexpr float kWaypointReach = 0.45f;
constexpr float kPlayerRadius = 0.4f;    // the player's collider
constexpr float kKeepOutMargin = 0.15f;  // a little more, for cutting corners
constexpr double kStuckSeconds = 2.5;

float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Folds in the exact bits of the value, and the order of the calls matters.
std::uint64_t Mix(std::uint64_t h, float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

}  // namespace

void Walker::RebuildMap(const engine::GridGraph& graph, const std::vector<GroundRect>& keepOut) {
  std::uint64_t key = 1469598103934665603ull ^ static_cast<std::uint64_t>(graph.scanCount());
  for (const GroundRect& r : keepOut) key = Mix(Mix(Mix(key, r.centre.x), r.centre.z), r.halfX + r.halfZ + r.extra);
  // Copying and blocking the grid is skipped while the scan and the rectangles are the same as
  // last time.
  if (key == mapKey_ && map_.width == graph.width) return;
  mapKey_ = key;
  map_ = graph;
  for (const GroundRect& r : keepOut) {
    // For a half side of 1.0 and an extra of 0.45 this is 1.0, so cells are blocked up to 2.0 from
    // the centre.
    const float pad = kPlayerRadius + kKeepOutMargin + r.extra;
    int x0, z0, x1, z1;
    map_.WorldToCell({r.centre.x - r.halfX - pad, 0, r.centre.z - r.halfZ - pad}, x0, z0);
    map_.WorldToCell({r.centre.x + r.halfX + pad, 0, r.centre.z + r.halfZ + pad}, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) map_.SetWalkable(x, z, false);
  }
}

bool Walker::Clear(engine::Vec3 a, engine::Vec3 b) const {
  const float d = Flat(a, b);
  // Samples lie about half a cell apart: 3 units at a node size of 0.5 make 12 steps. At least one
  // step avoids dividing by zero when both points coincide.
  const int steps = std::max(1, static_cast<int>(d / (map_.nodeSize * 0.5f)));
  for (int i = 0; i <= steps; ++i) {
    const engine::Vec3 p = engine::Vec3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
    int x, z;
    if (!map_.WorldToCell(p, x, z) || !map_.IsWalkable(x, z)) return false;
  }
  return true;
}

engine::Vec3 Walker::EscapePoint(const engine::GridGraph& graph, engine::Vec3 from) const {
  int sx, sz;
  if (!map_.WorldToCell(from, sx, sz) || map_.IsWalkable(sx, sz)) return from;
  // Breadth first over the cells the real graph lets us walk.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(map_.width) * map_.depth, 0);
  std::vector<std::pair<int, int>> queue{{sx, sz}};
  seen[static_cast<std::size_t>(sz) * map_.width + sx] = 1;
  static const int kDx[4] = {1, -1, 0, 0}, kDz[4] = {0, 0, 1, -1};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const auto [x, z] = queue[head];
    // Cells leave the queue in order of distance, so the first free one is the fewest steps away.
    if (map_.IsWalkable(x, z)) {
      engine::Vec3 p = map_.CellCenter(x, z);
      p.y = from.y;
      return p;
    }
    for (int k = 0; k < 4; ++k) {
      const int nx = x + kDx[k], nz = z + kDz[k];
      if (nx < 0 || nz < 0 || nx >= map_.width || nz >= map_.depth) continue;
      std::uint8_t& s = seen[static_cast<std::size_t>(nz) * map_.width + nx];
      // Walls are judged by the real graph, since map_ also blocks the margin being escaped from.
      if (s || !graph.IsWalkable(nx, nz)) continue;
      s = 1;
      queue.push_back({nx, nz});
    }
  }
  return from;
}

void Walker::GoTo(const engine::GridGraph& graph, const std::vector<GroundRect>& keepOut, engine::Vec3 from,
                  engine::Vec3 goal, float reach) {
  // The goal's own pad is where we are going: it stays open.
  std::vector<GroundRect> avoid;
  for (const GroundRect& r : keepOut)
    if (!r.Contains(goal, 0.05f)) avoid.push_back(r);
  RebuildMap(graph, avoid);
  // Standing in a kept-out margin (just off a pad): first the nearest free cell that
  // is reached without going through a wall.
  const engine::Vec3 start = EscapePoint(graph, from);
  engine::Path path = map_.FindPath(start, goal);
  if (path.error) path = graph.FindPath(from, goal);  // hemmed in: any way will do
  points_ = path.error ? std::vector<engine::Vec3>{from, goal} : path.vectorPath;
  // The real position goes first, so that point 1 is the escape point and gets walked to.
  if (!path.error && Flat(start, from) > 1e-3f) points_.insert(points_.begin(), from);
  points_.back() = goal;
  // Point 0 is where the player stands.
  next_ = points_.size() > 1 ? 1 : 0;
  goal_ = goal;
  reach_ = reach;
  walking_ = true;
  stuck_ = false;
  bestDistance_ = 1e9f;
  bestTime_ = -1;
}

bool Walker::Step(engine::Vec3 playerPos, double now) {
  if (!walking_) return true;
  if (Flat(playerPos, goal_) < reach_) {
    Stop();
    return true;
  }
  // Skip ahead to the farthest way point in plain sight; arrive at the near ones.
  while (next_ + 1 < points_.size() && Flat(playerPos, points_[next_]) < kWaypointReach) ++next_;
  // Searched from the far end, so the first clear point is the farthest; next_ never moves back.
  for (std::size_t k = points_.size() - 1; k > next_; --k)
    if (Clear(playerPos, points_[k])) {
      next_ = k;
      break;
    }
  const float d = Flat(playerPos, goal_);
  // Only getting 0.3 nearer than the best so far restarts the clock: after 5.0 it takes less than
  // 4.7. Steering goes on even when stuck, so the caller has to react to the flag.
  if (bestTime_ < 0 || d < bestDistance_ - 0.3f) {
    bestDistance_ = d;
    bestTime_ = now;
  } else if (now - bestTime_ > kStuckSeconds) {
    stuck_ = true;
  }
  finger_.Steer(points_[next_] - playerPos);
  return false;
}

void Walker::Stop() {
  walking_ = false;
  finger_.Release();
}

}  // namespace autoplay
