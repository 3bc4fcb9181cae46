// CommonUnit: timing constants, the hand rotation and price of each good, the arc
// path every flying good follows, the integer display format, the same-day test,
// the game pause, and the delay helper (a tween that animates nothing).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "core/enums.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/tween.h"

class CommonUnit {
 public:
  static constexpr float ItemFlyDur = 0.3f;
  static constexpr float UIAniDur = 0.1f;
  static constexpr float areaEnterDelayTime = 0.5f;

  static inline bool isPauseGame = false;
  static const std::map<ItemType, engine::Vec3>& handItemRotation();
  static const std::map<ItemType, std::int32_t>& itemPrice();

  // 20 points of the quadratic arc from start to end raised by `height` at the middle.
  static std::array<engine::Vec3, 20> CreateBallPath(const engine::Vec3& startPos, const engine::Vec3& endPos,
                                                     float height);
  static engine::Vec3 GetBezierPoint(float t, const engine::Vec3& start, const engine::Vec3& center,
                                     const engine::Vec3& end);
  static bool isSameDay(const engine::DateTime& time1, const engine::DateTime& time2);
  // Decimal with the locale's thousands separator: 1234567 -> "1,234,567".
  static std::string IntegerFormat(long long num);
  static void PauseGame();
  // Resumes only when no full-screen panel holds the screen (Main or a camera shot).
  static void ContinueGame();
  // The time scale back to what the panels ask for, after something else (an ad on
  // screen) stopped the game: still 0 while a panel keeps it paused.
  static void RestoreTimeScale();

  // Runs `call` after `seconds` (game time unless unscaled); the timer dies with `owner`'s object.
  static engine::TweenHandle Delay(engine::Component* owner, float seconds, std::function<void()> call,
                                   bool unscaled = false);
  // The standard flight of a good: re-parented to `anchor` keeping its world pose,
  // then along the ball path (height 3) to the anchor's origin in 0.3 s, turning to `rotation`.
  static engine::TweenHandle FlyTo(engine::Transform* item, engine::Transform* anchor, const engine::Vec3& rotation,
                                   bool rotate = true);
  // The path part of the flight only, to a local target, with a given height.
  static engine::TweenHandle FlyPath(engine::Transform* item, const engine::Vec3& localTarget, float height,
                                     float duration = ItemFlyDur);
};
