#include "scene/loading_scene.h"

#include "core/config.h"
#include "core/loading.h"
#include "scene/ui_builder.h"

void BuildLoadingScene(engine::Scene& scene) {
  // The language holder chooses the interface language when it wakes and stays for
  // the game scene (a second one, on a later visit, removes itself).
  scene.CreateObject("Config")->AddComponent<Config>();
  engine::GameObject* canvas = MakeCanvas(scene, "LoadingCanvas", 0);
  MakeImage(scene, canvas->transform, "Background", {540, 960}, {1080, 1920}, "background", {0.55f, 0.8f, 0.45f, 1});
  engine::GameObject* logo =
      MakeImage(scene, canvas->transform, "Logo", {540, 1150}, {640, 360}, "logo", {1.0f, 0.85f, 0.3f, 1});
  MakeText(scene, logo->transform, "Title", {0, 0}, "Farm to Shelf", 90, {0.35f, 0.2f, 0.1f, 1});
  engine::Slider* slider = MakeSlider(scene, canvas->transform, "LoadingSlider", {540, 500}, {700, 50});
  auto* loading = scene.CreateObject("Loading")->AddComponent<Loading>();
  loading->logo = &logo->transform;
  loading->loadingSlider = slider;
}
