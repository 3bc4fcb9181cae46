/*
 * Shared helpers for tables of goods, curved flights, number text and the game clock. A flight
 * runs from FlyTo, which changes the parent, to FlyPath, which has CreateBallPath sample a curve
 * and gives the points to the scene's tweens. Pausing is held twice, in the static isPauseGame and
 * in the scene's timeScale; PauseGame and ContinueGame set both, and RestoreTimeScale works the
 * scale out from the flag.
 */
#include "core/common_unit.h"

#include <cstdlib>

#include "core/main_manager.h"
#include "core/statics.h"
#include "engine/scene.h"

namespace {
// Clears the flag alone: it is static and outlives a scene, while timeScale belongs to the scene's
// own clock.
void ResetPause() { CommonUnit::isPauseGame = false; }
}  // namespace

const std::map<ItemType, engine::Vec3>& CommonUnit::handItemRotation() {
  static const std::map<ItemType, engine::Vec3> table = {
      {ItemType::Sunflower, {90, 0, 0}}, {ItemType::Honey, {0, 0, 0}},     {ItemType::SunflowerOil, {60, 60, 0}},
      {ItemType::Corn, {60, 60, 0}},     {ItemType::CornFlour, {0, 0, 0}}, {ItemType::Wool, {0, 0, 0}},
      {ItemType::Bread, {30, 30, 0}},    {ItemType::Milk, {0, 0, 0}},
  };
  return table;
}

const std::map<ItemType, std::int32_t>& CommonUnit::itemPrice() {
  static const std::map<ItemType, std::int32_t> table = {
      {ItemType::Sunflower, 1}, {ItemType::Honey, 2}, {ItemType::SunflowerOil, 3}, {ItemType::Corn, 1},
      {ItemType::CornFlour, 3}, {ItemType::Wool, 2},  {ItemType::Bread, 6},        {ItemType::Milk, 4},
  };
  return table;
}

// Quadratic curve: t = 0 gives start and t = 1 gives end, while center only pulls. At t = 0.5 the
// weights are 0.25, 0.5 and 0.25.
engine::Vec3 CommonUnit::GetBezierPoint(float t, const engine::Vec3& start, const engine::Vec3& center,
                                        const engine::Vec3& end) {
  float u = 1 - t;
  return start * (u * u) + center * (2 * t * u) + end * (t * t);
}

// The arc rises to half of height, since the curve does not reach its raised centre: between two
// ends at y 0, height 3 peaks at 1.5. Samples run from t = 0.05 to 1; the start is left out
// because the item is already there.
std::array<engine::Vec3, 20> CommonUnit::CreateBallPath(const engine::Vec3& startPos, const engine::Vec3& endPos,
                                                        float height) {
  engine::Vec3 center = (startPos + endPos) * 0.5f + engine::Vec3{0, height, 0};
  std::array<engine::Vec3, 20> path;
  for (int i = 0; i < 20; ++i)
    path[static_cast<std::size_t>(i)] = GetBezierPoint(static_cast<float>(i + 1) / 20.0f, startPos, center, endPos);
  // Set outright so the item ends exactly on the target, with no rounding left over.
  path[19] = endPos;
  return path;
}

bool CommonUnit::isSameDay(const engine::DateTime& a, const engine::DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string CommonUnit::IntegerFormat(long long num) {
  bool negative = num < 0;
  // Negated as unsigned, because the lowest long long has no positive counterpart in its own type.
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(num) : static_cast<unsigned long long>(num);
  std::string digits = std::to_string(v);
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Digits come from the right, so a comma goes in before the fourth, the seventh and so on:
    // 1234567 becomes 1,234,567, while 999 gets none.
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return negative ? "-" + out : out;
}

void CommonUnit::PauseGame() {
  RegisterStaticReset(&ResetPause);
  isPauseGame = true;
  if (auto* s = engine::Scene::Current()) s->time.timeScale = 0;
}

void CommonUnit::ContinueGame() {
  // A resume that comes late (at the end of a closing panel's shrink) must not run
  // the game behind a panel that has opened since: that one resumes when it closes.
  if (MainManager::curUIPanel != UIPanel::Main && MainManager::curUIPanel != UIPanel::CVC) return;
  isPauseGame = false;
  if (auto* s = engine::Scene::Current()) s->time.timeScale = 1;
}

void CommonUnit::RestoreTimeScale() {
  // Leaves the flag alone and, unlike ContinueGame, does not look at the open panel; a paused game
  // stays at 0.
  if (auto* s = engine::Scene::Current()) s->time.timeScale = isPauseGame ? 0.0f : 1.0f;
}

engine::TweenHandle CommonUnit::Delay(engine::Component* owner, float seconds, std::function<void()> call,
                                      bool unscaled) {
  // The owner's scene comes first; without one, a current scene must exist, since the tween is
  // made in it.
  engine::Scene* scene = owner && owner->scene() ? owner->scene() : engine::Scene::Current();
  // With unscaled false the wait stands still while the game is paused.
  auto h = scene->tweens.Delay(seconds).SetUpdate(unscaled).OnComplete(std::move(call));
  if (owner) h.SetTarget(owner->gameObject());
  return h;
}

// localTarget is in the space of the item's parent and the path starts at its present local
// position, so the parent must be set before this call.
engine::TweenHandle CommonUnit::FlyPath(engine::Transform* item, const engine::Vec3& localTarget, float height,
                                        float duration) {
  auto pts = CreateBallPath(item->localPosition(), localTarget, height);
  return engine::Scene::Current()
      ->tweens.LocalPath(item, std::vector<engine::Vec3>(pts.begin(), pts.end()), duration)
      .SetEase(engine::Ease::Linear);
}

engine::TweenHandle CommonUnit::FlyTo(engine::Transform* item, engine::Transform* anchor, const engine::Vec3& rotation,
                                      bool rotate) {
  // Keeps the world position, so the item leaves from where it is seen and does not jump to the
  // anchor.
  item->SetParent(anchor, true);
  // The zero target is the anchor's own origin.
  auto h = FlyPath(item, engine::Vec3{}, 3.0f);
  // Turns in a separate tween beside the flight; the returned handle covers the flight alone.
  if (rotate) engine::Scene::Current()->tweens.LocalRotate(item, rotation, ItemFlyDur).SetEase(engine::Ease::Linear);
  return h;
}
