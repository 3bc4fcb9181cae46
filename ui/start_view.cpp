#include "ui/start_view.h"

#include <algorithm>
#include <cmath>

#include "areas/area.h"
#include "areas/build_area.h"
#include "characters/follow.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "ui/screen_point.h"

namespace {

// How long after arriving the start spots may still be hidden (the start-up offers them
// in the first frame); past it, nothing is framed.
constexpr float kOfferWait = 0.5f;
// Steps of the lean tried, from none to all the way to the spot; and of drawing back
// along the camera's line of sight, a tenth of its distance each, when no lean frames both.
constexpr int kLeanSteps = 24, kBackSteps = 4;
constexpr float kBackStep = 0.1f;
// How far above a pad its price label reaches (world units).
constexpr float kPriceTop = 1.6f;

}  // namespace

void StartView::Start() {
  if (follow) baseOffset_ = follow->followOffset;
  if (player) startAt_ = player->Position();
}

engine::Vec3 StartView::LeanTowards(const Area& spot) const {
  if (!spot.buildArea || !follow) return {};
  const auto* pad = spot.buildArea->gameObject()->GetComponent<engine::BoxCollider>();
  if (!pad) return {};
  engine::Vec3 mn, mx;
  pad->Bounds(mn, mx);
  const engine::Vec3 centre = (mn + mx) * 0.5f;
  // The pad's corners on the floor, the top of its price, and the player from feet to head.
  const engine::Vec3 feet = player->Position();
  const engine::Vec3 seen[] = {{mn.x, mn.y, mn.z},
                               {mx.x, mn.y, mn.z},
                               {mn.x, mn.y, mx.z},
                               {mx.x, mn.y, mx.z},
                               {centre.x, mn.y + kPriceTop, centre.z},
                               feet,
                               feet + engine::Vec3{0, 2, 0}};
  const engine::Quat rotation = follow->transform()->Rotation();
  const engine::Vec3 toward{centre.x - feet.x, 0, centre.z - feet.z};
  // The nearest view first, then the least lean.
  for (int back = 0; back <= kBackSteps; ++back) {
    const engine::Vec3 out = baseOffset_ * (kBackStep * static_cast<float>(back));
    for (int step = 0; step <= kLeanSteps; ++step) {
      const engine::Vec3 shift = out + toward * (static_cast<float>(step) / kLeanSteps);
      const engine::Vec3 eye = feet + baseOffset_ + shift;
      const bool whole = std::all_of(std::begin(seen), std::end(seen), [&](const engine::Vec3& p) {
        const ScreenPoint s = WorldToScreenFrom(eye, rotation, fieldOfView, p);
        return s.ahead && s.at.x >= kSideClear && s.at.x <= engine::kReferenceWidth - kSideClear &&
               s.at.y >= kBottomClear && s.at.y <= engine::kReferenceHeight - kTopClear;
      });
      if (whole) return shift;
    }
  }
  return {};  // too far to frame with the player: the guide's edge arrow shows the way
}

void StartView::LateUpdate() {
  if (!follow || !player) return;
  const float dt = scene()->time.unscaledDeltaTime;
  if (!decided_) {
    waited_ += dt;
    for (const Area* spot : startSpots)
      if (spot && spot->areaData.areaState == AreaState::Wait) {
        wanted_ = LeanTowards(*spot);
        decided_ = true;
        break;
      }
    decided_ = decided_ || waited_ > kOfferWait;
  }
  // The player's first steps: the camera goes back to following the player alone.
  const engine::Vec3 at = player->Position();
  if (!released_ && std::hypot(at.x - startAt_.x, at.z - startAt_.z) > 0.05f) {
    released_ = true;
    wanted_ = {};
  }
  const float k = std::min(1.0f, kEaseRate * dt);
  shift_ = shift_ + (wanted_ - shift_) * k;
  if (released_ && std::hypot(shift_.x, shift_.z) < 0.01f) shift_ = {};
  follow->followOffset = baseOffset_ + shift_;
}
