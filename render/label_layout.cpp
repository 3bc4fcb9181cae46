#include "render/label_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/label_slide.h"

namespace render {

namespace {

// The y the box can take nearest `from` going one way (+1 up, -1 down) clear of the
// boxes before `i`, or NaN when it would pass `limit` (a centre too high or too low).
float ClearY(const std::vector<WorldLabelBox>& boxes, std::size_t i, float from, int way, float limit, float gap) {
  WorldLabelBox b = boxes[i];
  b.y = from;
  for (int round = 0; round < 64; ++round) {
    bool blocked = false;
    float next = b.y;
    for (std::size_t j = 0; j < i; ++j) {
      if (!b.Overlaps(boxes[j], gap)) continue;
      blocked = true;
      // Half a pixel more than the gap, so that rounding never leaves it touching.
      const float clear = gap + 0.5f;
      next =
          way > 0 ? std::max(next, boxes[j].MaxY() + clear + b.down) : std::min(next, boxes[j].MinY() - clear - b.up);
    }
    if (!blocked) return b.y;
    if (way > 0 ? next > limit : next < limit) return std::numeric_limits<float>::quiet_NaN();
    b.y = next;
  }
  return std::numeric_limits<float>::quiet_NaN();
}

// How far (pixels) a label's centre stays inside a screen edge: its `margin` (reference
// units), or more where its own `extent` towards that edge (pixels) plus the `reach` kept
// clear there would not fit.
float MarginFor(float margin, float reach, float extent, float scale) {
  return reach > 0 ? std::max(margin * scale, reach * scale + extent) : margin * scale;
}

}  // namespace

void SpreadApart(std::vector<WorldLabelBox>& boxes, const std::vector<float>& topLimit, float gap) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const float from = boxes[i].y;
    const float up = ClearY(boxes, i, from, +1, topLimit[i], gap);
    // Downwards as far as the picture's bottom, where the box still shows.
    const float down = ClearY(boxes, i, from, -1, boxes[i].down, gap);
    if (std::isnan(up) && std::isnan(down)) continue;  // no room either way: it stays
    if (std::isnan(down) || (!std::isnan(up) && up - from <= from - down))
      boxes[i].y = up;
    else
      boxes[i].y = down;
  }
}

const std::vector<WorldLabelBox>& WorldLabelLayout::LayOut(const FrameData& frame, const LabelView& view) {
  const std::size_t n = frame.canvases.size();
  // Each canvas's reach, in its own units, from the rectangles of its shown elements.
  constexpr float kBig = std::numeric_limits<float>::max();
  bounds_.assign(n, Bounds{kBig, kBig, -kBig, -kBig});
  for (const UiElement& e : frame.ui) {
    if (e.canvas < 0 || static_cast<std::size_t>(e.canvas) >= n || !e.rect) continue;
    if (!frame.canvases[static_cast<std::size_t>(e.canvas)].keepApart) continue;
    const engine::Vec2 mn{-e.rect->pivot.x * e.rect->size.x, -e.rect->pivot.y * e.rect->size.y};
    const engine::Vec2 mx = mn + e.rect->size;
    Bounds& b = bounds_[static_cast<std::size_t>(e.canvas)];
    for (const engine::Vec2 c : {mn, mx, engine::Vec2{mn.x, mx.y}, engine::Vec2{mx.x, mn.y}}) {
      const float x = e.a * c.x + e.c * c.y + e.e, y = e.b * c.x + e.d * c.y + e.f;
      b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
      b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
    }
  }

  const ReferenceMapping& m = view.mapping;
  const float width = static_cast<float>(m.width), height = static_cast<float>(m.height);
  const engine::Vec3 forward = view.cameraRotation * engine::Vec3::Forward();
  const float tanHalf = std::tan(view.fovY * engine::kDeg2Rad * 0.5f);
  boxes_.clear();
  hidden_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const CanvasInfo& c = frame.canvases[i];
    if (!c.worldSpace || !c.keepApart || bounds_[i].Empty()) continue;
    const float depth = engine::Vec3::Dot(c.anchor - view.cameraPosition, forward);
    const Vec4 clip = *view.viewProjection * Vec4{c.anchor.x, c.anchor.y, c.anchor.z, 1};
    if (depth <= 0.3f || clip.w <= 0.01f) continue;
    const float pixelsPerUnit = c.unitScale * height / (2.0f * depth * tanHalf);
    WorldLabelBox b;
    b.canvas = static_cast<int>(i);
    b.depth = depth;
    b.bubble = c.holdsPlace;
    b.anchorX = (clip.x / clip.w * 0.5f + 0.5f) * width;
    b.anchorY = (clip.y / clip.w * 0.5f + 0.5f) * height;
    if (b.anchorX < 0 || b.anchorX > width || b.anchorY < 0 || b.anchorY > height) {
      hidden_[i] = 1;
      continue;
    }
    b.x = b.anchorX, b.y = b.anchorY;
    b.left = -bounds_[i].minX * pixelsPerUnit, b.right = bounds_[i].maxX * pixelsPerUnit;
    b.down = -bounds_[i].minY * pixelsPerUnit, b.up = bounds_[i].maxY * pixelsPerUnit;
    // Seen close (a camera's close shot): drawn no larger than the largest scale, and no
    // wider than the room between the side bars.
    if (c.sideReach > 0) {
      b.shrink = std::min(1.0f, kLargestLabelScale * m.scale / pixelsPerUnit);
      const float room = (engine::kReferenceWidth - 2 * c.sideReach) * m.scale;
      if (room > 0 && (b.left + b.right) * b.shrink > room) b.shrink = room / (b.left + b.right);
      b.left *= b.shrink, b.right *= b.shrink, b.down *= b.shrink, b.up *= b.shrink;
    }
    // The centre's margins, widened where the label looks so large that its edge would
    // reach under a side bar or the money counter.
    const float leftMargin = MarginFor(c.screenMargin, c.sideReach, b.left, m.scale);
    const float rightMargin = MarginFor(c.screenMargin, c.sideReach, b.right, m.scale);
    const float topMargin = MarginFor(c.topMargin, c.topReach, b.up, m.scale);
    if (leftMargin > 0 || rightMargin > 0)
      b.x = SlideIntoMargins(b.x, m.offsetX, m.offsetX + engine::kReferenceWidth * m.scale, leftMargin, rightMargin);
    if (topMargin > 0) b.y = SlideBelowTop(b.y, height, topMargin);
    b.restY = b.y;
    if (b.MaxX() < 0 || b.MinX() > width || b.MaxY() < 0 || b.MinY() > height) continue;  // not in the picture
    // Bubbles first, then labels; in each, the nearer (lower in the picture) first.
    const auto before = [](const WorldLabelBox& x, const WorldLabelBox& y) {
      return x.bubble != y.bubble ? x.bubble : x.anchorY < y.anchorY;
    };
    boxes_.push_back(b);
    for (std::size_t j = boxes_.size() - 1; j > 0 && before(boxes_[j], boxes_[j - 1]); --j)
      std::swap(boxes_[j], boxes_[j - 1]);
  }
  limits_.clear();
  for (const WorldLabelBox& b : boxes_) {
    const CanvasInfo& c = frame.canvases[static_cast<std::size_t>(b.canvas)];
    const float topMargin = MarginFor(c.topMargin, c.topReach, b.up, m.scale);
    limits_.push_back(topMargin > 0 ? height - topMargin : height - b.up);
  }
  SpreadApart(boxes_, limits_, kLabelGap);
  return boxes_;
}

}  // namespace render
