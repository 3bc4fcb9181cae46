// Cashier: a staff member who runs a checkout counter. Hidden until hired; once hired
// its counter settles by itself. Hired through the staff panel.
#pragma once

#include "characters/character.h"
#include "engine/visuals.h"

class CheckoutCounter;

class Cashier : public Character {
 public:
  engine::GameObject* cvc = nullptr;  // its own camera, active only while the hiring is shown
  engine::ParticleEffect* unlockEffect = nullptr;
  std::int32_t cashierNum = 0;
  CheckoutCounter* checkoutCounter = nullptr;

  static constexpr float kShotTime = 1.0f;
  static constexpr float kEffectLife = 3.0f;

  Cashier() { characterType = CharacterType::Cashier; }

  void Start() override;
  void Hire() override;
  void Unlock() override;
};
