// Walking: a grid graph over the map (cells blocked by solid colliders on chosen
// layers, rescanned on request), A* path requests answered on the main thread by
// a callback with an error flag, and a path-following mover with a maximum speed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace engine {

class PhysicsWorld;

struct Path {
  std::vector<Vec3> vectorPath;  // world points from start to goal
  bool error = false;
  std::string errorLog;
};

// The search's open list: (estimate, cell) entries as one number each, the estimate's
// bits (never negative, so they order as the value does) above the cell index, popped
// smallest first, so equal estimates leave in cell order. Entries are kept in buckets
// a quarter step of estimate wide; only the lowest bucket in use is a heap, the ones
// above are plain lists until it is their turn. An entry for the lowest bucket or one
// below it (rounding lets an estimate fall a hair under the last one popped) joins
// the heap, so a pop always takes the smallest entry of all, as one heap over every
// entry would.
class OpenList {
 public:
  void Clear();
  void Push(float estimate, int cell) {
    // +0 for a zero of either sign, so equal estimates have equal bits. (memcpy, not
    // std::bit_cast, which the web build's standard library lacks.)
    std::uint32_t bits = 0;
    if (estimate != 0) std::memcpy(&bits, &estimate, sizeof bits);
    const std::uint64_t entry = static_cast<std::uint64_t>(bits) << 32 | static_cast<std::uint32_t>(cell);
    // Estimates past the last bucket share it; it is a heap when its turn comes, like any.
    const int bucket = estimate < kLastBucket / 4 ? static_cast<int>(estimate * 4.0f) : kLastBucket;
    if (bucket <= current_) {
      heap_.push_back(entry);
      std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    } else if (bucket < static_cast<int>(buckets_.size())) {
      buckets_[static_cast<std::size_t>(bucket)].push_back(entry);
      if (bucket > highest_) highest_ = bucket;
    } else {
      PushToNewBucket(bucket, entry);
    }
  }
  // The smallest entry's cell, or -1 when the list is empty.
  int Pop() {
    if (heap_.empty() && !TakeNextBucket()) return -1;
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
    const int cell = static_cast<int>(static_cast<std::uint32_t>(heap_.back()));
    heap_.pop_back();
    return cell;
  }

 private:
  static constexpr int kLastBucket = 1 << 16;
  void PushToNewBucket(int bucket, std::uint64_t entry);
  // Makes the lowest bucket holding entries the heap; false when there is none.
  bool TakeNextBucket();
  std::vector<std::vector<std::uint64_t>> buckets_;
  std::vector<std::uint64_t> heap_;  // bucket current_ (and any below it), smallest first
  int current_ = -1;
  int highest_ = -1;  // the highest bucket that may hold entries
};

class GridGraph {
 public:
  Vec3 origin;  // world position of the corner cell's corner (x, z)
  int width = 0, depth = 0;
  float nodeSize = 0.5f;
  std::uint32_t obstacleLayerMask = 0;  // bit per layer
  float characterRadius = 0.25f;        // cells closer than this to a solid are blocked

  void Configure(const Vec3& originCorner, int widthCells, int depthCells, float cellSize);
  // Recomputes walkability from the solid colliders of the masked layers.
  void Scan(const PhysicsWorld& physics);
  bool IsWalkable(int x, int z) const;
  void SetWalkable(int x, int z, bool walkable);  // for tests and authored holes
  bool WorldToCell(const Vec3& p, int& x, int& z) const;
  Vec3 CellCenter(int x, int z) const;
  // A* from start to goal; the goal snaps to the nearest walkable cell.
  Path FindPath(const Vec3& start, const Vec3& goal) const;
  int scanCount() const { return scanCount_; }
  // Changes whenever walkability may have changed (a scan, an edit, a new size), so a
  // walker can tell that a route it was given was planned on an older grid.
  int version() const { return version_; }

 private:
  bool NearestWalkable(int& x, int& z) const;
  // The cells of the shortest way from cell index `from` to `to`, both ends included;
  // empty when `to` cannot be reached.
  std::vector<int> CellPath(int from, int to) const;
  // The grid changes only when scanned or edited, while the same few ways are asked
  // for again and again: found ways are kept by their end cells until then.
  const std::vector<int>& CachedCellPath(int from, int to) const;
  void ForgetPaths() { cellPaths_.clear(); }
  // Per cell, bit k set when step k of the eight leads to a walkable cell without
  // cutting the corner of a blocked one; worked out again after the grid changed.
  const std::vector<std::uint8_t>& Steps() const;
  mutable std::vector<std::uint8_t> steps_;
  mutable int stepsVersion_ = -1, stepsWidth_ = 0, stepsDepth_ = 0;
  std::vector<std::uint8_t> walkable_;
  int scanCount_ = 0;
  int version_ = 0;
  mutable std::unordered_map<std::uint64_t, std::vector<int>> cellPaths_;
  mutable int cachedWidth_ = 0, cachedDepth_ = 0;
  struct SearchScratch {
    std::vector<float> g;
    std::vector<int> cameFrom;
    std::vector<std::uint32_t> stamp, closed;  // the search a cell's g, link, close belong to
    std::uint32_t current = 0;
    OpenList open;
  };
  mutable SearchScratch scratch_;
};

class PathRequester;

class Navigation {
 public:
  GridGraph graph;
  void Scan(const PhysicsWorld& physics) { graph.Scan(physics); }
  void Request(PathRequester* requester, const Vec3& from, const Vec3& to, std::function<void(const Path&)> callback);
  // Answers the requests made before this call (called once per frame).
  void ProcessRequests();
  std::size_t pendingCount() const { return requests_.size(); }

 private:
  struct Request_ {
    std::weak_ptr<int> token;
    PathRequester* requester;
    Vec3 from, to;
    std::function<void(const Path&)> callback;
  };
  std::vector<Request_> requests_;
};

class PathMover;

// Asks the scene's graph for paths; a successful path is also handed to the
// PathMover on the same object, which then walks it.
class PathRequester : public Component {
 public:
  void StartPath(const Vec3& from, const Vec3& to, std::function<void(const Path&)> callback);
};

class PathMover : public Component {
 public:
  float maxSpeed = 3.0f;
  float rotationSpeed = 720.0f;  // degrees per second
  bool enableRotation = true;

  void SetPath(const Path& path);
  void ClearPath();
  bool hasPath() const { return !points_.empty(); }
  bool reachedEndOfPath() const { return reached_; }
  const std::vector<Vec3>& route() const { return points_; }  // the points being walked, start first
  Vec3 velocity() const { return velocity_; }
  void Update() override;

 private:
  std::vector<Vec3> points_;
  std::size_t next_ = 0;
  bool reached_ = false;
  Vec3 velocity_;
  // The last heading and the rotation it asked for; the last turn made towards it.
  struct Turn {
    Vec3 heading{0, 0, 0};
    Quat want;
    Quat from, result;
    float dt = 0, speed = 0;
    bool resultValid = false;
    // The rotation last set on a figure with no parent and the local rotation it gave.
    Quat set, gave;
    bool setValid = false;
  };
  Turn turn_;
};

}  // namespace engine
