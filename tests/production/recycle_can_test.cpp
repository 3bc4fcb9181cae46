// The recycle can: drops the whole hand at once, one push sound, goods back in the
// pool when they land; works with no area built; hides an employee's recycle marker.
#include "production/recycle_can.h"

#include <gtest/gtest.h>

#include "areas/area_ground.h"
#include "production/production_scene.h"
#include "staff/employee.h"

namespace {

using test::ProductionScene;

// Checks that the recycle can empties a hand, makes one push sound and returns the goods to the
// pool once they have landed. The helper builds a can with a child pad, so the can has one child
// at rest, and goods in flight are counted as further children. Tests fill the hand first, then go
// through the pad, the can's entry or the employee call.
RecycleCan* MakeCan(ProductionScene& s) {
  s.scene().BeginBuild();
  engine::GameObject* root = s.scene().CreateObject("RecycleCan");
  root->transform.SetLocalPosition({-5, 0, 0});
  auto* can = root->AddComponent<RecycleCan>();
  engine::GameObject* pad = s.scene().CreateObject("AreaGround", &root->transform);
  pad->tag = "AreaGround";
  pad->AddComponent<AreaGround>()->isPush = true;
  s.scene().EndBuild();
  return can;
}

TEST(RecycleCan, AnEmptyHandDropsNothingAndHearsNothing) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer();
  RecycleCan* can = MakeCan(s);
  can->Enter(0, player);
  EXPECT_EQ(s.PushSounds(), 0);
  EXPECT_TRUE(can->transform()->children().size() == 1u) << "only its pad";
}

// No corn is pooled at 0.25 s, and all five goods are by 0.35 s: two corn plus one each of bread,
// wool and honey.
TEST(RecycleCan, AMixedHandOfFiveFliesInAtOnceAndIsPooledWhenItLands) {
  ProductionScene s;
  PlayerController* player = s.MakePlayer(6);
  RecycleCan* can = MakeCan(s);
  s.Hold(player, {ItemType::Corn, ItemType::Bread, ItemType::Wool, ItemType::Corn, ItemType::Honey});
  // Nothing is built anywhere: the can's pad takes the player anyway.
  can->gameObject()->GetComponentInChildren<AreaGround>()->Enter(player);
  EXPECT_TRUE(player->handItemList.empty());
  EXPECT_EQ(s.PushSounds(), 1);
  EXPECT_EQ(can->transform()->children().size(), 6u) << "five goods in flight and the pad";
  EXPECT_TRUE(SceneData::GetString(can->SaveKey()).empty()) << "the can keeps no record";
  s.Step(0.25f);
  EXPECT_EQ(s.Pooled(ItemType::Corn), 0);
  s.Step(0.1f);
  EXPECT_EQ(s.Pooled(ItemType::Corn), 2);
  EXPECT_EQ(s.Pooled(ItemType::Bread) + s.Pooled(ItemType::Wool) + s.Pooled(ItemType::Honey), 3);
}

TEST(RecycleCan, AnEmployeeDropsItsHandAndHidesItsRecycleMarker) {
  ProductionScene s;
  RecycleCan* can = MakeCan(s);
  s.scene().BeginBuild();
  engine::GameObject* obj = s.scene().CreateObject("Employee");
  auto* employee = obj->AddComponent<Employee>();
  employee->employeeUI = s.scene().CreateObject("RecycleMarker", &obj->transform);
  // Needed before Hold, which seats the goods on the hand points by index.
  s.AddHandPoints(employee);
  s.scene().EndBuild();
  s.Hold(employee, {ItemType::Corn, ItemType::Sunflower, ItemType::Corn});
  can->EmployeePushItem(employee);
  EXPECT_TRUE(employee->handItemList.empty());
  // The marker was created active, so being inactive now is the result of the drop.
  EXPECT_FALSE(employee->employeeUI->activeSelf());
}

}  // namespace
