// RecycleCan: the scene's bin. Whoever stands on its pad drops the whole hand; the
// goods fly in and go back to the pool. Never bought, never saved, always usable.
#pragma once

#include "areas/area.h"

class RecycleCan : public Area {
 public:
  RecycleCan() { areaType = AreaType::RecycleCan; }

  void Enter(int areaGroundNum, Character* character) override;
  // Drops the hand and hides the employee's recycle marker.
  void EmployeePushItem(Employee* employee) override;

  void PushItem(Character* character);
};
