/*
 * Keeps the settings panel in step with the stored settings. Ini paints the controls from
 * DataManager without motion; after that each handler stores the change first, shows what
 * DataManager now holds, and then tells the audio or motion code to take it up. Opening and
 * closing pass through MainManager::curUIPanel, which lets one panel hold the screen at a time.
 * The knob and list tweens are kept in handles so that a quick second press can stop the one still
 * running.
 */
#include "ui/setting.h"

#include <cmath>
#include <string>

#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/config.h"
#include "core/data_manager.h"
#include "core/main_manager.h"
#include "core/statics.h"
#include "engine/localization.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "ui/controls_section.h"
#include "ui/language_btn.h"

namespace {

void ResetInstance() { Setting::Instance = nullptr; }

engine::Transform* Knob(const engine::Button* btn) {
  // A button without children simply has no knob; both callers then change only its picture.
  if (!btn || btn->transform()->children().empty()) return nullptr;
  return btn->transform()->children().front();
}

}  // namespace

void Setting::Awake() {
  RegisterStaticReset(&ResetInstance);
  Instance = this;
}

void Setting::OnDestroy() {
  // Another panel may have woken and taken the pointer meanwhile; only the current holder clears
  // it.
  if (Instance == this) Instance = nullptr;
}

void Setting::Start() { Ini(); }

namespace {

// Sets the knob and picture at once, for the first painting; SlideSwitch is the animated
// counterpart used on a press.
void ShowSwitch(const Setting& setting, const engine::Button* btn, bool on) {
  if (!btn) return;
  if (engine::Transform* knob = Knob(btn)) {
    engine::Vec3 p = knob->localPosition();
    p.x = on ? Setting::kKnobX : -Setting::kKnobX;
    knob->SetLocalPosition(p);
  }
  if (auto* image = btn->gameObject()->GetComponent<engine::Image>()) image->sprite = setting.switchSprites[on ? 1 : 0];
}

// Moves the knob to the side of the new value and repaints the switch.
engine::TweenHandle SlideSwitch(const Setting& setting, engine::Button* btn, bool on) {
  if (!btn) return {};
  // The picture changes immediately while the knob is still sliding, so the new state can be read
  // at once.
  if (auto* image = btn->gameObject()->GetComponent<engine::Image>()) image->sprite = setting.switchSprites[on ? 1 : 0];
  engine::Transform* knob = Knob(btn);
  if (!knob) return {};
  return btn->scene()
      ->tweens.LocalMoveX(knob, on ? Setting::kKnobX : -Setting::kKnobX, CommonUnit::UIAniDur)
      .SetUpdate(true);
}

}  // namespace

namespace {

std::string Percent(int value) { return std::to_string(value) + " %"; }

// Either part may be null. The change handlers pass no slider, since the slider is where the new
// value came from.
void ShowVolume(engine::Slider* slider, engine::Text* text, int percent) {
  if (slider) slider->SetValue(static_cast<float>(percent));
  if (text) text->text = Percent(percent);
}

}  // namespace

void Setting::Ini() {
  ShowSwitch(*this, musicBtn, DataManager::isMusicEnable);
  ShowSwitch(*this, soundBtn, DataManager::isSoundEnable);
  ShowSwitch(*this, vibrationBtn, DataManager::isVibrationEnable);
  ShowSwitch(*this, reduceMotionBtn, DataManager::isReduceMotion);
  ShowVolume(musicSlider, musicVolumeText, DataManager::musicVolume);
  ShowVolume(soundSlider, soundVolumeText, DataManager::soundVolume);
  if (textSizeText) textSizeText->text = Percent(DataManager::textSize);
  UpdateLanguageBtn();
}

void Setting::MusicVolumeChanged(float percent) {
  // Rounds to the nearest whole percent, so 79.6 is saved as 80. The label is then written from
  // DataManager's value rather than from the argument.
  DataManager::SaveMusicVolume(static_cast<int>(std::lround(percent)));
  ShowVolume(nullptr, musicVolumeText, DataManager::musicVolume);
  AudioManager::UpdateMusicState();
}

void Setting::SoundVolumeChanged(float percent) {
  DataManager::SaveSoundVolume(static_cast<int>(std::lround(percent)));
  ShowVolume(nullptr, soundVolumeText, DataManager::soundVolume);
  AudioManager::UpdateSoundState();
  AudioManager::PlayClickSound();  // heard at the new volume
}

void Setting::ReduceMotionBtnOnclick() {
  // Stops a slide still under way, so two tweens never pull the same knob to opposite sides.
  reduceMotionTween.Kill();
  // Must come before the slide and ApplyReduceMotion, since the knob's target is read from the
  // updated flag.
  DataManager::UpdateAndSaveReduceMotion();
  reduceMotionTween = SlideSwitch(*this, reduceMotionBtn, DataManager::isReduceMotion);
  MainManager::ApplyReduceMotion();
  AudioManager::PlayClickSound();
}

void Setting::TextSizeBtnOnclick() {
  DataManager::UpdateAndSaveTextSize();
  if (textSizeText) textSizeText->text = Percent(DataManager::textSize);
  AudioManager::PlayClickSound();
}

void Setting::SettingBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Main) return;
  AudioManager::PlayClickSound();
  MainManager::curUIPanel = UIPanel::Setting;
  CommonUnit::PauseGame();
  if (bg) bg->SetActive(true);
  if (settingPanel) {
    settingPanel->transform.SetLocalScale({0, 0, 0});
    // The pause has already begun, so the tween is set to run regardless of it.
    scene()->tweens.Scale(&settingPanel->transform, Common::UIScale_S, CommonUnit::UIAniDur).SetUpdate(true);
  }
  if (panelCanvas) panelCanvas->SetEnabled(true);
  if (auto* main = MainManager::InstanceIfExists()) main->HideLeftRightBar();
}

void Setting::SettingCloseBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Setting) return;
  // From the Controls page the close key goes back to the settings first.
  if (ControlsSection* controls = ControlsSection::InstanceIfExists(); controls && controls->isOpen()) {
    // One press closes only the Controls page; curUIPanel stays at Setting, so the next press gets
    // past this check and closes the panel.
    controls->CloseBtnOnclick();
    return;
  }
  AudioManager::PlayClickSound();
  MainManager::curUIPanel = UIPanel::Main;
  // The game goes on at once here, without waiting for the panel to finish shrinking.
  CommonUnit::ContinueGame();
  if (bg) bg->SetActive(false);
  if (settingPanel) {
    engine::Canvas* canvas = panelCanvas;
    scene()->tweens.Scale(&settingPanel->transform, 0.0f, CommonUnit::UIAniDur).SetUpdate(true).OnComplete([canvas] {
      // The canvas stays enabled until the shrink ends, or the panel would vanish before its
      // animation could be seen.
      if (canvas) canvas->SetEnabled(false);
    });
  } else if (panelCanvas) {
    panelCanvas->SetEnabled(false);
  }
  if (auto* main = MainManager::InstanceIfExists()) main->ShowLeftRightBar();
}

void Setting::MusicBtnOnclick() {
  musicTween.Kill();
  DataManager::UpdateAndSaveMusicData();
  musicTween = SlideSwitch(*this, musicBtn, DataManager::isMusicEnable);
  AudioManager::UpdateMusicState();
  AudioManager::PlayClickSound();
}

void Setting::SoundBtnOnclick() {
  soundTween.Kill();
  DataManager::UpdateAndSaveSoundData();
  soundTween = SlideSwitch(*this, soundBtn, DataManager::isSoundEnable);
  AudioManager::UpdateSoundState();
  // After the new state applies: heard only when sound was just switched on.
  AudioManager::PlayClickSound();
}

void Setting::VibrationBtnOnclick() {
  vibrationTween.Kill();
  DataManager::UpdateAndSaveVibrationData();
  vibrationTween = SlideSwitch(*this, vibrationBtn, DataManager::isVibrationEnable);
  AudioManager::PlayClickSound();
}

namespace {

// Opens or closes the language list; the arrow flips back only once the list is shut.
engine::TweenHandle AnimateLanguageList(Setting& setting, bool open) {
  // Opening and closing drive the same vertical scale, so the earlier tween has to go before a new
  // one starts.
  setting.languageTween.Kill();
  engine::Transform* content = setting.languageBtnContentTrans;
  engine::Transform* arrow = setting.languageArrowTrans;
  if (open) {
    if (arrow) arrow->SetLocalScale({1, 1, 1});
    if (!content) return {};
    return setting.scene()->tweens.ScaleY(content, 1.0f, CommonUnit::UIAniDur).SetUpdate(true);
  }
  if (!content) {
    // With no list there is no animation to wait for, so the arrow turns to its closed position
    // right away.
    if (arrow) arrow->SetLocalScale({1, -1, 1});
    return {};
  }
  return setting.scene()->tweens.ScaleY(content, 0.0f, CommonUnit::UIAniDur).SetUpdate(true).OnComplete([arrow] {
    if (arrow) arrow->SetLocalScale({1, -1, 1});
  });
}

}  // namespace

void Setting::LanguageBtnOnclick() {
  AudioManager::PlayClickSound();
  isLanguageExtand = !isLanguageExtand;
  // The flag is flipped first because it chooses the direction: from false it becomes true and the
  // list opens.
  languageTween = AnimateLanguageList(*this, isLanguageExtand);
}

void Setting::LanguageTypeBtnOnclick(Language language) {
  AudioManager::PlayClickSound();
  const std::string name(ToString(language));
  engine::Prefs::Global().SetString("Language", name);
  engine::Localization::SetLanguage(name);
  Config::UpdateLanguage();
  // Comes after Config::UpdateLanguage because each button compares its own language with
  // Config::curLanguage to decide whether it is the chosen one.
  UpdateLanguageBtn();
  // Set outright rather than flipped, so choosing a language shuts the list whatever state it was
  // in.
  isLanguageExtand = false;
  languageTween = AnimateLanguageList(*this, false);
}

void Setting::UpdateLanguageBtn() {
  for (LanguageBtn* btn : languageBtns)
    if (btn) btn->UpdateBtn();
}
