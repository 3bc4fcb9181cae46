#include "ui/btn_ani.h"

#include "core/data_manager.h"
#include "engine/scene.h"

void BtnAni::OnPointerDown(engine::Vec2) {
  tween.Kill();
  if (DataManager::isReduceMotion) return;  // calmer motion: no bounce
  engine::Transform* t = transform();
  // A mirrored button keeps its mirroring: x bounces between -0.9 and -1.
  const float mirror = t->localScale().x < 0 ? -1.0f : 1.0f;
  tween = scene()->tweens.Scale(t, engine::Vec3{0.9f * mirror, 0.9f, 0.9f}, 0.1f).SetUpdate(true);
  tween.OnComplete([this, t, mirror] {
    tween = scene()->tweens.Scale(t, engine::Vec3{mirror, 1, 1}, 0.1f).SetUpdate(true);
  });
}
