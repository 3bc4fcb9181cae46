/*
 * Picks the shop scene, loads it in the background after a short wait and holds its activation
 * until the bar animation completes. Steps are chained through tween callbacks targeted at this
 * object.
 */
#include "core/loading.h"

#include <algorithm>

#include "core/scene_data.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {
constexpr float kStartWait = 0.2f;
constexpr float kBarTime = 2.0f;
}  // namespace

std::string Loading::ShopToLoad() {
  auto known = [](const std::string& id) { return std::find(shopIds.begin(), shopIds.end(), id) != shopIds.end(); };
  // An unknown request is not final: it falls through to the saved shop, and only then to the
  // default.
  if (!requestedShop.empty() && known(requestedShop)) return requestedShop;
  const engine::Prefs& prefs = engine::Prefs::Global();
  if (!prefs.HasKey(kCurShopKey)) return "Scene1";
  const std::string saved = prefs.GetString(kCurShopKey);
  if (known(saved)) return saved;
  // The saved text is cut to 40 characters to keep the log line short.
  engine::Log::Write(std::string(kCurShopKey) + ": \"" + saved.substr(0, 40) + "\" is not a shop; starting in Scene1");
  return "Scene1";
}

void Loading::Awake() {
  engine::Device::keepAwake = true;
  engine::Device::runInBackground = true;
}

void Loading::Start() {
  engine::Scene& s = *scene();
  s.tweens.Delay(kStartWait).SetTarget(gameObject()).OnComplete([this, &s] {
    const std::string shop = ShopToLoad();
    op = s.LoadSceneAsync(shop);
    SceneData::SetSceneID(shop);
    // Holds the loaded scene back; the bar's completion callback below lifts this, so without that
    // callback the shop would not appear.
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
