// Doors and the small scene components that act after all movement of a frame.
#include "characters/door.h"

#include <gtest/gtest.h>

#include "characters/character_scene.h"
#include "characters/fixed_rotate.h"
#include "characters/follow.h"
#include "characters/world_ui_camera.h"

namespace {

using test::CharacterScene;
using test::TestFigure;

// The door stands at the origin, where new figures also start. A test that needs a figure outside
// has to move it away before the first frame.
Door* MakeDoor(CharacterScene& s) {
  engine::GameObject* obj = s->CreateObject("Door");
  obj->AddComponent<engine::BoxCollider>();
  auto* door = obj->AddComponent<Door>();
  door->animator = obj->AddComponent<engine::Animator>();
  return door;
}

engine::Collider* ColliderOf(Character* c) { return c->gameObject()->GetComponent<engine::Collider>(); }

// The trigger hooks are called by hand to fix the order. The first entry opens the door, the
// second adds no new "Open", the first exit leaves one figure inside, and only the exit that
// empties the list closes it.
TEST(DoorTest, WithTwoFiguresInsideItClosesOnlyWhenTheSecondLeaves) {
  CharacterScene s;
  Door* door = MakeDoor(s);
  auto* a = s.MakeFigure(CharacterType::Customer, 0, "Customer");
  auto* b = s.MakeFigure(CharacterType::Thief, 0, "Thief");
  s.Frame();
  door->OnTriggerEnter(ColliderOf(a));
  door->OnTriggerEnter(ColliderOf(b));
  EXPECT_EQ(door->animator->TriggerCount("Open"), 1);
  door->OnTriggerExit(ColliderOf(a));
  EXPECT_EQ(door->animator->TriggerCount("Close"), 0);
  door->OnTriggerExit(ColliderOf(b));
  EXPECT_EQ(door->animator->TriggerCount("Close"), 1);
}

TEST(DoorTest, IgnoresOtherTags) {
  CharacterScene s;
  Door* door = MakeDoor(s);
  // The figure's type is Customer and only its tag differs, so the test shows that the door goes
  // by the tag.
  auto* cart = s.MakeFigure(CharacterType::Customer, 0, "Cart");
  s.Frame();
  door->OnTriggerEnter(ColliderOf(cart));
  EXPECT_EQ(door->animator->TriggerCount("Open"), 0);
  EXPECT_TRUE(door->characterList.empty());
}

TEST(DoorTest, AFigureDestroyedInTheDoorwayDoesNotKeepItOpen) {
  CharacterScene s;
  Door* door = MakeDoor(s);
  auto* customer = s.MakeFigure(CharacterType::Customer, 0, "Customer");
  s.Frame();
  door->OnTriggerEnter(ColliderOf(customer));
  // The test sends no exit for the destroyed figure. The door has to drop it from its list by
  // itself and close once the list is empty.
  s->Destroy(customer->gameObject());
  s.Frame();
  s.Frame();
  EXPECT_EQ(door->animator->TriggerCount("Close"), 1);
  EXPECT_TRUE(door->characterList.empty());
}

TEST(DoorTest, OpensForAFigureWalkingIn) {
  CharacterScene s;
  Door* door = MakeDoor(s);
  auto* walker = s.MakeFigure(CharacterType::Customer, 0, "Customer");
  // Here the engine has to detect the crossing, as no hook is called by hand. The kinematic body
  // lets the test place the walker directly, without forces moving it.
  walker->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
  // Moved out before the first step, so the figure's creation at the origin is not taken for an
  // entry.
  walker->transform()->SetPosition({5, 0, 0});
  s.Step(0.1f);
  EXPECT_EQ(door->animator->TriggerCount("Open"), 0);
  walker->transform()->SetPosition({0, 0, 0});
  s.Step(0.1f);
  EXPECT_EQ(door->animator->TriggerCount("Open"), 1);
  walker->transform()->SetPosition({5, 0, 0});
  s.Step(0.1f);
  EXPECT_EQ(door->animator->TriggerCount("Close"), 1);
}

TEST(SceneHelpers, FollowRotateAndCameraTrackTheirSources) {
  CharacterScene s;
  engine::GameObject* target = s->CreateObject("Target");
  auto* follow = s->CreateObject("Follower")->AddComponent<Follow>();
  follow->tarTrans = &target->transform;
  follow->followOffset = {0, 5, -3};
  auto* label = s->CreateObject("Label")->AddComponent<FixedRotate>();
  Common::Instance()->cameraRotate = {40, 30, 0};
  auto* cameras = s->CreateObject("Cameras")->AddComponent<WorldUICamera>();
  cameras->mainCamera = s->CreateObject("Main")->AddComponent<engine::Camera>();
  cameras->worldUICamera = s->CreateObject("WorldUI")->AddComponent<engine::Camera>();
  cameras->mainCamera->fieldOfView = 55;
  target->transform.SetPosition({2, 0, 7});
  s.Frame();
  s.Frame();
  // The expected point is (2, 0, 7) plus the offset (0, 5, -3). The comparison is exact, so the
  // follower must land on the spot at once; a smoothed approach would fail here.
  EXPECT_EQ(follow->transform()->Position(), (engine::Vec3{2, 5, 4}));
  EXPECT_LT(engine::Quat::Angle(label->transform()->Rotation(), engine::Quat::Euler(40, 30, 0)), 0.01f);
  EXPECT_FLOAT_EQ(cameras->worldUICamera->fieldOfView, 55.0f);
}

}  // namespace
