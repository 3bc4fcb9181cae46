// RouteWatch: follows every walker of a played scene frame by frame and records what a
// player would see go wrong with the walking: a route that leads through a blocked
// cell (through a wall, a counter or a field), a customer sent to a queue spot who
// stands short of it for longer than any queue takes to move up, and an employee who
// stands still with no wait running (on a pad, and idle for want of work, a wait always
// runs), which it would do for ever.
#pragma once

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "areas/area.h"
#include "engine/navigation.h"
#include "engine/scene.h"
#include "staff/employee.h"
#include "store/customer.h"

namespace autoplay_test {

struct RouteFindings {
  int routes = 0;         // routes handed to walkers
  int blockedRoutes = 0;  // of them, leading through a blocked cell
  std::string firstBlocked;
  std::string stuck;    // the first customer found standing short of its spot, if any
  std::string stalled;  // the first employee found standing still with no wait running, if any
};

class RouteWatch {
 public:
  static constexpr double kLongestStandShort = 60;  // seconds
  static constexpr double kLongestStall = 30;       // seconds; an ad's pause is far shorter

  RouteWatch(engine::Scene& scene, RouteFindings& found) : scene_(scene), found_(found) {}

  // After every frame.
  void Observe() {
    const engine::GridGraph& grid = scene_.navigation.graph;
    // Routes planned on the grid before a change may cross what was built since: they
    // are taken as seen, and only routes planned afterwards are judged.
    const bool gridChanged = grid.version() != gridVersion_;
    gridVersion_ = grid.version();
    for (engine::PathMover* mover : scene_.FindObjectsOfType<engine::PathMover>()) {
      const std::vector<engine::Vec3>& route = mover->route();
      std::vector<engine::Vec3>& last = seen_[mover->gameObject()->id()];
      if (route.empty() || route == last) continue;
      last = route;
      if (gridChanged) continue;
      ++found_.routes;
      if (!OnOpenCells(grid, route)) {
        ++found_.blockedRoutes;
        if (found_.firstBlocked.empty()) found_.firstBlocked = Describe(*mover, route);
      }
    }
    const double now = scene_.time.unscaledTime;
    for (Customer* c : scene_.FindObjectsOfType<Customer>()) {
      const std::uint64_t id = c->gameObject()->id();
      const bool short_ = c->characterState == CharacterState::Quene && !c->isReach && c->tarPoint && c->pathMover &&
                          c->pathMover->reachedEndOfPath();
      if (!short_) {
        shortSince_.erase(id);
        continue;
      }
      const double since = shortSince_.emplace(id, now).first->second;
      if (now - since > kLongestStandShort && found_.stuck.empty()) {
        std::ostringstream what;
        const engine::Vec3 p = c->transform()->Position(), goal = c->tarPoint->Position();
        what << c->gameObject()->name << " stands at (" << p.x << ", " << p.z << ") short of its queue spot (" << goal.x
             << ", " << goal.z << ") for " << now - since << " s";
        found_.stuck = what.str();
      }
    }
    for (Employee* e : scene_.FindObjectsOfType<Employee>()) {
      const std::uint64_t id = e->gameObject()->id();
      const engine::Vec3 here = e->transform()->Position();
      const auto before = lastSpot_.find(id);
      const bool still = before != lastSpot_.end() && engine::Vec3::Distance(here, before->second) < 1e-4f &&
                         !e->employeeTween.IsActive();
      lastSpot_[id] = here;
      if (!still) {
        stillSince_.erase(id);
        continue;
      }
      const double since = stillSince_.emplace(id, now).first->second;
      if (now - since > kLongestStall && found_.stalled.empty()) {
        std::ostringstream what;
        what << e->gameObject()->name << " stands still at (" << here.x << ", " << here.z << ") on its way to "
             << (e->tarArea ? e->tarArea->gameObject()->name : std::string("nothing")) << " from " << since << " s";
        found_.stalled = what.str();
      }
    }
  }

 private:
  // Every point of the route lies on open ground, once the walker has left the blocked
  // cells it may stand in (an area built around it). Open ground: a walkable cell, or
  // near enough to one's centre that the point only clips a blocked cell's edge, as the
  // exact start and goal, off the cells' centres, may; a way through a solid is deeper.
  static bool OnOpenCells(const engine::GridGraph& grid, const std::vector<engine::Vec3>& route) {
    bool out = false;
    // A walker standing in a blocked cell (at the edge of a field it has just left)
    // has left the blocked cells once it stands in an open one; near one is not yet out.
    const bool startsBlocked = !route.empty() && !OwnCellOpen(grid, route.front());
    for (std::size_t i = 1; i < route.size(); ++i)
      for (int step = 0; step <= 40; ++step) {
        const engine::Vec3 p = engine::Vec3::Lerp(route[i - 1], route[i], static_cast<float>(step) / 40);
        const bool open = NearOpenCell(grid, p);
        if (startsBlocked ? OwnCellOpen(grid, p) : open) out = true;
        if (!open && out) {
          blockedAt_ = p;
          return false;
        }
      }
    return true;
  }
  static bool OwnCellOpen(const engine::GridGraph& grid, const engine::Vec3& p) {
    int x = 0, z = 0;
    return grid.WorldToCell(p, x, z) && grid.IsWalkable(x, z);
  }
  static bool NearOpenCell(const engine::GridGraph& grid, const engine::Vec3& p) {
    int x = 0, z = 0;
    if (!grid.WorldToCell(p, x, z)) return false;
    if (grid.IsWalkable(x, z)) return true;
    const float reach = grid.nodeSize * 1.2f;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        const engine::Vec3 c = grid.CellCenter(x + dx, z + dz);
        if (grid.IsWalkable(x + dx, z + dz) && std::hypot(c.x - p.x, c.z - p.z) < reach) return true;
      }
    return false;
  }
  static std::string Describe(const engine::PathMover& mover, const std::vector<engine::Vec3>& route) {
    std::ostringstream what;
    what << mover.gameObject()->name << "'s route";
    for (const engine::Vec3& p : route) what << " (" << p.x << ", " << p.z << ")";
    what << " is blocked at (" << blockedAt_.x << ", " << blockedAt_.z << ")";
    return what.str();
  }

  static inline engine::Vec3 blockedAt_;
  engine::Scene& scene_;
  RouteFindings& found_;
  int gridVersion_ = -1;
  std::map<std::uint64_t, std::vector<engine::Vec3>> seen_;
  std::map<std::uint64_t, double> shortSince_;
  std::map<std::uint64_t, engine::Vec3> lastSpot_;
  std::map<std::uint64_t, double> stillSince_;
};

}  // namespace autoplay_test
