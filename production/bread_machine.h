// BreadMachine: turns one honey and one corn flour into bread in 3 s cycles; its
// effect shows while it works. Each employee fetches from the supplier at its number.
#pragma once

#include "production/producer.h"

class BreadMachine : public Producer {
 public:
  BreadMachine();

  std::vector<engine::Transform*>& honeyPointArray = inputPiles[0].pointArray;
  std::vector<Item*>& honeyStack = inputPiles[0].stack;
  std::vector<engine::Transform*>& cornFlourPointArray = inputPiles[1].pointArray;
  std::vector<Item*>& cornFlourStack = inputPiles[1].stack;
  std::vector<engine::Transform*>& breadPointArray = outputPile.pointArray;
  std::vector<Item*>& breadStack = outputPile.stack;
  AreaUI*& areaUI0 = inputLabels[0];            // honey
  AreaUI*& areaUI1 = inputLabels[1];            // corn flour
  engine::GameObject* produceEffect = nullptr;  // shown while the machine works

  // Offers only rawAreaArray[employee->employeeNum], when that exists and is built.
  void GetRawArrayList(Employee* employee) override;

 protected:
  void SwitchWorking(bool on) override;
};
