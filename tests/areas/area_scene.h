// A small test scene for the area suite: a wallet, sounds, the bootstrap, a player,
// and areas built in code (root with the Area, a purchase pad child, a shown object
// with one trigger pad).
#pragma once

#include <string>
#include <vector>

#include "areas/area.h"
#include "areas/area_ground.h"
#include "areas/build_area.h"
#include "characters/player_controller.h"
#include "support/game_scene.h"

namespace test {

// An area that shows itself by the Ini() contract and counts what reaches it.
class TestArea : public Area {
 public:
  int iniCount = 0, enterCount = 0, exitCount = 0;
  void Start() override { Ini(); }
  void Ini() override {
    ++iniCount;
    switch (areaData.areaState) {
      case AreaState::Build:
        ShowBuildState();
        RunOnBuiltList();
        break;
      case AreaState::Wait:
        ShowWaitState();
        break;
      case AreaState::Hide:
        ShowHideState();
        break;
    }
  }
  void Enter(int, Character*) override { ++enterCount; }
  void Exit(int, Character*) override { ++exitCount; }
};

class AreaScene : public GameScene {
 public:
  explicit AreaScene(std::int32_t money = 10) {
    SceneData::SetInt("moneyCount", money);
    wallet = Assets();
    Audio();
    Main();
    Registry();
  }

  AssetManager* wallet = nullptr;

  // The trigger pad's mesh is `padSize` wide and deep, at local scale `padScale` (x and z).
  TestArea* MakeArea(std::int32_t price, AreaType type = AreaType::SunflowerField, int num = 0, float padSize = 2,
                     float padScale = 1) {
    scene().BeginBuild();
    engine::GameObject* root = scene().CreateObject("Area" + std::to_string(num));
    auto* area = root->AddComponent<TestArea>();
    area->areaType = type;
    area->areaNum = num;
    area->buildPrice = price;

    engine::GameObject* padObj = scene().CreateObject("BuildArea", &root->transform);
    padObj->tag = "BuildArea";
    padObj->AddComponent<engine::BoxCollider>();
    auto* pad = padObj->AddComponent<BuildArea>();
    pad->canvasTrans = &scene().CreateObject("Canvas", &padObj->transform)->transform;
    pad->needMoneyText = pad->canvasTrans->gameObject()->AddComponent<engine::Text>();
    area->buildArea = pad;

    area->areaObject = scene().CreateObject("AreaObject", &root->transform);
    engine::GameObject* groundObj = scene().CreateObject("AreaGround", &area->areaObject->transform);
    groundObj->tag = "AreaGround";
    groundObj->layer = AreaGround::kPadLayer;
    groundObj->AddComponent<engine::BoxCollider>();
    groundObj->transform.SetLocalScale({padScale, 1, padScale});
    groundObj->AddComponent<engine::MeshRenderer>()->size = {padSize, 0.1f, padSize};
    groundObj->AddComponent<AreaGround>();
    scene().EndBuild();
    return area;
  }

  PlayerController* MakePlayer() {
    scene().BeginBuild();
    engine::GameObject* obj = scene().CreateObject("Player");
    obj->tag = "Player";
    auto* player = obj->AddComponent<PlayerController>();
    player->animator = obj->AddComponent<engine::Animator>();
    player->pushMoneyEffect = scene().CreateObject("PushMoneyEffect", &obj->transform);
    player->pushMoneyEffect->SetActive(false);
    scene().EndBuild();
    return player;
  }

  static AreaGround* Ground(TestArea* area) { return area->areaObject->GetComponentInChildren<AreaGround>(); }

  // Runs frames until nothing more is paid for a second; returns each step's payment.
  std::vector<std::int32_t> PaySteps(Area* area, float seconds = 5.0f) {
    std::vector<std::int32_t> steps;
    std::int32_t last = area->areaData.needMoney;
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
      Frame();
      if (area->areaData.needMoney != last) steps.push_back(last - area->areaData.needMoney);
      last = area->areaData.needMoney;
    }
    return steps;
  }

  static std::optional<AreaData> Saved(const Area* area) {
    if (!SceneData::HashKey(area->SaveKey())) return std::nullopt;
    return AreaData::FromJson(SceneData::GetString(area->SaveKey()));
  }
};

}  // namespace test
