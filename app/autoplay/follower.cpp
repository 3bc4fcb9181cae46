#include "app/autoplay/follower.h"

#include <algorithm>
#include <cmath>

#include "characters/player_controller.h"
#include "core/enums.h"
#include "core/main_manager.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "ui/screen_point.h"

namespace autoplay {

namespace {

constexpr double kTapPause = 0.6;     // seconds between taps: panels grow in first
constexpr double kStuckCheck = 0.4;   // how often the figure's progress is checked
constexpr float kStuckMove = 0.5f;    // less than this in a check (under a quarter of the pace): stuck
constexpr double kAsideTime = 0.8;    // how long a first sidestep lasts
constexpr double kForgetStuck = 3.0;  // seconds of free walking after which past sidesteps are forgotten
constexpr float kAsideTurn = 90.0f;   // degrees off the wanted direction

bool Shown(const engine::GameObject* o) { return o && !o->isDestroyed() && o->activeInHierarchy(); }

// A button that shows a glow behind it (a glowing image among its children).
bool Glows(const engine::GameObject* button) {
  for (const engine::Transform* child : button->transform.children()) {
    const engine::GameObject* c = child->gameObject();
    if (!Shown(c)) continue;
    if (const auto* img = c->GetComponent<engine::Image>(); img && img->sprite == "glow" && img->color.a > 0.05f)
      return true;
  }
  return false;
}

}  // namespace

engine::GameObject* Follower::ShownMarker() const {
  for (const auto& o : scene_.objects())
    if (o->name == "NoviceArrow" && Shown(o.get())) return o.get();
  return nullptr;
}

engine::GameObject* Follower::EdgeArrow() const {
  for (const auto& o : scene_.objects())
    if (o->name == "GuideEdgeArrow" && Shown(o.get())) return o.get();
  return nullptr;
}

engine::GameObject* Follower::ButtonToTap() const {
  engine::GameObject* close = nullptr;
  for (const auto& o : scene_.objects()) {
    engine::GameObject* g = o.get();
    if (!Shown(g) || !g->GetComponent<engine::Button>() || !finger_.CanTap(g)) continue;
    if (Glows(g)) return g;
    if (!close && (g->name == "CloseBtn" || g->name == "TakeBtn" || g->name == "SingleBtn")) close = g;
  }
  return close;
}

void Follower::Walk(engine::Vec2 screenDirection) {
  const double now = scene_.time.unscaledTime;
  const PlayerController* player = PlayerController::Instance;
  const engine::Vec3 at = player ? player->transform()->Position() : engine::Vec3{};
  if (lastCheck_ < 0 || !finger_.holding()) {
    lastCheck_ = now;
    lastAt_ = at;
  } else if (now - lastCheck_ >= kStuckCheck) {
    const float dx = at.x - lastAt_.x, dz = at.z - lastAt_.z;
    if (now >= asideUntil_ && dx * dx + dz * dz < kStuckMove * kStuckMove) {
      // Stuck (or sliding slowly along something): step aside at a right angle, to
      // the left first, then the right, each time a little longer.
      const float side = sidesteps_ % 2 == 0 ? 1.0f : -1.0f;
      asideTurn_ = side * kAsideTurn;
      asideUntil_ = now + kAsideTime * static_cast<double>(1 + std::min(sidesteps_, 4) / 2);
      ++sidesteps_;
      lastAside_ = now;
    } else if (now - lastAside_ > kForgetStuck) {
      sidesteps_ = 0;  // walking freely for a while: the next obstacle starts afresh
    }
    lastCheck_ = now;
    lastAt_ = at;
  }
  const float turn = now < asideUntil_ ? asideTurn_ : 0.0f;
  const float c = std::cos(turn * engine::kDeg2Rad), s = std::sin(turn * engine::kDeg2Rad);
  const engine::Vec2 d{screenDirection.x * c - screenDirection.y * s, screenDirection.x * s + screenDirection.y * c};
  // The finger drags along d on the screen; the stick turns it by -30 degrees onto the
  // ground, which is what Finger::Steer undoes for a direction on the ground.
  finger_.Steer(engine::Quat::Euler(0, -30, 0) * engine::Vec3{d.x, 0, d.y});
}

void Follower::BeforeFrame() {
  const double now = scene_.time.unscaledTime;
  PlayerController* player = PlayerController::Instance;
  if (!player) return;
  if (MainManager::curUIPanel != UIPanel::Main) {
    finger_.Release();
    if (now < nextTap_) return;
    if (engine::GameObject* b = ButtonToTap(); b && finger_.Tap(b)) {
      doing_ = "taps " + b->name;
      nextTap_ = now + kTapPause;
    }
    return;
  }
  const ScreenPoint me = WorldToScreen(scene_, player->transform()->Position());
  if (engine::GameObject* edge = EdgeArrow()) {
    // The arrow's picture points down; its turn says where it points.
    const engine::Vec3 along = edge->transform.Rotation() * engine::Vec3{0, -1, 0};
    doing_ = "follows the edge arrow";
    Walk({along.x, along.y});
    return;
  }
  // Only a marker in sight counts: one off screen without an edge arrow says nothing.
  engine::GameObject* marker = ShownMarker();
  if (marker && !WorldToScreen(scene_, marker->transform.Position()).Inside(0)) marker = nullptr;
  if (!marker || !me.found) {
    doing_ = "sees no guide";
    finger_.Release();
    return;
  }
  const engine::Vec3 target = marker->transform.Position();
  const engine::Vec3 at = player->transform()->Position();
  const float dx = target.x - at.x, dz = target.z - at.z;
  if (dx * dx + dz * dz < kOnMarker * kOnMarker) {
    doing_ = "stands on the marked spot";
    finger_.Release();
    return;
  }
  // Towards the marker's foot as the screen shows it.
  const ScreenPoint there = WorldToScreen(scene_, target);
  engine::Vec2 d{there.at.x - me.at.x, there.at.y - me.at.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len < 1e-3f) {
    finger_.Release();
    return;
  }
  doing_ = "walks to the marker";
  Walk({d.x / len, d.y / len});
}

}  // namespace autoplay
