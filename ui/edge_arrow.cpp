#include "ui/edge_arrow.h"

#include <algorithm>
#include <cmath>

#include "core/data_manager.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "ui/screen_point.h"

namespace {
constexpr float kEdgeBob = 18;  // how far the arrow nudges towards its target, in reference units
}  // namespace

void PlaceEdgeArrow(engine::Scene& scene, engine::GameObject* arrow, bool hasTarget, engine::Vec3 target) {
  if (!arrow) return;
  const ScreenPoint p = hasTarget ? WorldToScreen(scene, target) : ScreenPoint{};
  const bool inside = p.ahead && p.at.x >= kEdgeArrowInsetX * 0.5f &&
                      p.at.x <= engine::kReferenceWidth - kEdgeArrowInsetX * 0.5f &&
                      p.at.y >= kEdgeArrowInsetY * 0.5f && p.at.y <= engine::kReferenceHeight - kEdgeArrowInsetY * 0.5f;
  const bool off = p.found && !inside;
  if (arrow->activeSelf() != off) arrow->SetActive(off);
  if (!off) return;
  const float cx = engine::kReferenceWidth * 0.5f, cy = engine::kReferenceHeight * 0.5f;
  float dx = p.at.x - cx, dy = p.at.y - cy;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len < 1e-3f) {
    dx = 0, dy = -1;
  } else {
    dx /= len, dy /= len;
  }
  // As far along that line as the inset rectangle allows.
  const float hx = cx - kEdgeArrowInsetX, hy = cy - kEdgeArrowInsetY;
  const float kx = std::fabs(dx) > 1e-4f ? hx / std::fabs(dx) : 1e9f;
  const float ky = std::fabs(dy) > 1e-4f ? hy / std::fabs(dy) : 1e9f;
  const float reach = std::min(kx, ky);
  // Calmer motion: the arrow stands still at the middle of its nudge.
  const float wave = DataManager::isReduceMotion ? 0.0f : std::sin(static_cast<float>(scene.time.unscaledTime) * 6.0f);
  const float nudge = kEdgeBob * 0.5f * (1.0f + wave);
  const float r = reach - kEdgeBob + nudge;
  arrow->transform.SetLocalPosition({cx + dx * r, cy + dy * r, 0});
  // The arrow's picture points down: turned so it points along (dx, dy).
  const float angle = std::atan2(dy, dx) / engine::kDeg2Rad + 90.0f;
  arrow->transform.SetLocalRotation(engine::Quat::Euler(0, 0, angle));
}
