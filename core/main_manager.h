// MainManager: the game scene's bootstrap and screen-state owner — the current
// full-screen panel, the two side bars, the camera blends, the one-time start-up
// trigger, rescans of the walking graph, and scripted camera shots.
#pragma once

#include "core/enums.h"
#include "core/singleton.h"
#include "engine/camera.h"
#include "engine/navigation.h"
#include "engine/ui.h"

class MainManager : public Singleton<MainManager> {
 public:
  static inline UIPanel curUIPanel = UIPanel::Main;
  engine::CameraDirector* mainBrain = nullptr;
  engine::Button* button = nullptr;  // start-up trigger; its handlers run once after start
  engine::Transform* leftBar = nullptr;
  engine::Transform* rightBar = nullptr;
  engine::Navigation* pathGraph = nullptr;
  float leftPos = 0, rightPos = 0;

  void Awake() override;
  void Start() override;
  void ScanPathGraph();
  void ShowLeftRightBar();
  void HideLeftRightBar();
  void StartCVC();
  // Camera shots cut instead of flying while the player's calmer motion is on.
  static void ApplyReduceMotion();
  void StopCVC();
  void ShowEventCVC(const engine::Vec3& position);
};
