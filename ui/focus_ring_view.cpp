/*
 * Follows the focused button frame by frame: takes its screen rectangle, widens it by the gap and
 * the ring's thickness, and lays a dark edge and a thinner bright bar along each side. When no
 * ring is due, or the button has no UIRect, the pieces still active are switched off.
 */
#include "ui/focus_ring_view.h"

#include "engine/scene.h"
#include "engine/ui.h"

namespace {

void Place(engine::GameObject* bar, engine::Vec2 centre, engine::Vec2 size) {
  if (!bar) return;
  bar->SetActive(true);
  bar->transform.SetPosition({centre.x, centre.y, 0});
  if (auto* r = bar->GetComponent<engine::UIRect>()) r->size = size;
}

}  // namespace

void FocusRingView::LateUpdate() {
  if (!scene()->ui.seen) return;
  const engine::UIFocus& focus = scene()->ui.focus;
  const engine::Button* b = focus.shown() ? focus.current() : nullptr;
  const auto* rect = b ? b->gameObject()->GetComponent<engine::UIRect>() : nullptr;
  if (!rect) {
    for (const auto& side : {edges, bars})
      for (engine::GameObject* bar : side)
        if (bar && bar->activeSelf()) bar->SetActive(false);
    return;
  }
  engine::Vec2 mn, mx;
  rect->ScreenRect(mn, mx);
  // 6 + 20 = 26 units on each side: a 100 x 60 button gets a ring of 152 x 112.
  const float out = kGap + kThickness;
  mn = mn - engine::Vec2{out, out};
  mx = mx + engine::Vec2{out, out};
  const float w = mx.x - mn.x, h = mx.y - mn.y, half = kThickness * 0.5f;
  const float cx = (mn.x + mx.x) * 0.5f, cy = (mn.y + mx.y) * 0.5f;
  const engine::Vec2 centres[4] = {{cx, mx.y - half}, {cx, mn.y + half}, {mn.x + half, cy}, {mx.x - half, cy}};
  const engine::Vec2 sizes[4] = {{w, kThickness}, {w, kThickness}, {kThickness, h}, {kThickness, h}};
  const engine::Vec2 rim{2 * kEdge, 2 * kEdge};
  for (std::size_t i = 0; i < 4; ++i) {
    Place(edges[i], centres[i], sizes[i]);
    // Same centre but 10 less both ways, leaving a dark rim of 5 all round.
    Place(bars[i], centres[i], sizes[i] - rim);
  }
}
