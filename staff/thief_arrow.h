// ThiefArrow: the scene's arrow that points at the thief who stole, from the theft
// until the thief is caught or escapes. Shown and hidden by Thief.
#pragma once

#include "core/singleton.h"
#include "engine/object.h"

class ThiefArrow : public Singleton<ThiefArrow> {
 public:
  engine::Transform* thiefTrans = nullptr;  // null while hidden

  void Start() override;
  void LateUpdate() override;
  void ShowThiefArrow(engine::Transform* trans);
  void HideThiefArrow();

 private:
  engine::WeakRef<engine::GameObject> thief_;  // so a thief gone without hiding is never read
};
