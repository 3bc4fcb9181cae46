// The object pool: first in, first out per name; names are case-sensitive.
#include <gtest/gtest.h>

#include "support/game_scene.h"

namespace {

// Checks that the pool hands objects back in the order they were pushed, with a separate queue for
// each exact name. PushObj deactivates an object and moves it under the pool; GetObj reverses
// both, or builds a new object from the prefab when the queue of that name is empty.
TEST(PoolManagerTest, ReusesTheFirstPushedObjectOfAName) {
  test::GameScene game;
  PoolManager* pool = game.Pool();
  const engine::Prefab corn = test::ItemPrefab(ItemType::Corn);
  engine::Transform* hand = &game->CreateObject("Hand")->transform;
  engine::GameObject* first = pool->GetObj(corn, "Corn");
  engine::GameObject* second = pool->GetObj(corn, "Corn");
  // Parented to a hand first, so the check below shows that PushObj really moves the object.
  first->transform.SetParent(hand);
  pool->PushObj(first);
  pool->PushObj(second);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform.parent(), pool->transform());

  engine::GameObject* reused = pool->GetObj(corn, "Corn");
  EXPECT_EQ(reused, first);
  EXPECT_TRUE(reused->activeSelf());
  EXPECT_EQ(reused->transform.parent(), nullptr);
  EXPECT_EQ(pool->GetObj(corn, "Corn"), second);
  // Both pushed objects are out again, so the queue is empty and a third object must be made. It
  // carries the requested name, under which it can be pooled later.
  engine::GameObject* fresh = pool->GetObj(corn, "Corn");
  EXPECT_NE(fresh, first);
  EXPECT_NE(fresh, second);
  EXPECT_EQ(fresh->name, "Corn");
}

TEST(PoolManagerTest, NamesAreCaseSensitive) {
  test::GameScene game;
  PoolManager* pool = game.Pool();
  const engine::Prefab wool = test::ItemPrefab(ItemType::Wool);
  engine::GameObject* pushed = pool->GetObj(wool, "Wool");
  pool->PushObj(pushed);
  engine::GameObject* lower = pool->GetObj(wool, "wool");
  EXPECT_NE(lower, pushed);
  EXPECT_EQ(lower->name, "wool");
  // The lookup for "wool" must leave the object queued under "Wool" untouched.
  EXPECT_EQ(pool->pooldic["Wool"].size(), 1u);
}

}  // namespace
