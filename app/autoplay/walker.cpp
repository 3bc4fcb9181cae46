#include "app/autoplay/walker.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace autoplay {

namespace {

constexpr float kWaypointReach = 0.45f;
constexpr float kPlayerRadius = 0.4f;    // the player's collider
constexpr float kKeepOutMargin = 0.35f;  // a little more, for the turns
constexpr double kStuckSeconds = 2.5;

float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::uint64_t Mix(std::uint64_t h, float v) { return (h ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull; }

}  // namespace

void Walker::RebuildMap(const engine::GridGraph& graph, const std::vector<GroundRect>& keepOut) {
  std::uint64_t key = 1469598103934665603ull ^ static_cast<std::uint64_t>(graph.scanCount());
  for (const GroundRect& r : keepOut) key = Mix(Mix(Mix(key, r.centre.x), r.centre.z), r.halfX + r.halfZ);
  if (key == mapKey_ && map_.width == graph.width) return;
  mapKey_ = key;
  map_ = graph;
  const float pad = kPlayerRadius + kKeepOutMargin;
  for (const GroundRect& r : keepOut) {
    int x0, z0, x1, z1;
    map_.WorldToCell({r.centre.x - r.halfX - pad, 0, r.centre.z - r.halfZ - pad}, x0, z0);
    map_.WorldToCell({r.centre.x + r.halfX + pad, 0, r.centre.z + r.halfZ + pad}, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) map_.SetWalkable(x, z, false);
  }
}

bool Walker::Clear(engine::Vec3 a, engine::Vec3 b) const {
  const float d = Flat(a, b);
  const int steps = std::max(1, static_cast<int>(d / (map_.nodeSize * 0.5f)));
  for (int i = 0; i <= steps; ++i) {
    const engine::Vec3 p = engine::Vec3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
    int x, z;
    if (!map_.WorldToCell(p, x, z) || !map_.IsWalkable(x, z)) return false;
  }
  return true;
}

void Walker::GoTo(const engine::GridGraph& graph, const std::vector<GroundRect>& keepOut, engine::Vec3 from,
                  engine::Vec3 goal, float reach) {
  // The goal's own pad is where we are going: it stays open.
  std::vector<GroundRect> avoid;
  for (const GroundRect& r : keepOut)
    if (!r.Contains(goal, 0.05f)) avoid.push_back(r);
  RebuildMap(graph, avoid);
  engine::Path path = map_.FindPath(from, goal);
  if (path.error) path = graph.FindPath(from, goal);  // hemmed in: any way will do
  points_ = path.error ? std::vector<engine::Vec3>{from, goal} : path.vectorPath;
  points_.back() = goal;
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
  for (std::size_t k = points_.size() - 1; k > next_; --k)
    if (Clear(playerPos, points_[k])) {
      next_ = k;
      break;
    }
  const float d = Flat(playerPos, goal_);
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
