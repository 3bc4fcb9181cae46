// CropField: the shared body of the sunflower and corn fields — plant slots on
// growth points that regrow 2 s after picking, handed to whoever stands on the pad.
// Used by SunflowerField and CornField; employees fetch from it (staff/).
#pragma once

#include <vector>

#include "areas/area.h"
#include "characters/item.h"

class CropField : public Area {
 public:
  static constexpr float kGlowDur = 2.0f;  // a picked plant grows again after this

  bool isPlayerStay = false;  // the player stands on the field's pad

  void Start() override { Ini(); }
  void Enter(int areaGroundNum, Character* character) override;
  void Exit(int areaGroundNum, Character* character) override;
  void EmployeeGetItem(Employee* employee) override;
  bool isObtainable() override;
  void Ini() override;

  // Picks grown plants, highest slot first, while the hand has room.
  void GetItem(Character* character);

 protected:
  // What tells one crop from the other.
  struct Crop {
    ItemType good;
    bool reportsNovice;       // sunflowers teach the first steps of the novice guide
    bool rescaleAfterParent;  // corn sets its local scale to 1 again once on its point
  };
  explicit CropField(const Crop& crop) : crop_(crop) {}

  // Starts the 2 s regrowth of slot `num` (never cancelled; runs on game time).
  void Glow(int num);

  std::vector<engine::Transform*> growthPointArray;  // one per plant
  std::vector<Item*> plantArray;                     // slot i: the grown plant on point i, or null

 private:
  const Crop crop_;
};
