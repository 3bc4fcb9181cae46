// CharacterManager: the scene's spawner of customers (a population that grows with the
// goods unlocked and is topped up as customers leave) and of thieves (a timer of 60 to
// 240 s once a counter is built), and the 2-second camera shot on a thief that steals.
#pragma once

#include <cstdint>

#include "core/singleton.h"
#include "engine/object.h"

class CharacterManager : public Singleton<CharacterManager> {
 public:
  engine::GameObject* thiefCVC = nullptr;  // thief camera (carries a Follow); active only during the shot
  std::int32_t customerCount = 0;          // the customer population; only grows

  static constexpr float kMaxSpawnDelay = 3.0f;
  static constexpr float kMinThiefDelay = 60.0f;
  static constexpr float kMaxThiefDelay = 240.0f;
  static constexpr float kThiefShotTime = 2.0f;
  static constexpr std::int32_t kMinPopulation = 3;
  static constexpr std::int32_t kMaxPopulation = 6;

  // Customers.
  void AddCustomer();
  void DelaySpawnCustomer();
  void SpawnCustomer();
  // Thieves.
  void StartSpawnThief();
  void SpawnThief();
  void StartCatch(engine::Transform* thief);

  // The population for `unlockedGoods` goods: max(3, min(u + 1, 6)).
  static std::int32_t TargetPopulation(std::int32_t unlockedGoods);
};
