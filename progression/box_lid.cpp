/*
 * Poses a lid and its prize by polling the animator's trigger counts after each update and
 * comparing them with the last ones seen. A change either snaps the pose or starts a tween that
 * drives Pose from 0 to 1.
 */
#include "progression/box_lid.h"

#include "core/data_manager.h"
#include "engine/scene.h"

void BoxLid::Pose(float share) {
  // Half open, share 0.5 turns the lid 55 degrees.
  if (lid) lid->SetLocalRotation(engine::Quat::Euler(kOpenAngle * share, 0, 0));
  if (prize) prize->SetLocalScale({share, share, share});
}

void BoxLid::LateUpdate() {
  if (!animator) return;
  const int opens = animator->TriggerCount("Open"), idles = animator->TriggerCount("Idle");
  if (opens == opens_ && idles == idles_) return;
  // The last trigger decides: the box may have been hidden while both came.
  const bool opened = opens != opens_ && animator->lastTrigger() == "Open";
  opens_ = opens, idles_ = idles;
  tween_.Kill();
  open_ = opened;
  if (!opened || DataManager::isReduceMotion) return Pose(opened ? 1.0f : 0.0f);
  Pose(0);
  tween_ = scene()
               ->tweens.To(kOpenSeconds, [this](float k) { Pose(k); })
               .SetEase(engine::Ease::OutQuad)
               .SetUpdate(true)
               .SetTarget(gameObject());
}
