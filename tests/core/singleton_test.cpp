// Singleton<T>: the scene's active instance is found, else one is made on an object
// named "(singleton) T"; once the instance is destroyed there is none for that type.
#include "core/singleton.h"

#include <gtest/gtest.h>

#include "support/game_scene.h"

// A manager of its own for these tests, outside any namespace so its name reads plainly.
class SingletonProbe : public Singleton<SingletonProbe> {};

namespace {

class SingletonTest : public ::testing::Test {
 protected:
  test::GameScene game;
};

TEST_F(SingletonTest, TheActiveInstanceInTheSceneIsFound) {
  auto* placed = game->CreateObject("Ledger")->AddComponent<SingletonProbe>();
  game.Frame();
  EXPECT_EQ(SingletonProbe::Instance(), placed);
  EXPECT_EQ(SingletonProbe::InstanceIfExists(), placed);
  EXPECT_EQ(game.CountObjects("(singleton) SingletonProbe"), 0);
}

TEST_F(SingletonTest, WithNoneActiveOneIsCreatedOnceUnderTheTypesName) {
  // An inactive object does not count.
  engine::GameObject* inactive = game->CreateObject("Shelved");
  inactive->AddComponent<SingletonProbe>();
  inactive->SetActive(false);
  EXPECT_EQ(SingletonProbe::InstanceIfExists(), nullptr) << "only looks, never creates";
  SingletonProbe* made = SingletonProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->gameObject(), inactive);
  EXPECT_EQ(made->gameObject()->name, "(singleton) SingletonProbe");
  EXPECT_EQ(SingletonProbe::Instance(), made);
  EXPECT_EQ(game.CountObjects("(singleton) SingletonProbe"), 1);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedThereIsNone) {
  SingletonProbe* made = SingletonProbe::Instance();
  ASSERT_NE(made, nullptr);
  game->Destroy(made->gameObject());
  game.Frame();
  EXPECT_EQ(SingletonProbe::Instance(), nullptr);
  EXPECT_EQ(SingletonProbe::InstanceIfExists(), nullptr);
  EXPECT_TRUE(SingletonProbe::applicationIsQuitting);
  EXPECT_EQ(game.CountObjects("(singleton) SingletonProbe"), 0) << "a second one was made";

  // A new game scene starts afresh.
  game.Relaunch();
  EXPECT_FALSE(SingletonProbe::applicationIsQuitting);
  EXPECT_NE(SingletonProbe::Instance(), nullptr);
}

}  // namespace
