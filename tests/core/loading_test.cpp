// The loading scene: screen kept awake, the 2 s bar and logo, and the game scene
// activated only when the bar has run.
#include "core/loading.h"

#include <gtest/gtest.h>

#include "support/game_scene.h"

namespace {

TEST(LoadingTest, GameSceneActivatesOnlyAfterTheTwoSecondBar) {
  test::GameScene game;
  engine::Scene::RegisterScene("Scene1", [](engine::Scene& scene) { scene.CreateObject("FarmRoot"); });
  SceneData::SetSceneID("Boot");
  engine::Device::keepAwake = engine::Device::runInBackground = false;

  game->BeginBuild();
  engine::GameObject* root = game->CreateObject("Loading");
  auto* loading = root->AddComponent<Loading>();
  loading->loadingSlider = game->CreateObject("Slider", &root->transform)->AddComponent<engine::Slider>();
  loading->logo = &game->CreateObject("Logo", &root->transform)->transform;
  loading->logo->SetLocalScale({0, 0, 0});
  game->EndBuild();
  EXPECT_TRUE(engine::Device::keepAwake);
  EXPECT_TRUE(engine::Device::runInBackground);

  game.Step(0.1f);
  EXPECT_EQ(loading->op, nullptr) << "loading starts after 0.2 s";
  game.Step(1.2f);  // 1.3 s: the bar is at (1.3 - 0.2) / 2
  ASSERT_NE(loading->op, nullptr);
  EXPECT_EQ(SceneData::GetSceneID(), "Scene1");
  EXPECT_FALSE(loading->op->allowSceneActivation);
  EXPECT_NEAR(loading->loadingSlider->value, 0.55f, 0.02f);
  EXPECT_NEAR(loading->logo->localScale().x, 0.55f, 0.02f);

  game.Step(0.8f);  // 2.1 s: loaded long ago, the bar still runs
  EXPECT_EQ(game->activeSceneName(), "");
  EXPECT_EQ(game->Find("FarmRoot"), nullptr);

  game.Step(0.2f);
  EXPECT_EQ(game->activeSceneName(), "Scene1");
  EXPECT_NE(game->Find("FarmRoot"), nullptr);
  EXPECT_EQ(game->Find("Loading"), nullptr);
}

}  // namespace
