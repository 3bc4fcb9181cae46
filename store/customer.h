// Customer: a shopper. Draws a shopping list from the unlocked goods, walks from
// rack to rack, waits in each rack's line (10 s patience), then queues and pays at a
// checkout counter and walks out. Used by the racks, the player's hand-over and the
// checkout counter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "characters/character.h"
#include "core/enums.h"
#include "engine/animator.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/tween.h"

class Area;
class CustomerUI;
class ItemBox;

// The shopping list: good -> {wanted, taken}, kept in the order the goods were drawn,
// which is the order the customer visits them. Iterate it like a vector of pairs.
class ItemDic : public std::vector<std::pair<ItemType, std::array<std::int32_t, 2>>> {
 public:
  // The {wanted, taken} entry of a good, or null when the good is not on the list.
  std::array<std::int32_t, 2>* Entry(ItemType itemType);
  const std::array<std::int32_t, 2>* Entry(ItemType itemType) const;
  bool ContainsKey(ItemType itemType) const { return Entry(itemType) != nullptr; }
  // Adds a new entry at the end; a good already listed keeps its entry.
  void Add(ItemType itemType, std::array<std::int32_t, 2> counts);
};

class Customer : public Character {
 public:
  engine::Transform* tarPoint = nullptr;  // queue spot / settle point, then the exit; unset while shopping
  ItemDic tarItemDic;
  engine::Path path;
  engine::PathRequester* pathRequester = nullptr;
  engine::PathMover* pathMover = nullptr;
  CharacterState characterState = CharacterState::Wait;
  ItemType curItemType = ItemType::Sunflower;
  AreaType tarAreaType = AreaType::SunflowerRack;
  CustomerUI* customerUI = nullptr;
  Area* rackArea = nullptr;  // the rack whose line it stands in; null when not at a rack
  bool isEnd = false;        // shopping is over (heading for a checkout or leaving)
  engine::Transform* itemBoxPoint = nullptr;
  ItemBox* itemBox = nullptr;
  engine::Transform* cart = nullptr;
  bool isReach = false;  // reached its current queue spot
  bool isAnger = false;  // ran out of patience (pays half)
  engine::Animator* animator = nullptr;
  engine::TweenHandle waitTween;

  static constexpr float kPatience = 10.0f;
  static constexpr float kReachDistance = 0.3f;
  static constexpr float kTurnDur = 0.5f;
  static constexpr float kRackOffset = 0.5f;  // random x and z offset around a rack spot
  static constexpr float kShoppingSpeed = 5.0f;
  static constexpr float kWalkSpeed = 3.0f;

  // Unused: the shopping and music flags are read from RandomEvent itself. Kept only
  // while the random-event code still assigns them.
  static inline std::function<bool()> isShoppingEvent;
  static inline std::function<bool()> isMusicEvent;

  Customer() { characterType = CharacterType::Customer; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnDestroy() override;

  void IniItemDic();
  void UpdateTarget();
  void UpdateUI();
  void Over();
  void Anger();
  void Move(const engine::Vec3& pos);
  void OnIdle();
  void OnPathComplete(const engine::Path& p);
  void Wait();
  void ContinueWait();
  void Ini();

 private:
  int routeGridVersion_ = -1;  // the walking grid's version when the last route was asked for
};
