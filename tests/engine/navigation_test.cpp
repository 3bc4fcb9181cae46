// Walking: the grid graph routes around scanned obstacles and reports unreachable
// goals; requests are answered by the frame, not at once; the mover walks the path.
#include "engine/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "engine/physics.h"
#include "engine/scene.h"

using engine::GameObject;
using engine::Path;
using engine::Scene;
using engine::Vec3;

namespace {

constexpr int kWallLayer = 8;

struct NavigationFixture : testing::Test {
  Scene scene;
  engine::GridGraph& graph = scene.navigation.graph;

  NavigationFixture() {
    graph.Configure({0, 0, 0}, 20, 20, 0.5f);  // 10 x 10 world units
    graph.obstacleLayerMask = 1u << kWallLayer;
  }
  GameObject* Wall(const Vec3& center, const Vec3& size, int layer = kWallLayer, bool trigger = false) {
    GameObject* g = scene.CreateObject("wall");
    g->layer = layer;
    g->transform.SetPosition(center);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return g;
  }
  // Every point along the path lies on a walkable cell.
  bool StaysOnWalkableCells(const Path& p) const {
    for (std::size_t i = 1; i < p.vectorPath.size(); ++i) {
      const Vec3 a = p.vectorPath[i - 1], b = p.vectorPath[i];
      for (float t = 0; t <= 1.0f; t += 0.01f) {
        int x, z;
        if (!graph.WorldToCell(Vec3::Lerp(a, b, t), x, z) || !graph.IsWalkable(x, z)) return false;
      }
    }
    return true;
  }
};

TEST_F(NavigationFixture, APathGoesAroundAScannedObstacle) {
  // Blocks z 0..6 at x 5; were the other two obstacles, the line x = 5 would be closed.
  Wall({5, 0, 3}, {1, 1, 6});
  Wall({5, 0, 7.5f}, {1, 1, 3}, 3);                 // another layer
  Wall({5, 0, 9.5f}, {1, 1, 1}, kWallLayer, true);  // a trigger
  const Vec3 start{2, 0, 2}, goal{8, 0, 2};
  EXPECT_EQ(graph.FindPath(start, goal).vectorPath.size(), 2u);  // before the scan: straight

  scene.navigation.Scan(scene.physics);
  const Path p = graph.FindPath(start, goal);
  ASSERT_FALSE(p.error) << p.errorLog;
  EXPECT_EQ(p.vectorPath.front(), start);
  EXPECT_EQ(p.vectorPath.back(), goal);
  EXPECT_TRUE(StaysOnWalkableCells(p));
  const float highest = std::max_element(p.vectorPath.begin(), p.vectorPath.end(), [](const Vec3& a, const Vec3& b) {
                          return a.z < b.z;
                        })->z;
  EXPECT_GT(highest, 6.0f);
  EXPECT_LT(highest, 8.0f);  // the short way round
}

TEST_F(NavigationFixture, AnEditedCellChangesTheWaysAlreadyFound) {
  const Vec3 start{2.1f, 0, 2.1f}, goal{8, 0, 2.1f};
  ASSERT_EQ(graph.FindPath(start, goal).vectorPath.size(), 2u);
  int x, z;
  ASSERT_TRUE(graph.WorldToCell({5, 0, 2.1f}, x, z));
  for (int row = 0; row < graph.depth - 1; ++row) graph.SetWalkable(x, row, false);  // a wall with a gap at the top
  const Path around = graph.FindPath(start, goal);
  ASSERT_FALSE(around.error) << around.errorLog;
  EXPECT_GT(around.vectorPath.size(), 2u);
  EXPECT_TRUE(StaysOnWalkableCells(around));

  graph.SetWalkable(x, graph.depth - 1, false);  // now closed
  EXPECT_TRUE(graph.FindPath(start, goal).error);

  for (int row = 0; row < graph.depth; ++row) graph.SetWalkable(x, row, true);
  // The same cells again, from another point of the start cell: the path starts there.
  const Vec3 nearby{2.2f, 0, 2.2f};
  const Path straight = graph.FindPath(nearby, goal);
  ASSERT_EQ(straight.vectorPath.size(), 2u);
  EXPECT_EQ(straight.vectorPath.front(), nearby);
}

TEST_F(NavigationFixture, ADiagonalStepNeverCutsTheCornerOfABlockedCell) {
  // From the middle cell to each diagonal neighbour with one of the two cells beside
  // the step blocked: the way goes round through the other one.
  const int cx = 10, cz = 10;
  for (const auto& [dx, dz] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}})
    for (const bool blockAlongX : {true, false}) {
      for (int x = 0; x < graph.width; ++x)
        for (int z = 0; z < graph.depth; ++z) graph.SetWalkable(x, z, true);
      graph.SetWalkable(blockAlongX ? cx + dx : cx, blockAlongX ? cz : cz + dz, false);
      const Vec3 start = graph.CellCenter(cx, cz), goal = graph.CellCenter(cx + dx, cz + dz);
      const Path p = graph.FindPath(start, goal);
      ASSERT_FALSE(p.error) << p.errorLog;
      ASSERT_EQ(p.vectorPath.size(), 3u) << dx << ", " << dz << (blockAlongX ? " along x" : " along z");
      EXPECT_EQ(p.vectorPath[1], blockAlongX ? graph.CellCenter(cx, cz + dz) : graph.CellCenter(cx + dx, cz));
      // With both beside it open the step is taken straight.
      graph.SetWalkable(blockAlongX ? cx + dx : cx, blockAlongX ? cz : cz + dz, true);
      EXPECT_EQ(graph.FindPath(start, goal).vectorPath.size(), 2u);
    }
}

TEST_F(NavigationFixture, WalkersFromDifferentStartsToOneGoalEachGetARouteFromTheirOwnStart) {
  // A wall across x = 5 with a gap at the top: from the left the way goes round it,
  // from the right it is straight. Found ways are kept, so each is asked for twice.
  Wall({5, 0, 4}, {0.5f, 1, 8});
  scene.navigation.Scan(scene.physics);
  const Vec3 goal{8, 0, 2};
  const Vec3 starts[] = {{2, 0, 2}, {8, 0, 8}, {2, 0, 8}, {9, 0, 0.5f}, {1, 0, 1}, {6, 0, 2}};
  for (int round = 0; round < 2; ++round)
    for (const Vec3& start : starts) {
      const Path p = graph.FindPath(start, goal);
      ASSERT_FALSE(p.error) << p.errorLog;
      EXPECT_EQ(p.vectorPath.front(), start) << "from (" << start.x << ", " << start.z << ")";
      EXPECT_EQ(p.vectorPath.back(), goal);
      EXPECT_TRUE(StaysOnWalkableCells(p)) << "from (" << start.x << ", " << start.z << ") the route crosses the wall";
    }
}

TEST_F(NavigationFixture, AWalledInGoalIsAnError) {
  Wall({7, 0, 8}, {0.5f, 1, 3});
  Wall({9, 0, 8}, {0.5f, 1, 3});
  Wall({8, 0, 7}, {3, 1, 0.5f});
  Wall({8, 0, 9}, {3, 1, 0.5f});
  scene.navigation.Scan(scene.physics);
  const Path p = graph.FindPath({2, 0, 2}, {8, 0, 8});
  EXPECT_TRUE(p.error);
  EXPECT_FALSE(p.errorLog.empty());
  EXPECT_TRUE(p.vectorPath.empty());
}

TEST_F(NavigationFixture, RequestsAreAnsweredByTheFrameNotAtOnce) {
  GameObject* walker = scene.CreateObject("walker");
  auto* requester = walker->AddComponent<engine::PathRequester>();
  int answers = 0;
  requester->StartPath({1, 0, 1}, {3, 0, 1}, [&](const Path& p) {
    EXPECT_FALSE(p.error);
    ++answers;
  });
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(scene.navigation.pendingCount(), 1u);
  scene.Frame(0.02f);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(scene.navigation.pendingCount(), 0u);
  scene.Frame(0.02f);
  EXPECT_EQ(answers, 1);
}

TEST_F(NavigationFixture, TheMoverOnTheRequesterWalksThePathAtMaxSpeedAndStops) {
  GameObject* walker = scene.CreateObject("walker");
  walker->transform.SetPosition({2, 0, 2});
  auto* requester = walker->AddComponent<engine::PathRequester>();
  auto* mover = walker->AddComponent<engine::PathMover>();
  mover->maxSpeed = 2.0f;
  bool answered = false;
  requester->StartPath({2, 0, 2}, {8, 0, 2}, [&](const Path&) { answered = true; });
  scene.Frame(0.05f);  // answered after this frame's updates
  ASSERT_TRUE(answered);
  EXPECT_TRUE(mover->hasPath());
  EXPECT_FALSE(mover->reachedEndOfPath());

  scene.Run(1.0f, 0.05f);
  EXPECT_NEAR(walker->transform.Position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(mover->velocity().Length(), 2.0f, 1e-3f);
  EXPECT_NEAR(walker->transform.Forward().x, 1.0f, 1e-3f);  // turned to face the way

  scene.Run(4.0f, 0.05f);
  EXPECT_TRUE(mover->reachedEndOfPath());
  EXPECT_NEAR(Vec3::Distance(walker->transform.Position(), {8, 0, 2}), 0.0f, 1e-4f);
  EXPECT_EQ(mover->velocity(), Vec3{});
}

// The mover keeps its heading's rotation and its last turn while their inputs stay the
// same; frame by frame it turns exactly as the turn worked out afresh, around corners,
// when turned by hand in between, and at rest.
TEST_F(NavigationFixture, TheMoverTurnsFrameByFrameAsATurnWorkedOutAfresh) {
  GameObject* walker = scene.CreateObject("walker");
  walker->transform.SetPosition({1, 0, 1});
  walker->transform.SetEulerAngles({0, 200, 0});
  auto* mover = walker->AddComponent<engine::PathMover>();
  mover->rotationSpeed = 90;
  Path path;
  path.vectorPath = {{1, 0, 1}, {5, 0, 1}, {5, 0, 6}, {1, 0, 6}};
  scene.Frame(0.05f);
  mover->SetPath(path);
  for (int frame = 0; frame < 200; ++frame) {
    if (frame == 60) walker->transform.SetEulerAngles({0, 10, 0});  // turned by hand
    const Vec3 before = walker->transform.Position();
    const engine::Quat from = walker->transform.Rotation();
    scene.Frame(0.05f);
    const Vec3 step = walker->transform.Position() - before;
    engine::Quat expected = from;
    if (step.SqrLength() > 1e-8f) {
      const engine::Quat want = engine::Quat::LookRotation({step.x, 0, step.z});
      const float angle = engine::Quat::Angle(from, want);
      const float k = angle > 1e-3f ? std::min(1.0f, 90 * 0.05f / angle) : 1.0f;
      expected = engine::Quat::Slerp(from, want, k).Normalized();  // as SetRotation keeps it
    }
    ASSERT_TRUE(engine::Same(walker->transform.Rotation(), expected)) << "frame " << frame;
  }
  EXPECT_TRUE(mover->reachedEndOfPath());
}

TEST_F(NavigationFixture, AFailedPathIsNotWalked) {
  Wall({5, 0, 5}, {10, 1, 0.5f});  // cuts the map in two
  scene.navigation.Scan(scene.physics);
  GameObject* walker = scene.CreateObject("walker");
  auto* requester = walker->AddComponent<engine::PathRequester>();
  auto* mover = walker->AddComponent<engine::PathMover>();
  bool failed = false;
  requester->StartPath({2, 0, 2}, {2, 0, 8}, [&](const Path& p) { failed = p.error; });
  scene.Frame(0.05f);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(mover->hasPath());
}

TEST_F(NavigationFixture, ADestroyedRequesterGetsNoAnswer) {
  GameObject* walker = scene.CreateObject("walker");
  auto* requester = walker->AddComponent<engine::PathRequester>();
  int answers = 0;
  requester->StartPath({1, 0, 1}, {3, 0, 1}, [&](const Path&) { ++answers; });
  scene.Destroy(walker);  // marked now, freed at the end of the frame that would answer
  scene.Run(0.1f, 0.02f);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(scene.navigation.pendingCount(), 0u);
}

}  // namespace

namespace {

// The open list gives back its entries smallest first, ties by cell, as one heap
// over all of them would, also when an estimate comes in a hair under the last one
// taken out, far above every other, exactly on a bucket's edge or past the last bucket.
TEST(OpenListTest, PopsTheSmallestEntryFirstAsOneHeapWould) {
  engine::OpenList open;
  std::uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 20; ++round) {
    open.Clear();  // leftovers of the round before must not come back
    std::vector<std::pair<float, int>> reference;
    auto push = [&](float estimate, int cell) {
      open.Push(estimate, cell);
      reference.emplace_back(estimate, cell);
    };
    auto popReference = [&] {
      auto smallest = std::min_element(reference.begin(), reference.end());
      const int cell = smallest->second;
      reference.erase(smallest);
      return cell;
    };
    float last = 0;
    for (int step = 0; step < 300; ++step) {
      const std::uint32_t r = next();
      const int cell = static_cast<int>(r % 97);
      switch (r >> 29) {
        case 0:
          push(last, cell);  // a tie with the last one taken out
          break;
        case 1:
          push(std::max(0.0f, last - 1e-5f), cell);  // rounding below it
          break;
        case 2:
          push(std::floor(last * 4 + 1) / 4, cell);  // on the next bucket's edge
          break;
        case 3:
          push(last + 20000.0f, cell);  // past the last bucket
          break;
        default:
          push(last + static_cast<float>(r % 1000) / 100.0f, cell);
      }
      if (r % 3 != 0) {
        ASSERT_FALSE(reference.empty());
        const float expected = std::min_element(reference.begin(), reference.end())->first;
        ASSERT_EQ(open.Pop(), popReference()) << "round " << round << ", step " << step;
        last = expected;
      }
    }
    while (!reference.empty()) ASSERT_EQ(open.Pop(), popReference()) << "round " << round;
    EXPECT_EQ(open.Pop(), -1);
  }
}

// The shortest way by a plain search of the same rules (eight steps, no corner cut,
// the straight-line estimate, the smallest estimate and then the smallest cell first),
// as the points a walker is given.
std::vector<Vec3> PlainRoute(const engine::GridGraph& graph, int sx, int sz, int gx, int gz, const Vec3& start,
                             const Vec3& goal) {
  const int w = graph.width, n = graph.width * graph.depth;
  constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  auto h = [&](int x, int z) {
    float dx = std::fabs(static_cast<float>(x - gx)), dz = std::fabs(static_cast<float>(z - gz));
    return (dx + dz) + (1.41421356f - 2.0f) * std::min(dx, dz);
  };
  std::vector<float> g(n, 0);
  std::vector<int> from(n, -1);
  std::vector<bool> seen(n, false), closed(n, false);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const int s = sz * w + sx, goalCell = gz * w + gx;
  seen[s] = true;
  open.emplace(h(sx, sz) + 0.0f, s);
  while (!open.empty()) {
    const int cur = open.top().second;
    open.pop();
    if (closed[cur]) continue;
    closed[cur] = true;
    if (cur == goalCell) break;
    const int cx = cur % w, cz = cur / w;
    for (int k = 0; k < 8; ++k) {
      const int x = cx + kDx[k], z = cz + kDz[k];
      if (!graph.IsWalkable(x, z)) continue;
      if (k >= 4 && (!graph.IsWalkable(x, cz) || !graph.IsWalkable(cx, z))) continue;
      const int ni = z * w + x;
      const float cost = g[cur] + (k >= 4 ? 1.41421356f : 1.0f);
      if (!seen[ni] || cost < g[ni]) {
        seen[ni] = true;
        g[ni] = cost;
        from[ni] = cur;
        open.emplace(cost + h(x, z), ni);
      }
    }
  }
  std::vector<Vec3> points;
  if (!closed[goalCell]) return points;
  std::vector<int> cells;
  for (int c = goalCell; c != -1; c = from[c]) cells.push_back(c);
  std::reverse(cells.begin(), cells.end());
  points.push_back(start);
  for (std::size_t i = 1; i + 1 < cells.size(); ++i) {
    if (cells[i] - cells[i - 1] == cells[i + 1] - cells[i]) continue;
    Vec3 p = graph.CellCenter(cells[i] % w, cells[i] / w);
    p.y = start.y;
    points.push_back(p);
  }
  points.push_back(goal);
  return points;
}

// On grids strewn with blocked cells, every route is the one the plain search finds,
// turn for turn (equal-length ways are chosen the same way), and an unreachable goal
// is an error there too.
TEST(GridRoutesTest, EveryRouteIsThePlainSearchsRoute) {
  std::uint32_t seed = 11;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int grid = 0; grid < 6; ++grid) {
    engine::GridGraph graph;
    graph.Configure({-3, 0, -2}, 40 + grid * 7, 36 + grid * 5, 0.5f);
    for (int z = 0; z < graph.depth; ++z)
      for (int x = 0; x < graph.width; ++x)
        if (next() % 100 < 12u + 4u * static_cast<unsigned>(grid)) graph.SetWalkable(x, z, false);
    int routes = 0;
    for (int trial = 0; trial < 60; ++trial) {
      int sx = static_cast<int>(next() % graph.width), sz = static_cast<int>(next() % graph.depth);
      int gx = static_cast<int>(next() % graph.width), gz = static_cast<int>(next() % graph.depth);
      if (!graph.IsWalkable(sx, sz) || !graph.IsWalkable(gx, gz)) continue;
      const Vec3 start = graph.CellCenter(sx, sz) + Vec3{0.1f, 0, -0.1f};
      const Vec3 goal = graph.CellCenter(gx, gz) + Vec3{-0.05f, 0, 0.2f};
      const Path p = graph.FindPath(start, goal);
      const std::vector<Vec3> expected = PlainRoute(graph, sx, sz, gx, gz, start, goal);
      EXPECT_EQ(p.error, expected.empty()) << "grid " << grid << ", trial " << trial;
      EXPECT_EQ(p.vectorPath, expected) << "grid " << grid << ", trial " << trial;
      routes += !expected.empty();
    }
    EXPECT_GT(routes, 10) << "grid " << grid << " had too few reachable goals to compare";
  }
}

}  // namespace
