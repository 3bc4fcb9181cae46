// AreaGround: a trigger pad of a built area (collider tagged "AreaGround"), a child
// of the area's object. Passes the player's touch to its Area and enlarges while stood on.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/tween.h"
#include "engine/visuals.h"

class Area;
class Character;

class AreaGround : public engine::Component {
 public:
  static constexpr int kPadLayer = 10;  // pads with a visible mesh live on this layer

  Area* area = nullptr;  // found on the parents when the pad wakes
  std::int32_t areaGroundNum = 0;
  engine::MeshRenderer* meshRenderer = nullptr;  // this object's renderer if unset
  bool isPush = false;                           // goods are put in here (employees deliver only to such pads)
  float scaleX = 1, scaleY = 1, scaleZ = 1;      // resting local scale
  float sizeX = 1, sizeZ = 1;                    // the mesh's world size
  float newScaleX = 1, newScaleZ = 1;            // the enlarged scale while stood on

  void Awake() override;
  // Only for a built area (or always for the recycle can).
  void Enter(Character* character);
  void Exit(Character* character);

 private:
  bool Accepts() const;
  engine::TweenHandle scaleTween_;
};
