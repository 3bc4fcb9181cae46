// A small test scene for the character suite: wallet, sounds, bootstrap and registry,
// a fully dressed player, the floating joystick, loose goods and simple figures.
#pragma once

#include <string>

#include "characters/character.h"
#include "characters/gesture_base_controller.h"
#include "characters/gesture_controller.h"
#include "characters/player_controller.h"
#include "support/game_scene.h"

namespace test {

// A figure that counts its stack hooks.
class TestFigure : public Character {
 public:
  int pushItemCount = 0;
  void PushItem() override { ++pushItemCount; }
};

// MakePlayer, MakeFigure and MakeJoystick each wrap their wiring in BeginBuild and EndBuild and
// return with the build closed. Keep every assignment a component depends on between the two
// calls. MakeFigure shows why: a figure's saved record is already loaded when it returns.
class CharacterScene : public GameScene {
 public:
  CharacterScene() {
    wallet = Assets();
    Audio();
    Main();
    Registry();
  }

  AssetManager* wallet = nullptr;

  // Point i becomes slot i of the carrying stack: 0.25 higher than the slot below it and 0.5 in
  // front of the figure. With five points the heights run 0, 0.25, 0.5, 0.75 and 1. Call order
  // matters, since points are appended and a second call would start again at height 0.
  static void AddHandPoints(Character* c, int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject* point =
          c->scene()->CreateObject("HandPoint" + std::to_string(i), &c->gameObject()->transform);
      point->transform.SetLocalPosition({0, 0.25f * static_cast<float>(i), 0.5f});
      c->handPoints.push_back(&point->transform);
    }
  }

  PlayerController* MakePlayer() {
    scene().BeginBuild();
    engine::GameObject* obj = scene().CreateObject("Player");
    obj->tag = "Player";
    auto* player = obj->AddComponent<PlayerController>();
    player->animator = obj->AddComponent<engine::Animator>();
    auto child = [&](const char* name, bool active) {
      engine::GameObject* c = scene().CreateObject(name, &obj->transform);
      c->SetActive(active);
      return c;
    };
    player->maxText = child("MaxText", false);
    player->upgradeImg = child("UpgradeImg", false);
    // The text sits on the badge object itself, so hiding the badge hides its text too.
    player->upgradeText = player->upgradeImg->AddComponent<engine::Text>();
    player->model = child("Model", true);
    player->catchNet = child("CatchNet", false);
    player->hand = child("Hand", true);
    player->pushMoneyEffect = child("PushMoneyEffect", false);
    player->speedEffect = child("SpeedEffect", false);
    AddHandPoints(player, 13);
    scene().EndBuild();
    return player;
  }

  // Type and number form the key of the saved record, for example Employee and 2 for "Employee2".
  // Both are set before EndBuild, and stored values must be written before the call, or the figure
  // starts without them.
  template <class T = TestFigure>
  T* MakeFigure(CharacterType type, int num = 0, const std::string& tag = "Customer") {
    scene().BeginBuild();
    engine::GameObject* obj = scene().CreateObject(std::string(ToString(type)) + std::to_string(num));
    obj->tag = tag;
    auto* figure = obj->AddComponent<T>();
    figure->characterType = type;
    figure->characterNum = num;
    obj->AddComponent<engine::BoxCollider>();
    AddHandPoints(figure, 5);
    scene().EndBuild();
    return figure;
  }

  Item* MakeItem(ItemType type) { return scene().Instantiate(ItemPrefab(type))->GetComponent<Item>(); }

  // The joystick: a full-screen touch area, its base "Gesture" (200 wide, resting at
  // (200, 300)) and the knob "Core".
  GestureBaseController* MakeJoystick() {
    scene().BeginBuild();
    engine::GameObject* area = UIObject("TouchArea", nullptr, {540, 960, 0});
    auto* rect = area->GetComponent<engine::UIRect>();
    rect->size = {1080, 1920};
    rect->raycastTarget = true;
    auto* joystick = area->AddComponent<GestureBaseController>();
    engine::GameObject* base = UIObject("Gesture", &area->transform);
    base->transform.SetPosition({200, 300, 0});
    // Half this width is the knob's reach: 200 wide gives the radius of 100 that the joystick
    // tests expect.
    base->GetComponent<engine::UIRect>()->size = {200, 200};
    // Starts invisible; the base shows only while the stick is in use.
    base->AddComponent<engine::FadeGroup>()->alpha = 0;
    engine::GameObject* knob = UIObject("Core", &base->transform);
    knob->GetComponent<engine::UIRect>()->size = {80, 80};
    knob->AddComponent<GestureController>();
    scene().EndBuild();
    return joystick;
  }
};

}  // namespace test
