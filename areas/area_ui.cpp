/*
 * Scales the label towards fixed sizes, ending the running tween first so that two do not pull on
 * it at once.
 */
#include "areas/area_ui.h"

#include "core/common_unit.h"
#include "engine/scene.h"

void AreaUI::Enter() {
  tween.Kill();
  tween = scene()->tweens.Scale(transform(), 1.2f, CommonUnit::UIAniDur);
}

void AreaUI::Exit() {
  tween.Kill();
  tween = scene()->tweens.Scale(transform(), 1.0f, CommonUnit::UIAniDur);
}

void AreaUI::UpdatePushItemText(const std::string& str) {
  if (pushItemText) pushItemText->text = str;
}
