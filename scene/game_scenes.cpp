/*
 * Keeps the list of shop scene ids and registers a builder for the loading scene and for each
 * shop, with Loading given the same list.
 */
#include "scene/game_scenes.h"

#include <algorithm>

#include "core/loading.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "scene/loading_scene.h"
#include "scene/scene1_builder.h"

const std::vector<std::string>& ShopSceneIds() {
  static const std::vector<std::string> kShops = {"Scene1", "Scene2"};
  return kShops;
}

bool IsShopScene(const std::string& name) {
  return std::find(ShopSceneIds().begin(), ShopSceneIds().end(), name) != ShopSceneIds().end();
}

void RegisterGameScenes() {
  Loading::shopIds = ShopSceneIds();
  engine::Scene::RegisterScene(kLoadingSceneName, [](engine::Scene& scene) { BuildLoadingScene(scene); });
  for (const std::string& id : ShopSceneIds())
    engine::Scene::RegisterScene(id, [id](engine::Scene& scene) {
      // A failed build is only logged, with the reason left in `error`; the caller of this builder
      // is not told.
      std::string error;
      if (!BuildShopScene(scene, id, &error)) engine::Log::Write(id + " could not be built: " + error);
    });
}
