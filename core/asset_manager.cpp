/*
 * Keeps two money figures: moneyCount, which is stored, and showMoneyCount, which the label
 * prints. A gain goes through UpdateAndSaveMoneyData first, and the end of an icon's tween then
 * adds the same count to the shown figure. A payment in small steps needs its calls in order:
 * StartPushMoney, PushMoney for each step, then SavePushMoney, which stores the gathered sum.
 * CostMoney lowers both figures in one go. Sums are clamped to the 32-bit range, so a huge gain
 * cannot wrap into a debt.
 */
#include "core/asset_manager.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/scene_data.h"
#include "engine/log.h"

namespace {

constexpr const char* kMoneyKey = "moneyCount";
constexpr std::int32_t kFreshMoney = 10;

// Takes 64 bits so that the sum or difference of two 32-bit values arrives exact: 2147483647 + 1
// comes in as 2147483648 and leaves as 2147483647.
std::int32_t Clamp32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// a - b clamped; also safe for b = INT32_MIN, whose negation does not fit.
std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return Clamp32(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

// Makes a flying object from `prefab` under `parent`; without a template a bare UI
// element of `name` stands in, so a scene without the art still animates and cleans up.
engine::GameObject* MakeUIObject(engine::Scene& scene, const engine::Prefab& prefab, engine::Transform* parent,
                                 const char* name, bool text) {
  engine::GameObject* obj = nullptr;
  if (prefab) obj = scene.Instantiate(prefab, parent);
  if (!obj) {
    obj = scene.CreateObject(name, parent);
    obj->AddComponent<engine::UIRect>();
    if (text) {
      obj->AddComponent<engine::Text>();
    } else {
      obj->AddComponent<engine::Image>()->sprite = "icon_money";
      obj->transform.SetLocalScale({0.6f, 0.6f, 0.6f});
    }
  }
  if (obj->transform.parent() != parent) obj->transform.SetParent(parent, false);
  return obj;
}

}  // namespace

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return Clamp32(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

void AssetManager::Awake() {
  moneyCount = SceneData::HashKey(kMoneyKey) ? SceneData::GetInt(kMoneyKey) : kFreshMoney;
  // Nothing spends past zero, so a debt in the wallet is a damaged value: it reads as empty.
  if (moneyCount < 0) {
    engine::Log::Write("Money " + SceneData::FullKey(kMoneyKey) + " was stored as " + std::to_string(moneyCount) +
                       ", below zero; it reads as 0");
    moneyCount = 0;
    // Stored back at once, so the next start reads 0 and does not log the same damage again.
    SceneData::SetInt(kMoneyKey, moneyCount);
  }
  // No icon is in flight yet, so the shown amount starts level with the wallet.
  showMoneyCount = moneyCount;
}

void AssetManager::Start() { UpdateMoneyText(); }

// The change may be negative: SavePushMoney passes the sum of a payment this way.
void AssetManager::UpdateAndSaveMoneyData(std::int32_t changeValue) {
  moneyCount = SaturatingAdd(moneyCount, changeValue);
  SceneData::SetInt(kMoneyKey, moneyCount);
}

void AssetManager::UpdateMoneyText() {
  if (moneyText) moneyText->text = CommonUnit::IntegerFormat(showMoneyCount);
}

// Stores the gain before any animation, so it is kept even if no icon lands. The icons spread into
// a ring, 45 degrees apart, and then fly to the counter.
void AssetManager::MoneyFly(std::int32_t count) {
  UpdateAndSaveMoneyData(count);
  engine::Scene& s = *scene();
  Common* common = Common::InstanceIfExists();
  const engine::Prefab noTemplate;
  const engine::Prefab& iconTemplate = common ? common->moneyImgTemplate : noTemplate;
  // World space, for Move; the burst points below are local to the icon's parent.
  const engine::Vec3 target = (moneyFlyTarPoint ? moneyFlyTarPoint : transform())->Position();
  // Shared by the eight icons: the first to land shows the whole reward.
  auto shown = std::make_shared<bool>(false);
  // The callbacks run 1.0 to 1.2 s later (0.3 to 0.5 s of burst, then 0.7 s), when this manager
  // may be gone; the icons must still be destroyed then.
  engine::WeakRef<AssetManager> self(this);
  constexpr float kPi = 3.14159265358979f;
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * 45.0f * kPi / 180.0f;
    const float r1 = s.random.Range(150.0f, 200.0f);
    const float r2 = s.random.Range(150.0f, 200.0f);
    const float d = s.random.Range(0.3f, 0.5f);
    engine::GameObject* icon = MakeUIObject(s, iconTemplate, moneyImgParent, "MoneyImg", false);
    engine::Transform* t = &icon->transform;
    t->SetLocalPosition({0, 100, 0});
    // The two radii are drawn separately, so the ring is uneven. Icon 2 sits at 90 degrees: x is
    // about 0 and y lies between 250 and 300.
    const engine::Vec3 burst{std::cos(angle) * r1, std::sin(angle) * r2 + 100, 0};
    // SetUpdate(true) runs the tween on unscaled time, so the reward keeps flying while the game
    // is paused.
    s.tweens.LocalMove(t, burst, d)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true)
        .OnComplete([&s, t, icon, target, shown, self, count] {
          s.tweens.Move(t, target, 0.7f).SetUpdate(true);
          // Lasts as long as the move beside it, so its end marks the landing. Just this one of
          // the two tweens has a callback, so the icon is destroyed once.
          s.tweens.Scale(t, 1.0f, 0.7f).SetUpdate(true).OnComplete([&s, icon, shown, self, count] {
            if (!*shown) {
              *shown = true;
              if (AssetManager* wallet = self.Get()) {
                // Adds the gain to what is shown now instead of copying moneyCount, which may
                // already hold gains whose icons are still in the air.
                wallet->showMoneyCount = SaturatingAdd(wallet->showMoneyCount, count);
                wallet->UpdateMoneyText();
              }
              AudioManager::PlayGetMoneySound();
            }
            s.Destroy(icon);
          });
        });
  }
}

// The small version of MoneyFly: one icon, no burst and no sound, with a floating text started
// alongside.
void AssetManager::PickMoney(std::int32_t count) {
  UpdateAndSaveMoneyData(count);
  engine::Scene& s = *scene();
  Common* common = Common::InstanceIfExists();
  const engine::Prefab noTemplate;
  engine::GameObject* icon =
      MakeUIObject(s, common ? common->moneyImgTemplate : noTemplate, moneyImgParent, "MoneyImg", false);
  icon->transform.SetLocalPosition({0, 100, 0});
  icon->transform.SetLocalScale(engine::Vec3::One());
  const engine::Vec3 target = (moneyFlyTarPoint ? moneyFlyTarPoint : transform())->Position();
  engine::WeakRef<AssetManager> self(this);
  s.tweens.Move(&icon->transform, target, 0.5f).SetUpdate(true).OnComplete([&s, icon, self, count] {
    s.Destroy(icon);
    if (AssetManager* wallet = self.Get()) {
      wallet->showMoneyCount = SaturatingAdd(wallet->showMoneyCount, count);
      wallet->UpdateMoneyText();
    }
  });
  GetMoneyAni(count);
}

// Display only: neither amount changes here. A count of 5 gives "+$5", which drifts up and to the
// right for 1 s and is then destroyed.
void AssetManager::GetMoneyAni(std::int32_t count) {
  engine::Scene& s = *scene();
  Common* common = Common::InstanceIfExists();
  const engine::Prefab noTemplate;
  engine::GameObject* obj =
      MakeUIObject(s, common ? common->getMoneyTextTemplate : noTemplate, moneyImgParent, "GetMoneyText", true);
  obj->transform.SetLocalPosition({100, 200, 0});
  obj->transform.SetLocalScale(engine::Vec3::One());
  if (auto* text = obj->GetComponentInChildren<engine::Text>()) {
    text->termKey.clear();
    text->text = "+$" + std::to_string(count);
  }
  const float x = s.random.Range(150.0f, 200.0f);
  const float y = s.random.Range(340.0f, 400.0f);
  s.tweens.LocalMove(&obj->transform, {x, y, 0}, 1.0f).SetUpdate(true).OnComplete([&s, obj] { s.Destroy(obj); });
}

// The count should be within the balance, since the subtraction clamps at the 32-bit limit and not
// at zero.
void AssetManager::CostMoney(std::int32_t count) {
  moneyCount = SaturatingSub(moneyCount, count);
  SceneData::SetInt(kMoneyKey, moneyCount);
  showMoneyCount = SaturatingSub(showMoneyCount, count);
  UpdateMoneyText();
}

void AssetManager::StartPushMoney() { pushMoneyCount = 0; }

// Three pushes of 5 leave pushMoneyCount at -15 and the label 15 lower, while moneyCount stays as
// it was until SavePushMoney.
void AssetManager::PushMoney(std::int32_t pushCount) {
  showMoneyCount = SaturatingSub(showMoneyCount, pushCount);
  pushMoneyCount = SaturatingSub(pushMoneyCount, pushCount);
  UpdateMoneyText();
}

void AssetManager::SavePushMoney() {
  UpdateAndSaveMoneyData(pushMoneyCount);
  // Cleared so that a second save without new pushes adds 0.
  pushMoneyCount = 0;
}

void AssetManager::AddMoney() { MoneyFly(100); }
