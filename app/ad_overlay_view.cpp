/*
 * Builds the ad screen once, hidden, and then copies the SDK's overlay state onto it in every
 * LateUpdate. The view keeps no ad state of its own: the close button only calls AdsSdk::Close,
 * and the screen disappears when a later LateUpdate reads isShowing as false.
 */
#include "app/ad_overlay_view.h"

#include <cmath>
#include <string>

#include "engine/ads_sdk.h"
#include "engine/localization.h"
#include "scene/ui_builder.h"

void AdOverlayView::AddTo(engine::Scene& scene) {
  // A second call on the same scene keeps the overlay it finds.
  if (scene.FindObjectOfType<AdOverlayView>(true)) return;
  scene.CreateObject("AdOverlay")->AddComponent<AdOverlayView>();
}

void AdOverlayView::Awake() {
  engine::Scene& s = *scene();
  engine::GameObject* canvas = MakeCanvas(s, "AdOverlayCanvas", 100);
  canvas->transform.SetParent(transform(), false);
  root_ = MakeImage(s, canvas->transform, "AdScreen", {540, 960}, {1080, 1920}, "background", {0.08f, 0.08f, 0.12f, 1},
                    true);
  MakeTermText(s, root_->transform, "Title", {0, 300}, "StrAdTitle", 54, {1, 1, 1, 1}, {900, 90});
  MakeImage(s, root_->transform, "Art", {0, 40}, {420, 420}, "gift", {1, 1, 1, 1});
  countdown_ = MakeText(s, root_->transform, "Countdown", {0, -260}, "", 64, {1, 0.9f, 0.4f, 1}, {900, 100});
  engine::Button* close = MakeButton(s, root_->transform, "Close", {430, 860}, {130, 130}, "btn_close", {1, 1, 1, 1},
                                     [] { engine::AdsSdk::Close(); });
  closeLabel_ = MakeText(s, close->gameObject()->transform, "X", {0, 0}, "X", 60, {1, 1, 1, 1}, {130, 130});
  // Hides the screen image only; this component's own object is left active.
  root_->SetActive(false);
}

void AdOverlayView::LateUpdate() {
  engine::AdOverlay ad = engine::AdsSdk::Overlay();
  if (root_->activeSelf() != ad.isShowing) root_->SetActive(ad.isShowing);
  if (!ad.isShowing) return;
  // In the game's language; the count replaces "{0}" in the translation.
  if (ad.rewardEarned) {
    countdown_->text = engine::Localization::Get("StrAdEarned");
    return;
  }
  std::string text = engine::Localization::Get("StrAdCountdown");
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once no time remains.
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(ad.secondsLeft)));
  // A translation without the placeholder still shows the count, added at the end after a space.
  if (const std::size_t at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, seconds);
  else
    text += " " + seconds;
  countdown_->text = text;
}
