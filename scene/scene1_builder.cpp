#include "scene/scene1_builder.h"

#include "engine/resources.h"
#include "scene/scene_description.h"

bool BuildScene1(engine::Scene& scene, std::string* error) {
  (void)scene;
  auto text = engine::Resources::LoadText("scenes/Scene1");
  if (!text) {
    if (error) *error = "scenes/Scene1.json: cannot be read";
    return false;
  }
  return ParseSceneDescription(*text, "scenes/Scene1.json", error).has_value();
}
