#include "ui/move_tip.h"

#include "characters/gesture_controller.h"
#include "engine/scene.h"

void MoveTip::Update() {
  GestureController* knob = Singleton<GestureController>::InstanceIfExists();
  if (knob && knob->downType == DownType::Move) scene()->Destroy(gameObject());
}
