// Character: the base of every walking figure — the carrying stack of goods in its
// hands, its level (0 to 8) and unlock flag, and their persistence.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "characters/item.h"
#include "core/enums.h"
#include "engine/object.h"

class Character : public engine::Component {
 public:
  CharacterType characterType = CharacterType::Customer;
  std::int32_t maxItemCount = 0;
  std::vector<engine::Transform*> handPoints;
  std::vector<Item*> handItemList;
  std::int32_t characterNum = 0;
  std::int32_t characterLevel = 0;
  bool isUnlock = false;

  static constexpr std::int32_t kMaxLevel = 8;
  // The staff hire circle (StaffManager's hireCircle), where the quest camera looks for
  // staff goals; set by the staff code. Wiring, kept across scene loads.
  static inline std::function<engine::Transform*()> hireCirclePoint;

  // Derived values.
  float speed() const;
  std::int32_t carry() const;
  bool isMaxLevel() const { return characterLevel == kMaxLevel; }
  engine::Transform* questsPoint() const;

  // Virtual operations, in the order the game's design lists them.
  virtual void Wake();
  virtual void Sort();
  virtual void UpdateCarryState() {}
  virtual void GetItem() {}
  virtual void PushItem() {}
  virtual void Hire() {}
  virtual void Upgrade() {}
  virtual void Unlock() {}

  void Awake() override { Wake(); }
  void ReadCharacterData();
  void SaveCharacterData();
  // "Player0", "Employee1", ...: the save key of this figure.
  std::string SaveKey() const;

  // The stack protocol: adds a good on top (caller checks room first) and flies it
  // into the hand with the good's hand rotation.
  void AddToHand(Item* item);
  bool HandFull() const { return static_cast<std::int32_t>(handItemList.size()) >= maxItemCount; }
};

// Clamps a stored level into the table range 0..8.
std::int32_t ClampLevel(std::int32_t level);
