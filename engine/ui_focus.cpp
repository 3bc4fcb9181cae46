/*
 * Keeps a focus ring on one button and moves it by key. CanFocus is the shared test: Focusable
 * filters the scene's buttons with it and puts them in order, Step and Move pick from that list,
 * and current() repeats the test because the held button may have been covered since. Refresh, run
 * after a frame's pointer events, repairs the ring when its button drops out, with left_ as the
 * stack of buttons to return to.
 */
#include "engine/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene.h"
#include "engine/ui.h"

namespace engine {

namespace {

struct Placed {
  Button* button;
  Vec2 centre, size;
  bool mirrored;
};

// Fills in all of `out` but `button`, which the caller sets. Fails when a side is 1 unit or less,
// as on a panel shrunk shut. Move can ignore the result because its buttons have just passed
// CanFocus, which calls this.
bool Placement(const Button* b, Placed& out) {
  const auto* rect = b->gameObject()->GetComponent<UIRect>();
  if (!rect) return false;
  Vec2 mn, mx;
  rect->ScreenRect(mn, mx);
  out.centre = {(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f};
  out.size = mx - mn;
  const Canvas* canvas = b->gameObject()->GetComponentInParent<Canvas>();
  out.mirrored = canvas && canvas->mirrored;
  return out.size.x > 1 && out.size.y > 1;
}

}  // namespace

bool UIFocus::CanFocus(const Button* b) const {
  if (!b || !b->interactable || !b->isActiveAndEnabled()) return false;
  Placed p;
  if (!Placement(b, p)) return false;
  if (p.centre.x < 0 || p.centre.x > kReferenceWidth || p.centre.y < 0 || p.centre.y > kReferenceHeight) return false;
  const GameObject* hit = ui_->HitTest(p.centre);
  return hit && hit->transform.IsChildOf(&b->gameObject()->transform);
}

std::vector<Button*> UIFocus::Focusable() const {
  std::vector<Placed> placed;
  for (Button* b : scene_->FindObjectsOfType<Button>()) {
    Placed p;
    if (!CanFocus(b) || !Placement(b, p)) continue;
    p.button = b;
    placed.push_back(p);
  }
  // Rows from the top: a button starts a new row when its centre lies below the
  // middle of the row's first button.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
  std::vector<Button*> out;
  for (std::size_t i = 0; i < placed.size();) {
    std::size_t j = i + 1;
    // The limit is the first button's bottom edge, fixed for the whole row. With centre 500 and
    // height 100 it is 450: a centre at 460 joins the row, one at 450 starts the next.
    const float rowBottom = placed[i].centre.y - placed[i].size.y * 0.5f;
    while (j < placed.size() && placed[j].centre.y > rowBottom) ++j;
    const bool rtl = placed[i].mirrored;
    std::stable_sort(
        placed.begin() + static_cast<std::ptrdiff_t>(i), placed.begin() + static_cast<std::ptrdiff_t>(j),
        [rtl](const Placed& a, const Placed& b) { return rtl ? a.centre.x > b.centre.x : a.centre.x < b.centre.x; });
    for (std::size_t k = i; k < j; ++k) out.push_back(placed[k].button);
    i = j;
  }
  return out;
}

Button* UIFocus::current() const {
  Button* b = current_.Get();
  return CanFocus(b) ? b : nullptr;
}

void UIFocus::Focus(Button* b) {
  current_.Reset(b);
  shown_ = true;
}

void UIFocus::Step(int by) {
  const std::vector<Button*> all = Focusable();
  if (all.empty()) {
    // Still marked as shown, so that Refresh keeps looking and takes a button once one can be
    // focused.
    shown_ = true;
    return;
  }
  Button* now = current();
  auto it = std::find(all.begin(), all.end(), now);
  if (it == all.end() || !shown_) {
    Focus(it == all.end() ? (by > 0 ? all.front() : all.back()) : now);
    return;
  }
  const auto n = static_cast<std::ptrdiff_t>(all.size());
  // Adding n keeps the remainder from going negative: from index 0 of 5, a step of -1 gives 4.
  const std::ptrdiff_t at = ((it - all.begin()) + by + n) % n;
  Focus(all[static_cast<std::size_t>(at)]);
}

void UIFocus::Move(FocusDirection direction) {
  Button* now = current();
  if (!now || !shown_) {
    Step(+1);
    return;
  }
  if (auto* slider = now->gameObject()->GetComponent<Slider>();
      slider && (direction == FocusDirection::Left || direction == FocusDirection::Right)) {
    Placed p;
    Placement(now, p);
    // On a mirrored canvas the slider fills from the right: left raises it.
    const bool up = (direction == FocusDirection::Right) != p.mirrored;
    const float step = (slider->maxValue - slider->minValue) * kSliderStep;
    slider->ChangeValue(slider->value + (up ? step : -step));
    return;
  }
  Placed from;
  Placement(now, from);
  const Vec2 axis = direction == FocusDirection::Up     ? Vec2{0, 1}
                    : direction == FocusDirection::Down ? Vec2{0, -1}
                    : direction == FocusDirection::Left ? Vec2{-1, 0}
                                                        : Vec2{1, 0};
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : Focusable()) {
    if (b == now) continue;
    Placed p;
    Placement(b, p);
    // Going right, a button offset by (100, 60) scores 100 + 2 * 60 = 220 and loses to one at
    // (200, 0), which scores 200.
    const Vec2 d = p.centre - from.centre;
    const float along = d.x * axis.x + d.y * axis.y;
    // Drops buttons behind the focused one or level with it.
    if (along <= 1) continue;
    const float across = std::fabs(d.x * axis.y - d.y * axis.x);
    // Straight ahead beats a little nearer but far off to the side.
    const float score = along + 2.0f * across;
    if (score < bestScore) bestScore = score, best = b;
  }
  if (best) Focus(best);
}

bool UIFocus::Press() {
  Button* now = current();
  if (!now || !shown_) {
    Step(+1);
    return false;
  }
  now->Click();
  return true;
}

void UIFocus::Refresh() {
  if (!shown_) return;  // nothing to show; the next focus key finds its button afresh
  // Back to a button the ring had to leave, as soon as it can take the focus again.
  for (std::size_t i = left_.size(); i-- > 0;) {
    // Tried latest first, even while the present button is still usable. Going back drops the
    // entry and those after it: with A, B, C remembered and only B usable, the ring goes to B and
    // A stays.
    Button* back = left_[i].Get();
    if (!back || !CanFocus(back)) continue;
    current_.Reset(back);
    left_.resize(i);
    return;
  }
  Button* now = current_.Get();
  if (now && CanFocus(now)) return;
  if (now) {
    // Dead references go first, so they do not push a living button out of the limited list.
    std::erase_if(left_, [](const WeakRef<Button>& b) { return !b.Get(); });
    if (left_.size() >= kRemembered) left_.erase(left_.begin());
    left_.emplace_back(now);
  }
  const std::vector<Button*> all = Focusable();
  // With nothing to focus this holds null, so the next frame searches again without adding to
  // left_.
  current_.Reset(all.empty() ? nullptr : all.front());
}

}  // namespace engine
