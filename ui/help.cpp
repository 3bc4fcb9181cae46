/*
 * Takes turns with the other panels through MainManager::curUIPanel: opening needs Main, closing
 * needs Help, so a second press of the same button changes nothing. Opening pauses the game and
 * grows the panel from nothing; closing reverses this, and the game goes on only once the panel
 * has shrunk.
 */
#include "ui/help.h"

#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"

void Help::Awake() {
  // Taken as the instance while still active: it is hidden at start, and the
  // single-instance search only sees active objects.
  Instance();
}

void Help::Start() { gameObject()->SetActive(false); }

void Help::HelpBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Main) return;
  MainManager::curUIPanel = UIPanel::Help;
  gameObject()->SetActive(true);
  if (panelBG) panelBG->SetActive(true);
  if (helpPanel) helpPanel->SetActive(true);
  CommonUnit::PauseGame();
  if (helpPanel) {
    helpPanel->transform.SetLocalScale({0, 0, 0});
    scene()->tweens.Scale(&helpPanel->transform, Common::UIScale_S, CommonUnit::UIAniDur).SetUpdate(true);
  }
  AudioManager::PlayClickSound();
  if (auto* main = MainManager::InstanceIfExists()) main->HideLeftRightBar();
}

void Help::CloseBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Help) return;
  MainManager::curUIPanel = UIPanel::Main;
  if (helpPanel) {
    engine::GameObject* panel = helpPanel;
    // The game is still paused here, so this tween has to run during the pause: its completion is
    // what hides the panel and ends that pause.
    scene()->tweens.Scale(&panel->transform, 0.0f, CommonUnit::UIAniDur).SetUpdate(true).OnComplete([panel] {
      panel->SetActive(false);
      CommonUnit::ContinueGame();
    });
  } else {
    CommonUnit::ContinueGame();
  }
  if (panelBG) panelBG->SetActive(false);
  if (auto* main = MainManager::InstanceIfExists()) main->ShowLeftRightBar();
}
