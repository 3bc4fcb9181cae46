// The screen interface of Scene1: the joystick, the money counter, both side bars,
// the tips, the novice arrows, the staff circles and every full-screen panel.
#pragma once

#include "engine/scene.h"
#include "scene/scene_description.h"
#include "scene/scene_index.h"

class MainManager;
class MainQuests;
class PlayerController;

struct HudContext {
  engine::Scene& scene;
  const SceneDescription& d;
  const SceneIndex& index;
  MainManager* main;
  PlayerController* player;
  // Filled by BuildHud.
  MainQuests* quests = nullptr;
  engine::GameObject* hudCanvas = nullptr;
  engine::GameObject* panelCanvas = nullptr;
};

void BuildHud(HudContext& hud);
