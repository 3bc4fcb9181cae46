/*
 * Finds walking paths over a flat grid of cells and moves objects along them. Scan blocks cells
 * from the physics colliders; FindPath moves both ends to walkable cells, takes an A* cell path
 * from the cache and reduces it to its turning points. Navigation queues requests until
 * ProcessRequests, which hands each found path to the requester's PathMover, whose Update then
 * walks it. Every change to walkable_ here also drops the remembered paths and raises version_,
 * which makes Steps rebuild its masks.
 */
#include "engine/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/physics.h"
#include "engine/scene.h"

namespace engine {

void GridGraph::Configure(const Vec3& originCorner, int widthCells, int depthCells, float cellSize) {
  origin = originCorner;
  width = std::max(1, widthCells);
  depth = std::max(1, depthCells);
  nodeSize = cellSize;
  walkable_.assign(static_cast<std::size_t>(width) * depth, 1);
  ForgetPaths();
  ++version_;
}

// Starts from an all-open grid, so cells set through SetWalkable are lost here. Triggers, inactive
// colliders and layers outside obstacleLayerMask block nothing.
void GridGraph::Scan(const PhysicsWorld& physics) {
  walkable_.assign(static_cast<std::size_t>(width) * depth, 1);
  for (Collider* c : physics.colliders()) {
    if (c->isTrigger || !c->isActiveAndEnabled()) continue;
    if (!(obstacleLayerMask & (1u << c->gameObject()->layer))) continue;
    Vec3 mn, mx;
    c->Bounds(mn, mx);
    // Widening the box by the walker's radius lets the search treat the walker as a point. Height
    // is not looked at.
    mn -= Vec3{characterRadius, 0, characterRadius};
    mx += Vec3{characterRadius, 0, characterRadius};
    int x0 = static_cast<int>(std::floor((mn.x - origin.x) / nodeSize));
    int x1 = static_cast<int>(std::floor((mx.x - origin.x) / nodeSize));
    int z0 = static_cast<int>(std::floor((mn.z - origin.z) / nodeSize));
    int z1 = static_cast<int>(std::floor((mx.z - origin.z) / nodeSize));
    for (int z = std::max(0, z0); z <= std::min(depth - 1, z1); ++z)
      for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) {
        // The cell range only narrows the search; a cell is blocked when its centre lies in the
        // widened box. With origin 0, cells of 1 and a box from 2 to 3 widened by 0.3, cells 1 to
        // 3 are tried along x, but only centre 2.5 lies within 1.7 to 3.3.
        Vec3 cc = CellCenter(x, z);
        if (cc.x >= mn.x && cc.x <= mx.x && cc.z >= mn.z && cc.z <= mx.z) walkable_[z * width + x] = 0;
      }
  }
  ForgetPaths();
  ++scanCount_;
  ++version_;
}

bool GridGraph::IsWalkable(int x, int z) const {
  if (x < 0 || z < 0 || x >= width || z >= depth) return false;
  return walkable_[static_cast<std::size_t>(z) * width + x] != 0;
}

void GridGraph::SetWalkable(int x, int z, bool w) {
  if (x < 0 || z < 0 || x >= width || z >= depth) return;
  walkable_[static_cast<std::size_t>(z) * width + x] = w ? 1 : 0;
  ForgetPaths();
  ++version_;
}

// Writes x and z even when it returns false; FindPath relies on this, as NearestWalkable clamps
// them to the grid's edge. Rounding with floor puts a point just below the origin in cell -1, not
// in cell 0.
bool GridGraph::WorldToCell(const Vec3& p, int& x, int& z) const {
  x = static_cast<int>(std::floor((p.x - origin.x) / nodeSize));
  z = static_cast<int>(std::floor((p.z - origin.z) / nodeSize));
  return x >= 0 && z >= 0 && x < width && z < depth;
}

Vec3 GridGraph::CellCenter(int x, int z) const {
  return {origin.x + (static_cast<float>(x) + 0.5f) * nodeSize, origin.y,
          origin.z + (static_cast<float>(z) + 0.5f) * nodeSize};
}

// Moves x and z to a walkable cell, first clamping them into the grid; false means that no cell is
// walkable. After the clamp no cell is more than max(width, depth) - 1 rings away, which bounds
// the loop.
bool GridGraph::NearestWalkable(int& x, int& z) const {
  x = std::clamp(x, 0, width - 1);
  z = std::clamp(z, 0, depth - 1);
  if (IsWalkable(x, z)) return true;
  // Rings of growing radius around the cell.
  for (int r = 1; r < std::max(width, depth); ++r) {
    int bestX = -1, bestZ = -1;
    float best = 1e30f;
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        // Skips the inside of the square, which the smaller rings have already covered.
        if (std::abs(dx) != r && std::abs(dz) != r) continue;
        if (!IsWalkable(x + dx, z + dz)) continue;
        float d = static_cast<float>(dx * dx + dz * dz);
        if (d < best) best = d, bestX = x + dx, bestZ = z + dz;
      }
    if (bestX >= 0) {
      x = bestX;
      z = bestZ;
      return true;
    }
  }
  return false;
}

Path GridGraph::FindPath(const Vec3& start, const Vec3& goal) const {
  Path path;
  if (walkable_.empty()) {
    path.error = true;
    path.errorLog = "the walking graph has no cells";
    return path;
  }
  int sx, sz, gx, gz;
  WorldToCell(start, sx, sz);
  WorldToCell(goal, gx, gz);
  // Must be worked out before NearestWalkable changes gx and gz: it decides whether the path ends
  // at the exact goal or at the centre of the replacement cell.
  bool goalSnapped = !IsWalkable(gx, gz) || gx < 0 || gz < 0 || gx >= width || gz >= depth;
  if (!NearestWalkable(sx, sz) || !NearestWalkable(gx, gz)) {
    path.error = true;
    path.errorLog = "no walkable cell near the start or the goal";
    return path;
  }
  const int goalIndex = gz * width + gx;
  const std::vector<int>& cells = CachedCellPath(sz * width + sx, goalIndex);
  if (cells.empty()) {
    path.error = true;
    path.errorLog = "the goal cannot be reached from the start";
    return path;
  }
  // Keep only the turning points, then walk exactly to the goal.
  path.vectorPath.push_back(start);
  for (std::size_t i = 1; i + 1 < cells.size(); ++i) {
    int a = cells[i - 1], b = cells[i], c = cells[i + 1];
    // An equal index difference means the walk goes straight on. In a grid 10 wide, the cells 0,
    // 1, 2, 12, 22 differ by 1, 1, 10, 10, so only cell 2 becomes a point.
    if (b - a == c - b) continue;
    Vec3 p = CellCenter(b % width, b / width);
    p.y = start.y;
    path.vectorPath.push_back(p);
  }
  Vec3 end = goal;
  if (goalSnapped) {
    end = CellCenter(gx, gz);
    end.y = goal.y;
  }
  path.vectorPath.push_back(end);
  return path;
}

// Unreachable pairs are remembered too, as empty lists. The result refers into the cache, so use
// it before the next call, which may clear everything once 4096 paths are held.
const std::vector<int>& GridGraph::CachedCellPath(int from, int to) const {
  if (cachedWidth_ != width || cachedDepth_ != depth || cellPaths_.size() >= 4096) {
    cellPaths_.clear();
    cachedWidth_ = width;
    cachedDepth_ = depth;
  }
  const std::uint64_t key =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32 | static_cast<std::uint32_t>(to);
  auto it = cellPaths_.find(key);
  if (it == cellPaths_.end()) it = cellPaths_.emplace(key, CellPath(from, to)).first;
  return it->second;
}

namespace {
// Entries 0 to 3 are the straight steps and 4 to 7 the diagonals. The position is also the bit
// number in the Steps masks, so the order must match the tests there and in CellPath.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
}  // namespace

// Gives each walkable cell a mask of its allowed steps, rebuilt only when the version or size
// differs. A cell with all neighbours open has 255; if only its +x neighbour is blocked, bits 0, 4
// and 5 go, leaving 206.
const std::vector<std::uint8_t>& GridGraph::Steps() const {
  if (stepsVersion_ == version_ && stepsWidth_ == width && stepsDepth_ == depth) return steps_;
  steps_.assign(walkable_.size(), 0);
  // Only walkable cells are ever stepped from (a search starts on one and steps only
  // onto others), so a blocked cell keeps no steps.
  for (int z = 0; z < depth; ++z)
    for (int x = 0; x < width; ++x) {
      if (!walkable_[static_cast<std::size_t>(z) * width + x]) continue;
      std::uint8_t mask = 0;
      for (int k = 0; k < 4; ++k)
        if (IsWalkable(x + kDx[k], z + kDz[k])) mask = static_cast<std::uint8_t>(mask | 1u << k);
      // A diagonal step may not cut the corner of a blocked cell: both straight steps
      // beside it must be open.
      for (int k = 4; k < 8; ++k) {
        // Finds the bits of the two straight steps beside the diagonal: for k = 5, which is (1,
        // -1), these are bits 0 and 3.
        const int alongX = kDx[k] > 0 ? 0 : 1, alongZ = kDz[k] > 0 ? 2 : 3;
        if ((mask >> alongX & 1u) && (mask >> alongZ & 1u) && IsWalkable(x + kDx[k], z + kDz[k]))
          mask = static_cast<std::uint8_t>(mask | 1u << k);
      }
      steps_[static_cast<std::size_t>(z) * width + x] = mask;
    }
  stepsVersion_ = version_;
  stepsWidth_ = width;
  stepsDepth_ = depth;
  return steps_;
}

void OpenList::Clear() {
  heap_.clear();
  // Buckets up to current_ are left out, since TakeNextBucket has passed them as empty or swapped
  // their entries into heap_.
  for (int b = current_ + 1; b <= highest_; ++b) buckets_[static_cast<std::size_t>(b)].clear();
  current_ = -1;
  highest_ = -1;
}

// The bucket must lie past the existing ones: resize would otherwise cut off the buckets above it.
void OpenList::PushToNewBucket(int bucket, std::uint64_t entry) {
  buckets_.resize(static_cast<std::size_t>(bucket) + 1);
  buckets_[static_cast<std::size_t>(bucket)].push_back(entry);
  highest_ = bucket;
}

bool OpenList::TakeNextBucket() {
  int next = current_ + 1;
  while (next <= highest_ && buckets_[static_cast<std::size_t>(next)].empty()) ++next;
  if (next > highest_) return false;
  current_ = next;
  heap_.swap(buckets_[static_cast<std::size_t>(next)]);
  // With greater as the comparison, the smallest entry comes to the front.
  std::make_heap(heap_.begin(), heap_.end(), std::greater<>());
  return true;
}

// A* from one cell index to another; returns the cells with both ends included, or an empty list
// when the goal cannot be reached.
std::vector<int> GridGraph::CellPath(int from, int to) const {
  const int n = width * depth;
  const std::vector<std::uint8_t>& steps = Steps();
  // The search's costs, links and closed marks live between searches; a cell's are this
  // search's only when its stamp is, so nothing is cleared or allocated per search.
  SearchScratch& sc = scratch_;
  if (static_cast<int>(sc.stamp.size()) != n) {
    sc.g.assign(n, 0);
    sc.cameFrom.assign(n, -1);
    sc.stamp.assign(n, 0);
    sc.closed.assign(n, 0);
    sc.current = 0;
  }
  // Zero is the mark of a cell never visited, so a search must not use it as its own stamp.
  if (++sc.current == 0) {  // the stamps wrapped
    std::fill(sc.stamp.begin(), sc.stamp.end(), 0);
    std::fill(sc.closed.begin(), sc.closed.end(), 0);
    sc.current = 1;
  }
  const std::uint32_t now = sc.current;
  float* const g = sc.g.data();
  int* const cameFrom = sc.cameFrom.data();
  std::uint32_t* const stamp = sc.stamp.data();
  std::uint32_t* const closed = sc.closed.data();
  OpenList& open = sc.open;
  open.Clear();
  const int s = from, goalIndex = to;
  const int gx = to % width, gz = to / width;
  auto h = [&](int x, int z) {
    float dx = std::fabs(static_cast<float>(x - gx)), dz = std::fabs(static_cast<float>(z - gz));
    // The cost on an open grid: 3 cells across and 1 along gives 4 - 0.586 = 3.414, one diagonal
    // and two straight steps.
    return (dx + dz) + (1.41421356f - 2.0f) * std::min(dx, dz);
  };
  g[s] = 0;
  cameFrom[s] = -1;
  stamp[s] = now;
  open.Push(h(s % width, s / width), s);
  // Each cell's allowed steps (walkable, no corner cut) are worked out once per grid.
  int offset[8];
  for (int k = 0; k < 8; ++k) offset[k] = kDz[k] * width + kDx[k];
  for (int cur = open.Pop(); cur >= 0; cur = open.Pop()) {
    // A cell is pushed again when a cheaper way to it turns up, so its older entries can still
    // come out after it is closed.
    if (closed[cur] == now) continue;
    closed[cur] = now;
    if (cur == goalIndex) break;
    const int cx = cur % width, cz = cur / width;
    const float here = g[cur];
    // The allowed steps, lowest first.
    for (unsigned mask = steps[cur]; mask != 0; mask &= mask - 1) {
      const int k = __builtin_ctz(mask);
      // The offset needs no bounds check, because Steps sets no bit for a neighbour outside the
      // grid.
      const int ni = cur + offset[k];
      const float cost = here + (k >= 4 ? 1.41421356f : 1.0f);
      if (stamp[ni] != now || cost < g[ni]) {
        g[ni] = cost;
        cameFrom[ni] = cur;
        stamp[ni] = now;
        open.Push(cost + h(cx + kDx[k], cz + kDz[k]), ni);
      }
    }
  }
  std::vector<int> cells;
  if (closed[goalIndex] != now) return cells;
  // Follows the links back from the goal; the start's link of -1 ends the walk.
  for (int c = goalIndex; c != -1; c = cameFrom[c]) cells.push_back(c);
  std::reverse(cells.begin(), cells.end());
  return cells;
}

void Navigation::Request(PathRequester* requester, const Vec3& from, const Vec3& to,
                         std::function<void(const Path&)> callback) {
  // The token lets ProcessRequests notice a destroyed requester without touching its pointer. A
  // request with no requester is answered through its callback alone.
  requests_.push_back({requester ? std::weak_ptr<int>(requester->lifeToken()) : std::weak_ptr<int>(), requester, from,
                       to, std::move(callback)});
}

void Navigation::ProcessRequests() {
  if (requests_.empty()) return;
  // The queue is emptied before any callback runs, so a path requested from a callback waits for
  // the next call and cannot disturb this loop.
  auto batch = std::move(requests_);
  requests_.clear();
  for (auto& r : batch) {
    // A requester destroyed (or marked for destruction) since asking gets no answer.
    if (r.requester && (r.token.expired() || r.requester->isDestroyed() || r.requester->gameObject()->isDestroyed()))
      continue;
    Path p = graph.FindPath(r.from, r.to);
    // A failed search leaves the mover on its earlier path; the callback still receives the error.
    if (r.requester && !p.error)
      if (auto* mover = r.requester->gameObject()->GetComponent<PathMover>()) mover->SetPath(p);
    if (r.callback) r.callback(p);
  }
}

void PathRequester::StartPath(const Vec3& from, const Vec3& to, std::function<void(const Path&)> callback) {
  scene()->navigation.Request(this, from, to, std::move(callback));
}

void PathMover::SetPath(const Path& path) {
  points_ = path.vectorPath;
  // Point 0 is where the path starts, so walking begins towards point 1.
  next_ = points_.size() > 1 ? 1 : 0;
  reached_ = points_.empty();
}

void PathMover::ClearPath() {
  points_.clear();
  next_ = 0;
  reached_ = true;
  velocity_ = {};
}

void PathMover::Update() {
  velocity_ = {};
  if (points_.empty() || reached_) return;
  float dt = scene()->time.deltaTime;
  // Also keeps the division by dt below from dividing by zero.
  if (dt <= 0) return;
  Transform* t = transform();
  // The distance allowed this frame may span several points: at speed 3 and dt 0.1 it is 0.3, so a
  // point 0.2 away is passed and 0.1 is left for the next leg.
  float budget = maxSpeed * dt;
  Vec3 pos = t->Position();
  Vec3 moved = pos;
  while (budget > 0 && next_ < points_.size()) {
    Vec3 target = points_[next_];
    // Walking is level: the path's heights are ignored and the object keeps its own.
    target.y = pos.y;
    Vec3 d = target - moved;
    float len = d.Length();
    if (len <= budget) {
      moved = target;
      budget -= len;
      ++next_;
    } else {
      // Here len is greater than a positive budget, so the division is never by zero.
      moved = moved + d / len * budget;
      budget = 0;
    }
  }
  if (next_ >= points_.size()) reached_ = true;
  Vec3 step = moved - pos;
  // Taken from the straight line between the old and new positions, so it falls below maxSpeed in
  // a frame that rounds a corner.
  velocity_ = step / dt;
  t->SetPosition(moved);
  if (enableRotation && step.SqrLength() > 1e-8f) {
    // The heading and the turn are pure functions of their inputs: each is worked out
    // again only when its inputs changed (a walker going straight, or facing where it
    // goes, keeps them from frame to frame).
    const Vec3 heading{step.x, 0, step.z};
    if (!Same(heading, turn_.heading)) {
      turn_.heading = heading;
      turn_.want = Quat::LookRotation(heading);
      // The check below does not compare the wanted rotation, so a new heading has to invalidate
      // the result here.
      turn_.resultValid = false;
    }
    const Quat from = t->Rotation();
    if (!turn_.resultValid || !Same(from, turn_.from) || !Same(dt, turn_.dt) || !Same(rotationSpeed, turn_.speed)) {
      float angle = Quat::Angle(from, turn_.want);
      // The share of the remaining angle to turn now: at 360 degrees a second and dt 0.05 the
      // limit is 18 degrees, so 90 degrees left gives 0.2. A tiny angle is finished at once,
      // avoiding a division by nearly zero.
      float k = angle > 1e-3f ? std::min(1.0f, rotationSpeed * dt / angle) : 1.0f;
      turn_.from = from;
      turn_.dt = dt;
      turn_.speed = rotationSpeed;
      turn_.result = Quat::Slerp(from, turn_.want, k);
      turn_.resultValid = true;
    }
    // Setting again the rotation set last time onto the local rotation it gave then
    // changes nothing (with no parent it is a function of the value alone).
    if (t->parent() || !turn_.setValid || !Same(turn_.result, turn_.set) || !Same(t->localRotation(), turn_.gave)) {
      t->SetRotation(turn_.result);
      turn_.set = turn_.result;
      // Read back after setting, so that a later change of the local rotation by other code is
      // noticed and the rotation is set again.
      turn_.gave = t->localRotation();
      turn_.setValid = true;
    }
  }
}

}  // namespace engine
