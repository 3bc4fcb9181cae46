/*
 * Moves the price label as the player steps on and off the pad, and passes both events on to the
 * area that takes the payment.
 */
#include "areas/build_area.h"

#include "areas/area.h"
#include "core/common_unit.h"
#include "engine/scene.h"

namespace {
constexpr float kPoppedScale = 1.2f;
}

void BuildArea::Enter() {
  tween.Kill();
  lift.Kill();
  if (canvasTrans) {
    // Taken once: read again while the label is still falling, it would make the label creep
    // upwards.
    if (!labelRestY_) labelRestY_ = canvasTrans->localPosition().y;
    tween = scene()->tweens.Scale(canvasTrans, kPoppedScale, CommonUnit::UIAniDur);
    lift = scene()->tweens.LocalMoveY(canvasTrans, *labelRestY_ + kLabelLift, CommonUnit::UIAniDur);
  }
  if (area) area->BuildAreaEnter();
}

void BuildArea::Exit() {
  tween.Kill();
  lift.Kill();
  if (canvasTrans) {
    tween = scene()->tweens.Scale(canvasTrans, 1.0f, CommonUnit::UIAniDur);
    if (labelRestY_) lift = scene()->tweens.LocalMoveY(canvasTrans, *labelRestY_, CommonUnit::UIAniDur);
  }
  if (area) area->BuildAreaExit();
}

void BuildArea::UpdateNeedMoneyText(std::int32_t num) {
  if (needMoneyText) needMoneyText->text = CommonUnit::IntegerFormat(num);
  // A price of 200 with 50 owed fills 0.75; a price of 0 would divide by zero.
  if (paidSlider && area && area->buildPrice > 0)
    paidSlider->SetValue(1.0f - static_cast<float>(num) / static_cast<float>(area->buildPrice));
}
