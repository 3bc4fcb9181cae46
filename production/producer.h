// Producer: the shared body of the converter fields and the processing machines —
// input pile(s) on an input pad (0), an output pile on an output pad (1), one
// product per cycle, piles saved in the area record and restored on start.
// BeeField, SheepField, SunflowerOilMachine, CornFlourMachine and BreadMachine
// derive from it and give their differences as values and two hooks.
#pragma once

#include <array>
#include <vector>

#include "areas/area.h"
#include "characters/item.h"
#include "engine/math.h"

class AreaUI;

class Producer : public Area {
 public:
  // A pile of goods lying on fixed places: the k-th good lies on point k.
  struct Pile {
    std::vector<engine::Transform*> pointArray;
    std::vector<Item*> stack;  // back() is the top, the most recently added
  };

  std::int32_t maxItemCount = 0;  // capacity of every pile: the number of places of input pile 0
  bool isPlayerPushStay = false;  // the player stands on the input pad
  bool isPlayerGetStay = false;   // the player stands on the output pad
  bool isProduce = false;         // a cycle runs

  void Start() override;
  void Enter(int areaGroundNum, Character* character) override;
  void Exit(int areaGroundNum, Character* character) override;
  void EmployeeGetItem(Employee* employee) override;
  void EmployeePushItem(Employee* employee) override;
  void GetRawArrayList(Employee* employee) override;
  bool isPutable() override;
  bool isObtainable() override;
  void Ini() override;

  // Takes input goods from the hand, top down, each pile stopping at its first misfit.
  void PushItem(Character* character);
  // Hands products to the character while its hand has room.
  void GetItem(Character* character);
  // Starts a cycle when none runs, every input pile holds a good and the output has room.
  void StartProduce();
  // One cycle: consumes one good of each input now, adds the product when the timer fires.
  void Produce();
  // The input label(s): "count/maxItemCount".
  void UpdatePushItemText();

 protected:
  enum class Refill { AtCycleStart, AtCycleEnd };  // when a waiting player's hand tops up the input
  struct Input {
    ItemType good;
    engine::Vec3 deliveredRotation;  // a delivered good turns to this on its place
    bool scaleToOne;                 // a delivered good's local scale is set to 1
    engine::Vec3 restoredRotation;   // a good rebuilt from the saved count lies at this
  };
  struct Kind {
    std::vector<Input> inputs;  // one, or two for the bread machine
    ItemType output;
    float cycleDur;
    bool labelOnContact;  // the input label(s) pop while the player stands on the input pad
    Refill refill;
    bool raiseGetItemHook;  // false (bread): no hook, and taking saves even when nothing moved
  };
  explicit Producer(Kind kind) : kind_(std::move(kind)) {}

  // The working look (animator or effect) switches on with a cycle and off when production stops.
  virtual void SwitchWorking(bool on) { (void)on; }
  // How a consumed input good leaves the scene; by default it goes back to the pool at once.
  virtual void ConsumeGood(Item* item);

  std::array<Pile, 2> inputPiles;  // pile i holds kind.inputs[i]
  Pile outputPile;
  std::array<AreaUI*, 2> inputLabels{};  // label i shows input pile i
  const Kind& kind() const { return kind_; }

 private:
  bool InputFull(std::size_t i) const;
  bool CanProduce() const;
  void EndCycle();
  void SavePileCounts();
  const Kind kind_;
};
