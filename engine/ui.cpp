/*
 * Turns queued pointer events into calls on scene components. ProcessInput drains the queue and
 * passes each event to Route; a Down asks HitTest for the element under the pointer and remembers
 * it, and the Move and Up that follow go to that element wherever the pointer now is. HitTest and
 * SliderDrag both measure through UIRect::ScreenRect, so they agree on mirrored rectangles. The
 * remembered element is a raw pointer, used only while its life token has not expired.
 */
#include "engine/ui.h"

#include <algorithm>

#include "engine/localization.h"
#include "engine/scene.h"

namespace engine {

void UIRect::ScreenRect(Vec2& mn, Vec2& mx) const {
  const Transform* t = transform();
  Vec3 s = t->LossyScale();
  Vec3 p = t->Position();
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  mn = {p.x - pivot.x * w, p.y - pivot.y * h};
  mx = {mn.x + w, mn.y + h};
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (canvas && canvas->mirrored && !canvas->worldSpace) {
    // Reflection swaps the edges: the new left comes from the old right. It waits in a local
    // because mx.x still needs the old mn.x. An element spanning 40 to 240 becomes 840 to 1040.
    const float left = kReferenceWidth - mx.x;
    mx.x = kReferenceWidth - mn.x;
    mn.x = left;
  }
}

bool UIRect::Contains(Vec2 q) const {
  Vec2 mn, mx;
  ScreenRect(mn, mx);
  // A closed panel shrunk to scale 0 covers nothing, not even its own centre.
  if (mx.x - mn.x <= 0 || mx.y - mn.y <= 0) return false;
  return q.x >= mn.x && q.x <= mx.x && q.y >= mn.y && q.y <= mx.y;
}

std::string Text::DisplayText() const { return termKey.empty() ? text : Localization::Get(termKey); }

void Button::Click() {
  // Checked once, before the first handler: one that disables the button does not stop those after
  // it.
  if (!interactable || !isActiveAndEnabled()) return;
  // Copy: a handler may change the list (or destroy the button).
  auto handlers = onClick;
  for (auto& h : handlers)
    if (h) h();
}

void Slider::SetValue(float v) { value = std::clamp(v, minValue, maxValue); }

void Slider::ChangeValue(float v) {
  const float before = value;
  SetValue(v);
  // Compared after clamping, so pushing past an end already reached calls nobody: at 1 in a range
  // of 0 to 1, asking for 1.1 leaves 1.
  if (value != before && onValueChanged) onValueChanged(value);
}

void SliderDrag::Set(Vec2 p) {
  auto* slider = gameObject()->GetComponent<Slider>();
  auto* rect = gameObject()->GetComponent<UIRect>();
  if (!slider || !rect) return;
  Vec2 mn, mx;
  rect->ScreenRect(mn, mx);
  if (mx.x - mn.x <= 0) return;
  float share = std::clamp((p.x - mn.x) / (mx.x - mn.x), 0.0f, 1.0f);
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  // Only the fill direction is turned here. On a slider from x 200 to 600 with a range of 0 to 10,
  // a press at 300 gives share 0.25 and value 2.5, or 0.75 and 7.5 when mirrored.
  if (canvas && canvas->mirrored) share = 1 - share;
  slider->ChangeValue(slider->minValue + share * (slider->maxValue - slider->minValue));
}

float Slider::Normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f; }

float UISystem::EffectiveAlpha(const GameObject* obj) {
  float a = 1.0f;
  for (const Transform* t = &obj->transform; t; t = t->parent())
    if (auto* f = t->gameObject()->GetComponent<FadeGroup>()) a *= f->alpha;
  return a;
}

namespace {

bool BlocksRaycasts(const GameObject* obj) {
  // One group that lets rays through, on the object or above it, decides for the subtree; a group
  // nested inside cannot turn blocking back on.
  for (const Transform* t = &obj->transform; t; t = t->parent())
    if (auto* f = t->gameObject()->GetComponent<FadeGroup>(); f && !f->blocksRaycasts) return false;
  return true;
}

// Depth-first draw order below a canvas: later entries are drawn on top.
void Collect(GameObject* g, std::vector<GameObject*>& out) {
  if (!g->activeInHierarchy()) return;
  out.push_back(g);
  for (Transform* c : g->transform.children()) Collect(c->gameObject(), out);
}

template <class F>
Component* FindHandler(GameObject* g, F accept) {
  for (Transform* t = g ? &g->transform : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (c->isActiveAndEnabled() && accept(c.get())) return c.get();
  return nullptr;
}

PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }

}  // namespace

GameObject* UISystem::HitTest(Vec2 p) const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene_->FindObjectsOfType<Canvas>())
    if (!c->worldSpace && c->isActiveAndEnabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  GameObject* hit = nullptr;
  for (Canvas* c : canvases) {
    std::vector<GameObject*> order;
    Collect(c->gameObject(), order);
    // No early exit: the list runs from back to front, so the last match is the top-most.
    for (GameObject* g : order) {
      auto* r = g->GetComponent<UIRect>();
      if (!r || !r->raycastTarget || !r->isActiveAndEnabled()) continue;
      if (!BlocksRaycasts(g)) continue;
      if (r->Contains(p)) hit = g;
    }
  }
  return hit;
}

void UISystem::ProcessInput() {
  // The queue is taken over first, so an event pushed by a handler waits for the next call instead
  // of growing the vector being walked.
  auto events = std::move(queued_);
  queued_.clear();
  for (const auto& e : events) {
    if (e.kind == PointerEvent::Kind::Down) focus.Hide();
    Route(e);
  }
  focus.Refresh();
}

void UISystem::Route(const PointerEvent& e) {
  GameObject* pressed = pressedToken_.expired() ? nullptr : pressed_;
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      GameObject* hit = HitTest(e.position);
      pressed_ = hit;
      pressedToken_ = hit ? std::weak_ptr<int>(hit->lifeToken()) : std::weak_ptr<int>();
      pressPos_ = e.position;
      dragging_ = false;
      if (!hit) return;
      if (auto* h = AsHandler(FindHandler(hit, [](Component* c) { return AsHandler(c) != nullptr; })))
        h->OnPointerDown(e.position);
      return;
    }
    case PointerEvent::Kind::Move: {
      if (!pressed) return;
      // Matters only until the drag starts. With a threshold of 10, a press at (100, 100) moved to
      // (106, 108) is exactly 10 away and drags; coming back closer keeps dragging.
      if (!dragging_ && (e.position - pressPos_).Length() < dragThreshold) return;
      dragging_ = true;
      if (auto* h = AsHandler(FindHandler(pressed, [](Component* c) { return AsHandler(c) != nullptr; })))
        h->OnDrag(e.position);
      return;
    }
    case PointerEvent::Kind::Up: {
      if (!pressed) return;
      Component* hc = FindHandler(pressed, [](Component* c) { return AsHandler(c) != nullptr; });
      if (dragging_)
        if (auto* h = AsHandler(hc)) h->OnEndDrag(e.position);
      if (auto* h = AsHandler(hc)) h->OnPointerUp(e.position);
      // The token is asked again because the handlers just called may have destroyed the pressed
      // object.
      if (!dragging_ && !pressedToken_.expired()) {
        // A tap: the button under the press is clicked if the pointer is still on it.
        auto* button = static_cast<Button*>(
            FindHandler(pressed, [](Component* c) { return dynamic_cast<Button*>(c) != nullptr; }));
        if (button && HitTest(e.position) && HitTest(e.position)->transform.IsChildOf(&button->gameObject()->transform))
          button->Click();
      }
      pressed_ = nullptr;
      pressedToken_.reset();
      dragging_ = false;
      return;
    }
  }
}

}  // namespace engine
