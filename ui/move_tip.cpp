#include "ui/move_tip.h"

#include "characters/gesture_controller.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "engine/scene.h"

void MoveTip::Update() {
  GestureController* knob = Singleton<GestureController>::InstanceIfExists();
  const bool dragged = knob && knob->downType == DownType::Move;
  // Keys held while a panel is open walk nobody, so they do not count as walking.
  const engine::Vec2 keys = PlayerController::keyboardDirection;
  const bool walkedByKeys = (keys.x != 0 || keys.y != 0) && MainManager::curUIPanel == UIPanel::Main;
  if (dragged || walkedByKeys) scene()->Destroy(gameObject());
}
