// ThiefArrow: the scene's arrow over the player that points at the thief who stole,
// from the theft until the thief is caught or escapes, with an arrow at the screen's
// edge while the thief is off screen. Shown and hidden by Thief.
#pragma once

#include "core/singleton.h"
#include "engine/object.h"

class ThiefArrow : public Singleton<ThiefArrow> {
 public:
  engine::Transform* thiefTrans = nullptr;  // null while hidden
  engine::GameObject* edgeArrow = nullptr;  // on a screen canvas; points to the thief off screen

  void Start() override;
  void LateUpdate() override;
  void ShowThiefArrow(engine::Transform* trans);
  void HideThiefArrow();

 private:
  engine::WeakRef<engine::GameObject> thief_;  // so a thief gone without hiding is never read
};
