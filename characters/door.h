// Door: opens while any figure (player, employee, customer, thief) stands in its
// doorway and closes when the last one has gone.
#pragma once

#include <vector>

#include "engine/animator.h"
#include "engine/physics.h"

class Character;

class Door : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  // Figures now in the doorway; a figure destroyed in the doorway drops out.
  std::vector<engine::WeakRef<Character>> characterList;

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  // A figure destroyed inside never reports leaving: drop it, and close if it was the last.
  void LateUpdate() override;

 private:
  void DropGone();
};
