#include "ui/event_strip_place.h"

#include <algorithm>

#include "areas/area.h"
#include "areas/area_ground.h"
#include "core/main_manager.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "staff/thief.h"
#include "store/checkout_counter.h"
#include "ui/screen_point.h"

namespace {

constexpr float kColumnStep = 200;  // between two buttons one over the other
constexpr float kRowStep = 178;     // between two buttons side by side
// How far above a pad its label reaches (the price over a pad on offer, the icon over
// the blind box's pad), and how tall a thief stands with the mark over his head.
constexpr float kPriceHeight = 1.8f, kPadHeight = 0.4f, kThiefHeight = 3.0f, kThiefHalf = 0.6f;

// The screen rectangle round a world box, or nothing when part of it is behind the camera.
bool Project(engine::Scene& scene, engine::Vec3 min, engine::Vec3 max, EventStripPlace::Rect& out) {
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    const engine::Vec3 corner{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    const ScreenPoint p = WorldToScreen(scene, corner);
    if (!p.found || !p.ahead) return false;
    if (first) {
      out.min = out.max = p.at;
      first = false;
    }
    out.min = {std::min(out.min.x, p.at.x), std::min(out.min.y, p.at.y)};
    out.max = {std::max(out.max.x, p.at.x), std::max(out.max.y, p.at.y)};
  }
  return true;
}

void AddCollider(engine::Scene& scene, const engine::Collider& c, float height,
                 std::vector<EventStripPlace::Rect>& out) {
  engine::Vec3 mn, mx;
  c.Bounds(mn, mx);
  mx.y = std::max(mx.y, mn.y + height);
  EventStripPlace::Rect r;
  if (Project(scene, mn, mx, r)) out.push_back(r);
}

}  // namespace

std::vector<engine::Vec2> EventStripPlace::Slots(int place, int count) {
  std::vector<engine::Vec2> at;
  for (int k = 0; k < count; ++k) {
    const auto i = static_cast<float>(k);
    switch (place) {
      case 0:  // down the right edge, from under the money counter
        at.push_back({975, 1760 - kColumnStep * i});
        break;
      case 1:  // under the left bar, in columns of three
        at.push_back({100 + 185.0f * static_cast<float>(k / 3), 600 - kColumnStep * static_cast<float>(k % 3)});
        break;
      default:  // along the bottom, centred
        at.push_back({engine::kReferenceWidth * 0.5f + kRowStep * (i - static_cast<float>(count - 1) * 0.5f), 150});
        break;
    }
  }
  return at;
}

std::vector<EventStripPlace::Rect> EventStripPlace::KeepClear() const {
  std::vector<Rect> keep;
  engine::Scene& s = *scene();
  for (const engine::BoxCollider* c : s.FindObjectsOfType<engine::BoxCollider>()) {
    if (!c->isActiveAndEnabled()) continue;
    const std::string& tag = c->gameObject()->tag;
    if (tag == "BuildArea")  // a purchase pad on offer, its price over it
      AddCollider(s, *c, kPriceHeight, keep);
    else if (tag == "BlindBox")
      AddCollider(s, *c, kPriceHeight, keep);
  }
  for (const AreaGround* pad : s.FindObjectsOfType<AreaGround>())
    if (dynamic_cast<const CheckoutCounter*>(pad->area))
      if (const auto* c = pad->gameObject()->GetComponent<engine::BoxCollider>()) AddCollider(s, *c, kPadHeight, keep);
  for (const Thief* thief : s.FindObjectsOfType<Thief>()) {
    const engine::Vec3 p = thief->transform()->Position();
    Rect r;
    if (Project(s, {p.x - kThiefHalf, p.y, p.z - kThiefHalf}, {p.x + kThiefHalf, p.y + kThiefHeight, p.z + kThiefHalf},
                r))
      keep.push_back(r);
  }
  return keep;
}

bool EventStripPlace::Clear(int place, int count, const std::vector<Rect>& keep) const {
  const engine::Transform* bar = strip->parent();
  const float dx = bar ? bar->localPosition().x : 0, dy = bar ? bar->localPosition().y : 0;
  const auto* canvas = strip->gameObject()->GetComponentInParent<engine::Canvas>();
  const bool mirrored = canvas && canvas->mirrored;
  for (const engine::Vec2 at : Slots(place, count)) {
    float x = at.x + dx;
    if (mirrored) x = engine::kReferenceWidth - x;
    const Rect button{{x - kHalfWidth, at.y + dy - kBottom}, {x + kHalfWidth, at.y + dy + kTop}};
    for (const Rect& r : keep)
      if (button.Overlaps(r)) return false;
  }
  return true;
}

void EventStripPlace::LateUpdate() {
  if (!strip || !scene()->ui.seen) return;
  std::vector<engine::Transform*> buttons;
  for (engine::Transform* child : strip->children())
    if (child->gameObject()->activeSelf() && !child->gameObject()->isDestroyed()) buttons.push_back(child);
  const int count = static_cast<int>(buttons.size());
  // While a panel owns the screen the world is still and the bars are away.
  if (MainManager::curUIPanel == UIPanel::Main && count > 0) {
    const std::vector<Rect> keep = KeepClear();
    // The place in use stays while it is clear, so the buttons do not jump about.
    if (place_ < 0 || !Clear(place_, count, keep)) {
      place_ = -1;
      for (int p = 0; p < kPlaces && place_ < 0; ++p)
        if (Clear(p, count, keep)) place_ = p;
    }
  }
  engine::GameObject* shown = strip->gameObject();
  if (shown->activeSelf() != (place_ >= 0)) shown->SetActive(place_ >= 0);
  if (place_ < 0) return;
  const std::vector<engine::Vec2> slots = Slots(place_, count);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Vec3 p = buttons[i]->localPosition();
    p.x = slots[i].x, p.y = slots[i].y;
    buttons[i]->SetLocalPosition(p);
  }
}
