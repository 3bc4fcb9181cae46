#include "progression/box_lid.h"

#include "core/data_manager.h"
#include "engine/scene.h"

void BoxLid::Pose(float share) {
  if (lid) lid->SetLocalRotation(engine::Quat::Euler(kOpenAngle * share, 0, 0));
  if (prize) prize->SetLocalScale({share, share, share});
}

void BoxLid::LateUpdate() {
  if (!animator) return;
  const int opens = animator->TriggerCount("Open"), idles = animator->TriggerCount("Idle");
  if (idles != idles_) {
    idles_ = idles;
    tween_.Kill();
    open_ = false;
    Pose(0);
  }
  if (opens != opens_) {
    opens_ = opens;
    open_ = true;
    tween_.Kill();
    if (DataManager::isReduceMotion) {
      Pose(1);
      return;
    }
    Pose(0);
    tween_ = scene()
                 ->tweens.To(kOpenSeconds, [this](float k) { Pose(k); })
                 .SetEase(engine::Ease::OutQuad)
                 .SetUpdate(true)
                 .SetTarget(gameObject());
  }
}
