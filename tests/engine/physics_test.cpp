// Trigger physics and the simple rigid body: enter/exit events per fixed step in a
// stable order, the rigid-body rule, enable/disable and deactivation, gravity and force.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/scene.h"
#include "probe.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Scene;
using engine::SphereCollider;
using engine::Vec3;
using enginetest::Journal;
using enginetest::Probe;

namespace {

struct PhysicsFixture : testing::Test {
  Journal j;
  Scene scene;

  GameObject* Body(const std::string& name, const Vec3& at) {
    GameObject* g = scene.CreateObject(name);
    g->transform.SetPosition(at);
    g->AddComponent<Probe>(&j, name);
    auto* body = g->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    g->AddComponent<SphereCollider>()->radius = 0.5f;
    return g;
  }
  GameObject* Pad(const std::string& name, const Vec3& at) {
    GameObject* g = scene.CreateObject(name);
    g->transform.SetPosition(at);
    g->AddComponent<Probe>(&j, name);
    g->AddComponent<BoxCollider>()->size = {2, 1, 2};
    return g;
  }
  // Trigger events of the frame, each frame being exactly one fixed step.
  Journal Step() {
    j.clear();
    scene.Frame(0.02f);
    Journal events;
    for (const auto& line : j)
      if (line.find(":Enter ") != std::string::npos || line.find(":Exit ") != std::string::npos) events.push_back(line);
    return events;
  }
};

TEST_F(PhysicsFixture, EnterAndExitComeOnceEachInAStableOrder) {
  GameObject* player = Body("player", {0, 0, 10});
  Pad("padA", {0, 0, 0});
  Pad("padB", {1, 0, 0});
  EXPECT_TRUE(Step().empty());

  player->transform.SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Step(), (Journal{"player:Enter padA", "padA:Enter player", "player:Enter padB", "padB:Enter player"}));
  EXPECT_TRUE(Step().empty());  // staying inside sends nothing more
  EXPECT_EQ(scene.physics.ContactCount(), 2u);

  player->transform.SetPosition({2.4f, 0, 0});  // still touching padB only
  EXPECT_EQ(Step(), (Journal{"player:Exit padA", "padA:Exit player"}));
  player->transform.SetPosition({0, 0, 10});
  EXPECT_EQ(Step(), (Journal{"player:Exit padB", "padB:Exit player"}));
}

// Between steps where nothing comes, goes or changes body, the sweep keeps its lists;
// a standing collider that moves, grows, turns on or is carried by its parent after
// quiet steps is still met at once.
// Each case stands at a height of its own, out of reach of the others.
TEST_F(PhysicsFixture, AStandingColliderThatMovesOrGrowsAfterQuietStepsIsMetAtOnce) {
  struct Case {
    const char* what;
    Vec3 padAt;  // beside the player at the case's height
    // Brings the pad onto the player (true) or back as it was (false), at height y.
    std::function<void(GameObject*, float y, bool onto)> change;
    std::function<void(GameObject*)> setUp = {};
  };
  const Case cases[] = {
      {"moved along x",
       {5, 0, 0},
       [](GameObject* p, float y, bool onto) {
         p->transform.SetPosition({onto ? 0.5f : 5, y, 0});
       }},
      {"moved along z only",
       {0, 0, 5},
       [](GameObject* p, float y, bool onto) {
         p->transform.SetPosition({0, y, onto ? 0.5f : 5});
       }},
      {"grown",
       {2, 0, 0},
       [](GameObject* p, float, bool onto) {
         const float side = onto ? 4 : 2;
         p->GetComponent<BoxCollider>()->size = {side, 1, side};
       }},
      {"its centre moved",
       {5, 0, 0},
       [](GameObject* p, float, bool onto) {
         p->GetComponent<BoxCollider>()->center = {onto ? -4.5f : 0, 0, 0};
       }},
      {"carried by its parent",
       {5, 0, 0},
       [](GameObject* p, float, bool onto) {
         p->transform.parent()->SetLocalPosition({onto ? -4.5f : 0, 0, 0});
       },
       [this](GameObject* p) { p->transform.SetParent(&scene.CreateObject("holder")->transform); }},
      // (switched off it leaves without an exit: it is moved away instead)
      {"switched on",
       {0.5f, 0, 0},
       [](GameObject* p, float y, bool onto) {
         if (onto)
           p->SetActive(true);
         else
           p->transform.SetPosition({5, y, 0});
       },
       [](GameObject* p) { p->SetActive(false); }},
  };
  float y = 0;
  for (const Case& c : cases) {
    y += 100;
    const std::string player = std::string("player ") + c.what, pad = std::string("pad ") + c.what;
    Body(player, {0, y, 0});
    GameObject* p = Pad(pad, c.padAt + Vec3{0, y, 0});
    if (c.setUp) c.setUp(p);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Step().empty()) << c.what;
    c.change(p, y, true);
    EXPECT_EQ(Step(), (Journal{player + ":Enter " + pad, pad + ":Enter " + player}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Step().empty()) << c.what;
    c.change(p, y, false);
    EXPECT_EQ(Step(), (Journal{player + ":Exit " + pad, pad + ":Exit " + player}));
  }
}

TEST_F(PhysicsFixture, AContactNeedsARigidbodyOnOneSide) {
  Pad("padA", {0, 0, 0});
  GameObject* loose = Pad("loose", {0.5f, 0, 0});
  EXPECT_TRUE(Step().empty());
  loose->AddComponent<Rigidbody>()->isKinematic = true;
  EXPECT_EQ(Step(), (Journal{"padA:Enter loose", "loose:Enter padA"}));
}

TEST_F(PhysicsFixture, AColliderMovesWithTheBodyOfTheParentItIsGiven) {
  Pad("padA", {0, 0, 0});
  GameObject* loose = Pad("loose", {0.5f, 0, 0});
  GameObject* carrier = scene.CreateObject("carrier");
  carrier->transform.SetPosition({0.5f, 0, 0});
  carrier->AddComponent<Rigidbody>()->isKinematic = true;
  EXPECT_TRUE(Step().empty());
  loose->transform.SetParent(&carrier->transform);
  EXPECT_EQ(Step(), (Journal{"padA:Enter loose", "loose:Enter padA"}));
  loose->transform.SetParent(nullptr);
  EXPECT_EQ(Step(), (Journal{"padA:Exit loose", "loose:Exit padA"}));
}

TEST_F(PhysicsFixture, ADisabledColliderDropsItsContactsAndReentersWhenEnabled) {
  GameObject* player = Body("player", {0, 0, 0});
  auto* pad = Pad("pad", {0, 0, 0})->GetComponent<BoxCollider>();
  EXPECT_EQ(Step().size(), 2u);

  pad->SetEnabled(false);
  EXPECT_EQ(scene.physics.ContactCount(), 0u);
  EXPECT_TRUE(Step().empty());  // no exit for a disabled collider
  pad->SetEnabled(true);
  EXPECT_EQ(Step(), (Journal{"player:Enter pad", "pad:Enter player"}));

  // The body's own collider works the same way.
  player->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_TRUE(Step().empty());
  player->GetComponent<SphereCollider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (Journal{"player:Enter pad", "pad:Enter player"}));
}

// A walker's collider switched off, moved while off and switched on again meets what
// it stands on when it comes back, and nothing it left while off; switched off and on
// within one frame it enters again what it still stands on.
TEST_F(PhysicsFixture, AWalkersColliderSwitchedOnAfterMovingWhileOffMeetsWhereItIsNow) {
  struct Case {
    const char* what;
    Vec3 from, to;  // where it stands when switched off, and where it is switched on
    bool entersAgain;
  };
  const Case cases[] = {
      {"moved onto the pad", {4, 0, 0}, {0.5f, 0, 0}, true},
      {"moved off the pad", {0.5f, 0, 0}, {4, 0, 0}, false},
      {"moved along the pad", {-0.5f, 0, 0}, {0.5f, 0, 0}, true},
      {"switched back at once", {0.5f, 0, 0}, {0.5f, 0, 0}, true},
  };
  float y = 0;
  for (const Case& c : cases) {
    y += 100;
    const std::string player = std::string("player ") + c.what, pad = std::string("pad ") + c.what;
    GameObject* p = Body(player, c.from + Vec3{0, y, 0});
    Pad(pad, {0, y, 0});
    GameObject* other = Body("other " + player, {4, y, 0});  // a walker standing by all along
    for (int i = 0; i < 3; ++i) Step();
    auto* collider = p->GetComponent<SphereCollider>();
    collider->SetEnabled(false);
    if (&c != &cases[3]) {
      EXPECT_TRUE(Step().empty()) << c.what << ": switched off, it sends no exit";
      p->transform.SetPosition(c.to + Vec3{0, y, 0});
      EXPECT_TRUE(Step().empty()) << c.what << ": moving while off meets nothing";
    }
    collider->SetEnabled(true);
    Journal expected;
    if (c.entersAgain) expected = {player + ":Enter " + pad, pad + ":Enter " + player};
    // Back beside the other walker it meets it again too (their pair numbers come first).
    const bool byOther = c.to.x > 3;
    if (byOther)
      expected.insert(expected.begin(), {player + ":Enter other " + player, "other " + player + ":Enter " + player});
    EXPECT_EQ(Step(), expected) << c.what;
    EXPECT_TRUE(Step().empty()) << c.what << ": staying sends nothing more";
    scene.Destroy(other);
  }
}

TEST_F(PhysicsFixture, DeactivatingAnObjectDropsItsContacts) {
  GameObject* holder = scene.CreateObject("holder");
  GameObject* player = Body("player", {0, 0, 0});
  player->transform.SetParent(&holder->transform);
  Pad("pad", {0, 0, 0});
  EXPECT_EQ(Step().size(), 2u);

  holder->SetActive(false);
  EXPECT_EQ(scene.physics.ContactCount(), 0u);
  EXPECT_TRUE(Step().empty());
  holder->SetActive(true);
  EXPECT_EQ(Step(), (Journal{"player:Enter pad", "pad:Enter player"}));

  scene.Destroy(player);
  EXPECT_EQ(scene.physics.ContactCount(), 0u);
  EXPECT_TRUE(Step().empty());
}

TEST_F(PhysicsFixture, AColliderMadeDuringAFrameMeetsItsContactsAfterItStarts) {
  GameObject* spawner = Pad("spawner", {0, 0, 10});
  Pad("pad", {0, 0, 0});
  Step();
  spawner->GetComponent<Probe>()->onUpdate = [&] {
    if (scene.time.frameCount == 2) Body("customer", {0, 0, 0});
  };
  scene.Frame(0.04f);  // two fixed steps after the customer was made
  EXPECT_EQ(Step(), (Journal{"pad:Enter customer", "customer:Enter pad"}));
}

// A body standing still where a trigger appears is reported as entered on the next
// step, however the trigger appears: made there, its object switched on there, its
// collider enabled there, or grown from nothing there (as a newly built spot grows).
// Each case stands at a height of its own, after quiet steps.
TEST_F(PhysicsFixture, ATriggerAppearingAroundAStillBodyReportsItEntered) {
  struct Case {
    const char* what;
    // Makes the pad at `at` in the state it starts in, hidden or not yet there.
    std::function<GameObject*(const std::string& name, Vec3 at)> prepare;
    std::function<void(GameObject*&, const std::string& name, Vec3 at)> appear;
  };
  const Case cases[] = {
      {"made", [](const std::string&, Vec3) -> GameObject* { return nullptr; },
       [this](GameObject*& p, const std::string& name, Vec3 at) { p = Pad(name, at); }},
      {"switched on",
       [this](const std::string& name, Vec3 at) {
         GameObject* p = Pad(name, at);
         p->SetActive(false);
         return p;
       },
       [](GameObject*& p, const std::string&, Vec3) { p->SetActive(true); }},
      {"enabled",
       [this](const std::string& name, Vec3 at) {
         GameObject* p = Pad(name, at);
         p->GetComponent<BoxCollider>()->SetEnabled(false);
         return p;
       },
       [](GameObject*& p, const std::string&, Vec3) { p->GetComponent<BoxCollider>()->SetEnabled(true); }},
      {"grown from nothing under a hidden parent",
       [this](const std::string& name, Vec3 at) {
         GameObject* holder = scene.CreateObject("holder " + name);
         holder->transform.SetPosition(at);
         GameObject* p = Pad(name, at + Vec3{0.3f, 0, 0});
         p->transform.SetParent(&holder->transform, true);
         holder->SetActive(false);
         return p;
       },
       [this](GameObject*& p, const std::string&, Vec3) {
         engine::Transform* holder = p->transform.parent();
         holder->gameObject()->SetActive(true);
         holder->SetLocalScale({0, 0, 0});
         const std::string name = p->name, player = "player " + name.substr(4);
         EXPECT_EQ(Step(), (Journal{player + ":Enter " + name, name + ":Enter " + player}))
             << "a point-sized pad inside the body touches it";
         for (float s : {0.25f, 0.5f, 1.0f}) {
           holder->SetLocalScale({s, s, s});
           EXPECT_TRUE(Step().empty()) << "growing sends nothing more";
         }
         p = nullptr;  // met already
       }},
  };
  float y = 0;
  for (const Case& c : cases) {
    y += 100;
    const std::string player = std::string("player ") + c.what, pad = std::string("pad ") + c.what;
    const Vec3 at{0, y, 0};
    Body(player, at);
    GameObject* p = c.prepare(pad, at);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Step().empty()) << c.what;
    c.appear(p, pad, at);
    if (p) {
      EXPECT_EQ(Step(), (Journal{player + ":Enter " + pad, pad + ":Enter " + player})) << c.what;
    }
    EXPECT_TRUE(Step().empty()) << c.what << ": staying sends nothing more";
    EXPECT_EQ(scene.physics.ContactCount(), static_cast<std::size_t>(&c - cases) + 1) << c.what;
  }
}

TEST_F(PhysicsFixture, SpheresAndBoxesOverlapByTheirShapes) {
  GameObject* player = Body("player", {0, 0, 0});
  Pad("pad", {0, 0, 0});
  // Beyond the box's corner but inside its bounds grown by the radius: no contact.
  player->transform.SetPosition({1.45f, 0, 1.45f});
  EXPECT_TRUE(Step().empty());
  player->transform.SetPosition({1.3f, 0, 0});
  EXPECT_EQ(Step().size(), 2u);
}

// A solid body (a walker) standing still beside a solid wall stays where it is, step
// after step, and is pushed out at once when the wall comes into it or it grows or
// steps into the wall, however long it stood still before.
TEST_F(PhysicsFixture, AStillSolidBodyIsPushedOutOfAWallThatComesIntoIt) {
  struct Case {
    const char* what;
    std::function<void(GameObject* body, GameObject* wall)> change;
  };
  const Case cases[] = {
      {"the wall moved",
       [](GameObject*, GameObject* wall) {
         wall->transform.SetPosition(wall->transform.Position() + Vec3{-0.3f, 0, 0});
       }},
      {"the wall grew",
       [](GameObject*, GameObject* wall) {
         wall->GetComponent<BoxCollider>()->size = {2.6f, 1, 2};
       }},
      {"the body grew", [](GameObject* body, GameObject*) { body->GetComponent<SphereCollider>()->radius = 0.8f; }},
      {"the body stepped into it",
       [](GameObject* body, GameObject*) {
         body->transform.SetPosition(body->transform.Position() + Vec3{0.3f, 0, 0});
       }},
      {"the wall switched on",
       [](GameObject*, GameObject* wall) {
         wall->SetActive(false);
         wall->transform.SetPosition(wall->transform.Position() + Vec3{-0.3f, 0, 0});
         wall->SetActive(true);
       }},
  };
  // Pushing works in the ground plane, so each case stands along z apart from the others.
  float z = 0;
  for (const Case& c : cases) {
    z += 100;
    GameObject* body = Body(std::string("walker ") + c.what, {0, 0, z});
    body->GetComponent<SphereCollider>()->isTrigger = false;
    GameObject* wall = Pad(std::string("wall ") + c.what, {1.6f, 0, z});  // its face 0.1 beyond the body
    wall->GetComponent<BoxCollider>()->isTrigger = false;
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(body->transform.Position(), (Vec3{0, 0, z})) << c.what << ": clear of the wall, it stays";
    c.change(body, wall);
    Step();
    const float face =
        wall->GetComponent<BoxCollider>()->WorldCenter().x - wall->GetComponent<BoxCollider>()->WorldHalfExtents().x;
    const float radius = body->GetComponent<SphereCollider>()->WorldRadius();
    EXPECT_NEAR(body->transform.Position().x, face - radius, 1e-4f) << c.what << ": pushed out to touch the wall";
    const Vec3 pushed = body->transform.Position();
    Step();
    EXPECT_EQ(body->transform.Position(), pushed) << c.what << ": once out, it stays";
  }
}

// A body that meets pads without walking: it grows, its collider's centre shifts, or
// what holds it carries it; after quiet steps it meets the pad at once and leaves it
// at once when changed back.
TEST_F(PhysicsFixture, AStillBodyThatGrowsShiftsOrIsCarriedMeetsAPadAtOnce) {
  struct Case {
    const char* what;
    std::function<void(GameObject* body, bool onto)> change;
    bool held = false;
  };
  const Case cases[] = {
      {"grown", [](GameObject* b, bool onto) { b->GetComponent<SphereCollider>()->radius = onto ? 2.5f : 0.5f; }},
      {"its centre shifted",
       [](GameObject* b, bool onto) {
         b->GetComponent<SphereCollider>()->center = {onto ? 2.0f : 0.0f, 0, 0};
       }},
      {"carried",
       [](GameObject* b, bool onto) {
         b->transform.parent()->SetLocalPosition({onto ? 2.0f : 0.0f, 0, 0});
       },
       true},
  };
  float y = 0;
  for (const Case& c : cases) {
    y += 100;
    const std::string player = std::string("player ") + c.what, pad = std::string("pad ") + c.what;
    GameObject* b = Body(player, {0, y, 0});
    if (c.held) {
      b->transform.SetParent(&scene.CreateObject("holder " + player)->transform);
    }
    Pad(pad, {3, y, 0});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Step().empty()) << c.what;
    c.change(b, true);
    EXPECT_EQ(Step(), (Journal{player + ":Enter " + pad, pad + ":Enter " + player})) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Step().empty()) << c.what;
    c.change(b, false);
    EXPECT_EQ(Step(), (Journal{player + ":Exit " + pad, pad + ":Exit " + player})) << c.what;
  }
}

// World bounds of a box collider's shape (local centre and size on a transform of
// unit scale), from its eight corners.
struct Box {
  Vec3 mn, mx;
};
Box BoxOf(const engine::Transform& t, Vec3 center, Vec3 size) {
  Box b{t.TransformPoint(center), t.TransformPoint(center)};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 c =
        t.TransformPoint(center + Vec3{(corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 0.5f : -0.5f) * size.y,
                                       (corner & 4 ? 0.5f : -0.5f) * size.z});
    b.mn = {std::min(b.mn.x, c.x), std::min(b.mn.y, c.y), std::min(b.mn.z, c.z)};
    b.mx = {std::max(b.mx.x, c.x), std::max(b.mx.y, c.y), std::max(b.mx.z, c.z)};
  }
  return b;
}
// How far apart two bounds are along the axis where they are furthest apart; below
// zero they overlap on every axis.
float BoundsGap(const Box& a, const Box& b) {
  return std::max(
      {a.mn.x - b.mx.x, b.mn.x - a.mx.x, a.mn.y - b.mx.y, b.mn.y - a.mx.y, a.mn.z - b.mx.z, b.mn.z - a.mx.z});
}
// The distance from a sphere's surface to a box (on a transform of unit scale); below
// zero they overlap.
float SphereGap(Vec3 c, float r, const engine::Transform& t, Vec3 center, Vec3 size) {
  Vec3 local = t.InverseTransformPoint(c) - center;
  local.x = std::clamp(local.x, -size.x / 2, size.x / 2);
  local.y = std::clamp(local.y, -size.y / 2, size.y / 2);
  local.z = std::clamp(local.z, -size.z / 2, size.z / 2);
  return (t.TransformPoint(local + center) - c).Length() - r;
}

// Walkers crossing a field of pads, by small steps and long jumps, some turning or
// growing on the way, some switched off for a while, meet at every step exactly the
// pads and walkers their shapes overlap: what each step's tests reuse from the steps
// before (shapes, the pads near each walker) never hides a contact or keeps a stale one.
TEST_F(PhysicsFixture, WalkersAmongPadsMeetExactlyWhatTheyOverlapAtEveryStep) {
  std::vector<GameObject*> pads;
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 4; ++k) {
      GameObject* p = Pad("pad" + std::to_string(i) + "_" + std::to_string(k), {i * 2.5f, 0, k * 3.0f});
      p->GetComponent<BoxCollider>()->size = {0.6f + 0.3f * static_cast<float>((i + k) % 3), 1, 1.2f};
      pads.push_back(p);
    }
  GameObject* bench = Pad("long bench", {6, 0, -2});  // long along x: near every column
  bench->GetComponent<BoxCollider>()->size = {16, 1, 0.5f};
  pads.push_back(bench);
  GameObject* turned = Pad("turned pad", {4, 0, 5});
  turned->transform.SetEulerAngles({0, 45, 0});
  pads.push_back(turned);

  // A sphere walker, and a box walker whose collider sits off its centre on a child.
  std::vector<GameObject*> walkers{Body("ball", {-2, 0, 0})};
  GameObject* cart = scene.CreateObject("cart");
  cart->transform.SetPosition({14, 0, 9});
  auto* cartBody = cart->AddComponent<Rigidbody>();
  cartBody->useGravity = false;
  cartBody->isKinematic = true;
  GameObject* basket = scene.CreateObject("basket", &cart->transform);
  basket->AddComponent<Probe>(&j, "basket");
  auto* box = basket->AddComponent<BoxCollider>();
  box->size = {0.8f, 1, 0.5f};
  box->center = {0.3f, 0, 0.2f};
  walkers.push_back(basket);

  std::set<std::string> met;  // "walker:pad" from the events
  int enters = 0;
  std::uint32_t seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int step = 0; step < 600; ++step) {
    GameObject* mover = step % 2 ? walkers[0] : cart;
    engine::Transform& t = mover->transform;
    const float roll = next(0, 1);
    if (roll < 0.05f) {
      t.SetPosition({next(-2, 15), 0, next(-3, 10)});  // a long jump
    } else {
      Vec3 at = t.Position() + Vec3{next(-0.15f, 0.15f), 0, next(-0.15f, 0.15f)};
      at.x = std::clamp(at.x, -2.0f, 15.0f);
      at.z = std::clamp(at.z, -3.0f, 10.0f);
      t.SetPosition(at);
    }
    if (mover == cart && roll > 0.9f) t.SetEulerAngles({0, next(0, 360), 0});
    if (mover == walkers[0] && roll > 0.95f) t.SetLocalScale(Vec3::One() * next(0.5f, 2));
    if (step % 97 == 50) box->SetEnabled(false);
    if (step % 97 == 70) box->SetEnabled(true);
    for (const std::string& line : Step()) {
      const auto colon = line.find(':');
      const std::string self = line.substr(0, colon);
      if (self != "ball" && self != "basket") continue;
      const bool enter = line.compare(colon + 1, 6, "Enter ") == 0;
      const std::string key = self + ":" + line.substr(line.find(' ') + 1);
      if (enter) {
        ++enters;
        EXPECT_TRUE(met.insert(key).second) << "entered twice: " << key << " at step " << step;
      } else {
        EXPECT_EQ(met.erase(key), 1u) << "left without entering: " << key << " at step " << step;
      }
    }
    // A switched-off collider drops its contacts without an exit.
    if (!box->enabled())
      std::erase_if(met, [](const std::string& k) { return k.rfind("basket:", 0) == 0 || k == "ball:basket"; });
    // Checked against the geometry worked out here from the transforms alone, where
    // the shapes are clearly apart or clearly overlap (rounding aside).
    auto check = [&](const std::string& key, float gap) {
      if (gap < -1e-3f) {
        EXPECT_EQ(met.count(key), 1u) << key << " overlap but are not in contact at step " << step;
      } else if (gap > 1e-3f) {
        EXPECT_EQ(met.count(key), 0u) << key << " are apart but in contact at step " << step;
      }
    };
    const Vec3 ball = walkers[0]->transform.Position();
    const float radius = 0.5f * walkers[0]->transform.LossyScale().x;
    const Box basketBox = BoxOf(basket->transform, box->center, box->size);
    for (GameObject* p : pads) {
      const Box padBox = BoxOf(p->transform, {}, p->GetComponent<BoxCollider>()->size);
      check("ball:" + p->name, SphereGap(ball, radius, p->transform, {}, p->GetComponent<BoxCollider>()->size));
      if (box->enabled()) check("basket:" + p->name, BoundsGap(basketBox, padBox));
    }
    if (box->enabled()) check("ball:basket", SphereGap(ball, radius, basket->transform, box->center, box->size));
    if (::testing::Test::HasFailure()) FAIL() << "at step " << step;
  }
  EXPECT_GT(enters, 20) << "the walkers met pads often on their way";
}

TEST_F(PhysicsFixture, GravityDropsABodyToTheGroundWhereItComesToRest) {
  GameObject* coin = scene.CreateObject("coin");
  coin->transform.SetPosition({0, 5, 0});
  auto* body = coin->AddComponent<Rigidbody>();
  body->velocity = {3, 0, -2};
  scene.Run(0.5f, 0.02f);
  EXPECT_LT(coin->transform.Position().y, 5.0f - 1.0f);  // about g t^2 / 2 = 1.2
  EXPECT_GT(coin->transform.Position().y, 0.0f);
  scene.Run(5.0f, 0.02f);
  EXPECT_FLOAT_EQ(coin->transform.Position().y, body->groundHeight);
  EXPECT_EQ(body->velocity, Vec3{});
  const Vec3 rest = coin->transform.Position();
  scene.Run(1.0f, 0.02f);
  EXPECT_EQ(coin->transform.Position(), rest);
}

TEST_F(PhysicsFixture, AddForceActsForOneStepOnly) {
  GameObject* coin = scene.CreateObject("coin");
  coin->transform.SetPosition({0, 1, 0});
  auto* body = coin->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->mass = 2;
  body->AddForce({100, 0, 0});
  scene.Frame(0.02f);
  EXPECT_FLOAT_EQ(body->velocity.x, 1.0f);  // F dt / m
  scene.Run(0.2f, 0.02f);
  EXPECT_FLOAT_EQ(body->velocity.x, 1.0f);
  EXPECT_NEAR(coin->transform.Position().x, 0.22f, 1e-4f);
}

}  // namespace
