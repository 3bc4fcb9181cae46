// Help: the help panel, opened from the side bar and closed by its close button
// (panel protocol: only from UIPanel::Main, pauses the game while open).
// The component sits on the help panel's root object, hidden at start.
#pragma once

#include "core/singleton.h"

class Help : public Singleton<Help> {
 public:
  engine::GameObject* panelBG = nullptr;    // the dark background
  engine::GameObject* helpPanel = nullptr;  // the panel that grows and shrinks

  void Awake() override;
  void Start() override;
  void HelpBtnOnclick();
  void CloseBtnOnclick();
};
