// The real Scene1 with every area built: every spot a walker is sent to can be walked
// to, lies where the walker's arrival is noticed, and the queues have room.
#include <gtest/gtest.h>

#include <set>

#include "areas/area_ground.h"
#include "core/common.h"
#include "e2e/scene1_game.h"
#include "staff/employee.h"
#include "store/rack.h"

namespace {

using e2e::Scene1Game;
using engine::Vec3;

constexpr float kCustomerRadius = 0.35f;  // the customers' trigger sphere

// Whether `p` (x, z) lies inside the world bounds of a trigger, grown by `margin`.
bool Inside(const engine::Collider* c, Vec3 p, float margin) {
  Vec3 mn, mx;
  c->Bounds(mn, mx);
  return p.x >= mn.x - margin && p.x <= mx.x + margin && p.z >= mn.z - margin && p.z <= mx.z + margin;
}

// The triggers on `area`'s objects with `tag`.
std::vector<engine::Collider*> Triggers(Scene1Game& g, const Area* area, const std::string& tag) {
  std::vector<engine::Collider*> out;
  for (engine::Collider* c : g.scene().physics.colliders())
    if (c->isTrigger && c->isActiveAndEnabled() && c->gameObject()->CompareTag(tag) &&
        c->gameObject()->GetComponentInParent<Area>() == area)
      out.push_back(c);
  return out;
}

class WalkerSpots : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene1Game::SaveEveryAreaBuilt();
    Scene1Game::SaveAllStaffHired();
    g.Load();
    g.Step(0.5f);  // the walking graph is scanned 0.1 s after the start
    common = Singleton<Common>::InstanceIfExists();
    ASSERT_NE(common, nullptr);
  }
  // A walker starting at `from` can get exactly to `to`: the goal's own cell is free.
  void ExpectReachable(Vec3 from, Vec3 to, const std::string& what) {
    engine::Path path = g.scene().navigation.graph.FindPath(from, to);
    ASSERT_FALSE(path.error) << what << ": " << path.errorLog;
    const Vec3 end = path.vectorPath.back();
    EXPECT_LT(e2e::FlatDistance(end, to), 0.05f)
        << what << " at (" << to.x << ", " << to.z << ") lies in a blocked cell; the walk ends at (" << end.x << ", "
        << end.z << ")";
  }
  Scene1Game g;
  Common* common = nullptr;
};

TEST_F(WalkerSpots, CustomersReachEveryRackSpotInsideTheRackVolumeAndEveryQueuePlace) {
  ASSERT_FALSE(common->customerSpawnPointArray.empty());
  for (Rack* rack : g.scene().FindObjectsOfType<Rack>()) {
    const std::string name = rack->gameObject()->name;
    engine::Transform* spot = common->GetRackAreaTrans(rack->areaType);
    ASSERT_NE(spot, nullptr) << name;
    std::vector<engine::Collider*> volumes = Triggers(g, rack, "Area");
    ASSERT_FALSE(volumes.empty()) << name << " has no volume for customers";
    // A customer aims at the spot shifted by up to half a unit in x and z.
    for (float dx : {-0.5f, 0.0f, 0.5f})
      for (float dz : {-0.5f, 0.0f, 0.5f}) {
        const Vec3 p = spot->Position() + Vec3{dx, 0, dz};
        bool touches = false;
        for (engine::Collider* v : volumes) touches = touches || Inside(v, p, kCustomerRadius);
        EXPECT_TRUE(touches) << name << ": a customer at (" << p.x << ", " << p.z << ") does not touch the rack";
        for (engine::Transform* entrance : common->customerSpawnPointArray)
          ExpectReachable(entrance->Position(), p, name + " spot");
      }
  }
  for (CheckoutCounter* counter : common->checkoutCounterList) {
    const std::string name = counter->gameObject()->name;
    // The population tops out at 6: one pays, five wait.
    EXPECT_GE(counter->quenePointArray.size(), 5u) << name;
    std::vector<engine::Transform*> places{counter->settlePoint};
    places.insert(places.end(), counter->quenePointArray.begin(), counter->quenePointArray.end());
    for (engine::Transform* entrance : common->customerSpawnPointArray)
      for (engine::Transform* place : places) ExpectReachable(entrance->Position(), place->Position(), name + " queue");
    for (engine::Transform* exit : common->endPointList)
      ExpectReachable(counter->settlePoint->Position(), exit->Position(), name + " to the exit");
  }
}

TEST_F(WalkerSpots, ThievesReachEveryStealPointAndTheEscape) {
  for (engine::Transform* entrance : common->customerSpawnPointArray)
    for (CheckoutCounter* counter : common->checkoutCounterList) {
      ExpectReachable(entrance->Position(), counter->stealPoint->Position(),
                      counter->gameObject()->name + " steal point");
      ExpectReachable(counter->stealPoint->Position(), common->escapePoint->Position(), "the escape");
    }
}

TEST_F(WalkerSpots, EmployeesReachEveryPadTheyAreSentToAndStandOnIt) {
  std::vector<Employee*> employees = g.scene().FindObjectsOfType<Employee>();
  ASSERT_EQ(employees.size(), 2u);
  for (Employee* e : employees) {
    const Vec3 start = e->transform()->Position();
    std::set<Area*> deliveries(e->rackAreaList.begin(), e->rackAreaList.end());
    if (e->recycleCan) deliveries.insert(e->recycleCan);
    std::set<Area*> suppliers;
    for (Area* target : e->rackAreaList)
      for (Area* s : target->rawAreaArray) suppliers.insert(s);
    auto check = [&](Area* area, engine::Transform* point, bool push) {
      const std::string what = e->gameObject()->name + " at " + area->gameObject()->name + (push ? " push" : " get");
      ASSERT_NE(point, nullptr) << what;
      ExpectReachable(start, point->Position(), what);
      // The employee's box (0.6 wide) must meet a pad of the right kind where it stops.
      bool onPad = false;
      for (engine::Collider* c : Triggers(g, area, "AreaGround")) {
        const AreaGround* pad = c->gameObject()->GetComponent<AreaGround>();
        if (pad && pad->isPush == push) onPad = onPad || Inside(c, point->Position(), 0.3f);
      }
      EXPECT_TRUE(onPad) << what << ": the point is on no " << (push ? "input" : "output") << " pad";
    };
    for (Area* a : deliveries) check(a, a->PushPoint, true);
    for (Area* a : suppliers) check(a, a->GetPoint, false);
  }
}

TEST_F(WalkerSpots, ThePlayerCanStepOnEveryPadAndCircle) {
  constexpr float kPlayerRadius = 0.4f;
  engine::GridGraph graph = g.scene().navigation.graph;
  graph.characterRadius = kPlayerRadius;
  graph.Scan(g.scene().physics);
  const Vec3 start = g.playerPos();
  int pads = 0;
  for (engine::Collider* c : g.scene().physics.colliders()) {
    engine::GameObject* o = c->gameObject();
    if (!c->isTrigger || !c->isActiveAndEnabled()) continue;
    if (!o->CompareTag("AreaGround") && !o->CompareTag("HireCircle") && !o->CompareTag("UpgradeCircle") &&
        !o->CompareTag("BlindBox"))
      continue;
    ++pads;
    // Some free cell from which the player's sphere overlaps the pad, and a way there.
    Vec3 mn, mx;
    c->Bounds(mn, mx);
    bool reached = false;
    for (float x = mn.x - 0.3f; x <= mx.x + 0.3f && !reached; x += graph.nodeSize / 2)
      for (float z = mn.z - 0.3f; z <= mx.z + 0.3f && !reached; z += graph.nodeSize / 2) {
        int cx, cz;
        if (!graph.WorldToCell({x, 0, z}, cx, cz) || !graph.IsWalkable(cx, cz)) continue;
        const Vec3 p = graph.CellCenter(cx, cz);
        if (!Inside(c, p, kPlayerRadius - 0.05f)) continue;
        engine::Path path = graph.FindPath(start, p);
        reached = !path.error && e2e::FlatDistance(path.vectorPath.back(), p) < 0.05f;
      }
    std::string owner = o->name;
    if (auto* a = o->GetComponentInParent<Area>()) owner = a->gameObject()->name + "/" + owner;
    EXPECT_TRUE(reached) << "the player cannot step on " << owner;
  }
  EXPECT_GT(pads, 30);
}

}  // namespace
