// SaveNotice: the small plate under the money counter that tells the player, while it
// holds, that the progress of this run is not being saved and why (a full disk, a
// store another program holds, a folder that cannot be written). It reads the save's
// state every frame; the same cause is written once to the log.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

class SaveNotice : public engine::Component {
 public:
  engine::GameObject* plate = nullptr;  // shown only while saving fails
  engine::Text* text = nullptr;

  void Start() override;
  void Update() override;
};
