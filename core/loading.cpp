#include "core/loading.h"

#include "core/scene_data.h"
#include "engine/device.h"

namespace {
constexpr float kStartWait = 0.2f;
constexpr float kBarTime = 2.0f;
}  // namespace

void Loading::Awake() {
  engine::Device::keepAwake = true;
  engine::Device::runInBackground = true;
}

void Loading::Start() {
  engine::Scene& s = *scene();
  s.tweens.Delay(kStartWait).SetTarget(gameObject()).OnComplete([this, &s] {
    op = s.LoadSceneAsync("Scene1");
    SceneData::SetSceneID("Scene1");
    op->allowSceneActivation = false;
    // The bar always runs its full 2 s; the game scene shows when it ends, or when
    // loading ends if that is later.
    s.tweens
        .Float(0.0f, 1.0f, kBarTime,
               [this](float t) {
                 if (loadingSlider) loadingSlider->SetValue(t);
                 if (logo) logo->SetLocalScale({t, t, t});
               })
        .SetEase(engine::Ease::Linear)
        .SetTarget(gameObject())
        .OnComplete([this] {
          if (op) op->allowSceneActivation = true;
        });
  });
}
