// GestureController: the joystick's knob ("Core" under the base "Gesture"). Holds
// the touch state and copies its offset from the base's centre every frame; the
// player reads Horizontal/Vertical and downType.
#pragma once

#include <cstdint>

#include "core/singleton.h"
#include "engine/ui.h"

enum class DownType : std::int32_t { Down = 0, Up = 1, Move = 2 };

class GestureController : public Singleton<GestureController>, public engine::PointerHandler {
 public:
  float maxRadius = 100;     // half the base's width once the knob starts
  engine::Vec2 moveBackPos;  // the base's resting screen position
  float horizontal = 0;      // knob offset from the base's centre, base units
  float vertical = 0;
  DownType downType = DownType::Up;

  float Horizontal() const { return horizontal; }
  float Vertical() const { return vertical; }

  void Start() override;
  void Update() override;
  // When the knob itself takes the touch; offsets are measured from moveBackPos.
  void OnDrag(engine::Vec2 p) override;
  void OnEndDrag(engine::Vec2 p) override;
  void OnPointerDown(engine::Vec2 p) override;
  void OnPointerUp(engine::Vec2 p) override;

  // Puts the knob at centre + (p - centre), pulled back onto the radius when farther.
  void MoveKnob(engine::Vec2 centre, engine::Vec2 p);
  // The knob back to `from`, then to the base's centre.
  void Recentre(engine::Vec2 from);
};

// Where the knob sits for centre c, pointer p and radius r.
engine::Vec2 KnobPosition(engine::Vec2 c, engine::Vec2 p, float r);
