#include "scene/game_scenes.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "scene/loading_scene.h"
#include "scene/scene1_builder.h"

void RegisterGameScenes() {
  engine::Scene::RegisterScene(kLoadingSceneName, [](engine::Scene& scene) { BuildLoadingScene(scene); });
  engine::Scene::RegisterScene(kGameSceneName, [](engine::Scene& scene) {
    std::string error;
    if (!BuildScene1(scene, &error)) engine::Log::Write("Scene1 could not be built: " + error);
  });
}
