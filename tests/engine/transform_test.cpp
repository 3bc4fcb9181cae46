// Transforms and rotations: re-parenting keeps the world pose, point conversions
// round-trip, Euler angles round-trip, LookRotation, and the turning sense of y.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"

using engine::Quat;
using engine::Scene;
using engine::Vec3;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TransformParent, SetParentKeepsTheWorldPose) {
  Scene scene;
  engine::GameObject* parent = scene.CreateObject("parent");
  parent->transform.SetLocalPosition({3, 1, -2});
  parent->transform.SetLocalRotation(Quat::Euler(0, 90, 0));
  parent->transform.SetLocalScale({2, 2, 2});
  engine::GameObject* child = scene.CreateObject("child");
  child->transform.SetLocalPosition({1, 2, 3});
  child->transform.SetLocalRotation(Quat::Euler(10, 20, 30));
  const Vec3 pos = child->transform.Position();
  const Quat rot = child->transform.Rotation();

  child->transform.SetParent(&parent->transform);
  ExpectNear(child->transform.Position(), pos);
  EXPECT_LT(Quat::Angle(child->transform.Rotation(), rot), 0.01f);
  ExpectNear(child->transform.LossyScale(), Vec3::One());
  ExpectNear(child->transform.localScale(), {0.5f, 0.5f, 0.5f});
  ASSERT_EQ(parent->transform.children().size(), 1u);

  child->transform.SetParent(nullptr);
  ExpectNear(child->transform.Position(), pos);
  EXPECT_TRUE(parent->transform.children().empty());

  // Without keeping the world pose the local values stay and the world pose follows.
  child->transform.SetLocalPosition({1, 0, 0});
  child->transform.SetParent(&parent->transform, false);
  ExpectNear(child->transform.Position(), {3, 1, -4});
}

TEST(TransformParent, PointConversionsRoundTrip) {
  Scene scene;
  engine::GameObject* root = scene.CreateObject("root");
  root->transform.SetLocalPosition({5, 0, 5});
  root->transform.SetLocalRotation(Quat::Euler(0, 45, 0));
  root->transform.SetLocalScale({1.5f, 1.5f, 1.5f});
  engine::GameObject* leaf = scene.CreateObject("leaf", &root->transform);
  leaf->transform.SetLocalPosition({0, 2, 1});
  leaf->transform.SetLocalRotation(Quat::Euler(30, 0, 10));

  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-4, 0.5f, 7}}) {
    ExpectNear(leaf->transform.InverseTransformPoint(leaf->transform.TransformPoint(p)), p);
    ExpectNear(leaf->transform.TransformPoint(leaf->transform.InverseTransformPoint(p)), p);
  }
  ExpectNear(root->transform.TransformPoint({0, 0, 1}), Vec3{5, 0, 5} + Quat::Euler(0, 45, 0) * Vec3{0, 0, 1.5f});
}

class EulerRoundTrip : public testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, GivesBackTheSameRotation) {
  const Quat q = Quat::Euler(GetParam());
  const Vec3 e = q.EulerAngles();
  EXPECT_LT(Quat::Angle(Quat::Euler(e), q), 0.05f) << e.x << ", " << e.y << ", " << e.z;
  for (float a : {e.x, e.y, e.z}) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(TypicalAngles, EulerRoundTrip,
                         testing::Values(Vec3{0, 0, 0}, Vec3{90, 0, 0}, Vec3{-90, 30, 0}, Vec3{60, 60, 0},
                                         Vec3{0, 0, 85}, Vec3{100, 180, 0}, Vec3{89.5f, 30, 20}, Vec3{0, 270, 0},
                                         Vec3{30, -45, 15}));

TEST(Euler, IsTheProductOfItsThreeAxisTurnsBitForBit) {
  // Saved poses and replays rely on the very same bits, zero angles included.
  for (const Vec3& d :
       {Vec3{0, 0, 17.3f}, Vec3{0, -40, 0}, Vec3{12, 0, 0}, Vec3{-0.0f, 0, 5}, Vec3{0, 0, 0}, Vec3{30, -45, 15}}) {
    const Quat general =
        (Quat::AngleAxis(d.y, Vec3::Up()) * Quat::AngleAxis(d.x, Vec3::Right()) * Quat::AngleAxis(d.z, Vec3::Forward()))
            .Normalized();
    EXPECT_TRUE(engine::Same(Quat::Euler(d), general)) << d.x << ", " << d.y << ", " << d.z;
  }
}

TEST(EulerAngles, ReadBackPlainAnglesAsGiven) {
  ExpectNear(Quat::Euler(60, 60, 0).EulerAngles(), {60, 60, 0}, 0.01f);
  ExpectNear(Quat::Euler(0, 0, 85).EulerAngles(), {0, 0, 85}, 0.01f);
  ExpectNear(Quat::Euler(90, 0, 0).EulerAngles(), {90, 0, 0}, 0.01f);
  ExpectNear(Quat::Euler(-30, 0, 0).EulerAngles(), {330, 0, 0}, 0.01f);
  // x beyond 90 reads as the same rotation with y and z turned half way round.
  ExpectNear(Quat::Euler(100, 180, 0).EulerAngles(), {80, 0, 180}, 0.01f);
}

TEST(Rotation, APositiveYTurnIsClockwiseSeenFromAbove) {
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Right(), {0, 0, -1});
  // x tips the forward axis down, z rolls the right axis up.
  ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});
  ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());

  Scene scene;
  engine::GameObject* g = scene.CreateObject("g");
  g->transform.SetEulerAngles({0, 90, 0});
  ExpectNear(g->transform.Forward(), Vec3::Right());
}

class LookRotationCase : public testing::TestWithParam<Vec3> {};

TEST_P(LookRotationCase, PointsForwardAlongTheDirectionWithUpKeptUp) {
  const Vec3 dir = GetParam();
  const Quat q = Quat::LookRotation(dir);
  ExpectNear(q * Vec3::Forward(), dir.Normalized());
  EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-4f);  // no roll
  EXPECT_GT((q * Vec3::Up()).y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, LookRotationCase,
                         testing::Values(Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{-1, 0, 0}, Vec3{3, 0, 4},
                                         Vec3{1, 1, 1}, Vec3{-2, -1, 0.5f}));

TEST(LookRotation, StraightUpAndZeroDoNotBreak) {
  ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
  const Quat none = Quat::LookRotation({0, 0, 0});
  EXPECT_LT(Quat::Angle(none, Quat::Identity()), 1e-3f);

  Scene scene;
  engine::GameObject* g = scene.CreateObject("g");
  g->transform.SetPosition({1, 0, 1});
  g->transform.LookAt({1, 0, 5});
  ExpectNear(g->transform.Forward(), Vec3::Forward());
  g->transform.LookAt({-3, 0, 1});
  ExpectNear(g->transform.Forward(), {-1, 0, 0});
}

}  // namespace

// World poses are kept between queries: every way a pose can change must show at once
// in the poses below it, and the answers must be those of a fresh walk to the root.
TEST(TransformWorldPose, FollowsEveryChangeAboveIt) {
  Scene scene;
  engine::GameObject* root = scene.CreateObject("root");
  engine::GameObject* mid = scene.CreateObject("mid", &root->transform);
  engine::GameObject* leaf = scene.CreateObject("leaf", &mid->transform);
  engine::GameObject* other = scene.CreateObject("other");
  other->transform.SetLocalPosition({0, 5, 0});
  mid->transform.SetLocalPosition({1, 0, 0});
  leaf->transform.SetLocalPosition({0, 0, 2});
  ExpectNear(leaf->transform.Position(), {1, 0, 2});

  root->transform.SetLocalPosition({10, 0, 0});  // the root moves: the whole subtree follows
  ExpectNear(leaf->transform.Position(), {11, 0, 2});
  root->transform.SetLocalRotation(Quat::Euler(0, 90, 0));
  ExpectNear(leaf->transform.Position(), {12, 0, -1});
  mid->transform.SetLocalScale({3, 3, 3});
  ExpectNear(leaf->transform.Position(), {16, 0, -1});
  ExpectNear(leaf->transform.LossyScale(), {3, 3, 3});
  mid->transform.SetLocalPosition(mid->transform.localPosition() + Vec3{0, 1, 0});
  ExpectNear(leaf->transform.Position(), {16, 1, -1});

  leaf->transform.SetParent(&other->transform, false);
  ExpectNear(leaf->transform.Position(), {0, 5, 2});
  leaf->transform.SetParent(nullptr, false);
  ExpectNear(leaf->transform.Position(), {0, 0, 2});
  mid->transform.SetLocalPosition({-4, 0, 0});
  ExpectNear(leaf->transform.Position(), {0, 0, 2});  // no longer below mid
}

TEST(TransformWorldPose, ASiblingReadInBetweenDoesNotHideTheNextMove) {
  Scene scene;
  engine::GameObject* root = scene.CreateObject("root");
  engine::GameObject* a = scene.CreateObject("a", &root->transform);
  engine::GameObject* b = scene.CreateObject("b", &root->transform);
  engine::GameObject* below = scene.CreateObject("below", &b->transform);
  b->transform.SetLocalPosition({0, 0, 1});
  ExpectNear(below->transform.Position(), {0, 0, 1});
  root->transform.SetLocalPosition({1, 0, 0});
  ExpectNear(a->transform.Position(), {1, 0, 0});  // reads the root again, not b
  root->transform.SetLocalPosition({2, 0, 0});
  ExpectNear(b->transform.Position(), {2, 0, 1});
  ExpectNear(below->transform.Position(), {2, 0, 1});
  root->transform.SetLocalPosition({2, 0, 0});  // the same place: nothing to redo
  b->transform.SetLocalRotation(Quat::Euler(0, 90, 0));
  below->transform.SetLocalPosition({0, 0, 1});
  ExpectNear(below->transform.Position(), {3, 0, 1});
}

TEST(TransformWorldPose, AChildOfADestroyedParentIsPlacedFromItsNewParent) {
  Scene scene;
  engine::GameObject* first = scene.CreateObject("first");
  first->transform.SetLocalPosition({7, 0, 0});
  engine::GameObject* child = scene.CreateObject("child", &first->transform);
  ExpectNear(child->transform.Position(), {7, 0, 0});
  child->transform.SetParent(nullptr, false);
  scene.Destroy(first);
  scene.Frame(0.02f);
  // A new parent may take the freed one's memory; the pose must still be made anew.
  engine::GameObject* second = scene.CreateObject("second");
  second->transform.SetLocalPosition({0, 0, 3});
  child->transform.SetParent(&second->transform, false);
  ExpectNear(child->transform.Position(), {0, 0, 3});
}

// A walker moves and turns step after step while the points it carries (hands, a
// basket with a load in it) are read only now and then, some often, some once: each
// read gives the pose worked out from the walker's pose at that moment.
TEST(TransformWorldPose, AWalkersChildrenReadNowAndThenFollowItsEveryMove) {
  Scene scene;
  engine::GameObject* walker = scene.CreateObject("walker");
  std::vector<engine::GameObject*> hands;
  for (int i = 0; i < 6; ++i) {
    hands.push_back(scene.CreateObject("hand" + std::to_string(i), &walker->transform));
    hands.back()->transform.SetLocalPosition({0.1f * static_cast<float>(i), 1, 0.5f});
  }
  engine::GameObject* load = scene.CreateObject("load", &hands[2]->transform);
  load->transform.SetLocalPosition({0, 0.5f, 0});
  for (int step = 1; step <= 40; ++step) {
    const Vec3 at{0.1f * static_cast<float>(step), 0, -0.05f * static_cast<float>(step)};
    const Quat turn = Quat::Euler(0, 9.0f * static_cast<float>(step), 0);
    walker->transform.SetLocalPosition(at);
    if (step % 5 == 0) walker->transform.SetLocalRotation(turn);
    ExpectNear(walker->transform.Position(), at);  // the walker itself is read every step
    const Quat facing = walker->transform.Rotation();
    // hand 0 every step, hand 1 every third, the load every seventh, the rest once.
    std::vector<engine::GameObject*> read{hands[0]};
    if (step % 3 == 0) read.push_back(hands[1]);
    if (step == 20) read.insert(read.end(), hands.begin() + 3, hands.end());
    for (engine::GameObject* h : read) ExpectNear(h->transform.Position(), at + facing * h->transform.localPosition());
    if (step % 7 == 0) ExpectNear(load->transform.Position(), at + facing * Vec3{0.2f, 1.5f, 0.5f});
  }
}
