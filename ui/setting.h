// Setting: the settings panel — music, sound and vibration switches, the music and
// sound volumes, calmer motion, the text size, the Controls page and the drop-down
// list of interface languages. Opened from the side bar (panel protocol).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"

class LanguageBtn;

class Setting : public engine::Component {
 public:
  static inline Setting* Instance = nullptr;  // set when the panel wakes

  engine::GameObject* bg = nullptr;            // dark background, shown while open
  engine::GameObject* settingPanel = nullptr;  // the panel that grows and shrinks
  engine::Canvas* panelCanvas = nullptr;       // the canvas holding the panel; enabled while open
  engine::Button *musicBtn = nullptr, *soundBtn = nullptr, *vibrationBtn = nullptr;  // knob = first child
  engine::Transform* languageArrowTrans = nullptr;                                   // (1,1,1) open, (1,-1,1) closed
  engine::Transform* languageBtnContentTrans = nullptr;                              // vertical scale 1 open, 0 closed
  std::vector<LanguageBtn*> languageBtns;
  std::array<std::string, 2> switchSprites{"switch_off", "switch_on"};  // index 0 off, 1 on
  engine::TweenHandle musicTween, soundTween, vibrationTween, languageTween;
  bool isLanguageExtand = false;
  engine::Slider *musicSlider = nullptr, *soundSlider = nullptr;        // volumes, 0-100
  engine::Text *musicVolumeText = nullptr, *soundVolumeText = nullptr;  // "80 %" on the sliders
  engine::Button* reduceMotionBtn = nullptr;                            // a switch like the three
  engine::TweenHandle reduceMotionTween;
  engine::Text* textSizeText = nullptr;  // "125 %" on the text size button

  static constexpr float kKnobX = 70.0f;  // knob's local x when on (-70 when off)

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Ini();
  void SettingBtnOnclick();
  void SettingCloseBtnOnclick();
  void MusicBtnOnclick();
  void SoundBtnOnclick();
  void VibrationBtnOnclick();
  void LanguageBtnOnclick();
  void LanguageTypeBtnOnclick(Language language);
  void UpdateLanguageBtn();
  void MusicVolumeChanged(float percent);
  void SoundVolumeChanged(float percent);
  void ReduceMotionBtnOnclick();
  void TextSizeBtnOnclick();
};
