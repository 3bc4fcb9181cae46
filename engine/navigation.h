// Walking: a grid graph over the map (cells blocked by solid colliders on chosen
// layers, rescanned on request), A* path requests answered on the main thread by
// a callback with an error flag, and a path-following mover with a maximum speed.
#pragma once

#include <cstdint>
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
    // A heap, smallest first, of (estimate, cell) as one number: the estimate's bits
    // (never negative, so they order as the value does) above the cell index.
    std::vector<std::uint64_t> open;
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
  };
  Turn turn_;
};

}  // namespace engine
