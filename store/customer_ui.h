// CustomerUI: the speech bubble over a customer — the wanted good with its taken and
// wanted counts, the checkout icon, and the anger and happy icons. Driven by Customer.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

class Customer;

class CustomerUI : public engine::Component {
 public:
  Customer* customer = nullptr;
  engine::GameObject* customerCanvas = nullptr;
  engine::GameObject* customerWindow = nullptr;  // the whole bubble
  engine::GameObject* settleImg = nullptr;       // the checkout icon
  engine::Image* itemImg = nullptr;              // the wanted good's sprite
  engine::Text* itemValueText = nullptr;         // "taken/wanted", e.g. "1/3"
  engine::GameObject* angerImg = nullptr;
  engine::GameObject* happyImg = nullptr;

  static constexpr float kSettleHideDelay = 3.0f;

  void UpdateItemUI();
  void HideItemUI();
  void GoSettle();
  void Anger();
  void Happy();
};
