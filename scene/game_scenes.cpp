#include "scene/game_scenes.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "scene/loading_scene.h"
#include "scene/scene1_builder.h"

const std::vector<std::string>& ShopSceneIds() {
  static const std::vector<std::string> kShops = {"Scene1", "Scene2"};
  return kShops;
}

void RegisterGameScenes() {
  engine::Scene::RegisterScene(kLoadingSceneName, [](engine::Scene& scene) { BuildLoadingScene(scene); });
  for (const std::string& id : ShopSceneIds())
    engine::Scene::RegisterScene(id, [id](engine::Scene& scene) {
      std::string error;
      if (!BuildShopScene(scene, id, &error)) engine::Log::Write(id + " could not be built: " + error);
    });
}
