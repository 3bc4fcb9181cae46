// A small scene for the production and rack suites: sounds, the registry and the
// pool, a player with hand points, and areas built in code from a saved record
// (root with the area, a purchase pad child, a shown object, point children).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "areas/area.h"
#include "areas/area_ui.h"
#include "areas/build_area.h"
#include "characters/player_controller.h"
#include "support/game_scene.h"

namespace test {

class ProductionScene : public GameScene {
 public:
  ProductionScene() { Setup(); }

  static constexpr int kHandPoints = 12;

  // Starts a fresh scene on the same saved store, with the same furniture.
  void Restart() {
    Relaunch();
    Setup();
  }

  // A player at the origin with kHandPoints hand points; it can carry `capacity` once started.
  PlayerController* MakePlayer(std::int32_t capacity = 6) {
    scene().BeginBuild();
    engine::GameObject* obj = scene().CreateObject("Player");
    obj->tag = "Player";
    auto* player = obj->AddComponent<PlayerController>();
    player->characterType = CharacterType::Player;
    AddHandPoints(player);
    scene().EndBuild();
    Frame();
    player->maxItemCount = capacity;
    return player;
  }

  void AddHandPoints(Character* character) {
    for (int i = 0; i < kHandPoints; ++i) {
      engine::GameObject* p = scene().CreateObject("Hand" + std::to_string(i), character->transform());
      p->transform.SetLocalPosition({0, 1.0f + 0.25f * static_cast<float>(i), 0.5f});
      character->handPoints.push_back(&p->transform);
    }
  }

  // An area of class T with the saved record `record`, built at
  // x = 10 * (areaNum + 1). `fill` adds the area's scene data (points, labels) before it wakes.
  template <class T>
  T* MakeArea(int areaNum, AreaData record, const std::function<void(T*)>& fill = {}) {
    scene().BeginBuild();
    engine::GameObject* root = scene().CreateObject("Area");
    root->transform.SetLocalPosition({10.0f * static_cast<float>(areaNum + 1), 0, 0});
    T* area = root->AddComponent<T>();  // the class sets its own area type
    area->areaNum = areaNum;
    root->name = area->SaveKey();
    // Read when the area wakes, at the end of the build.
    SceneData::SetString(area->SaveKey(), record.ToJson());
    engine::GameObject* padObj = scene().CreateObject("BuildArea", &root->transform);
    auto* pad = padObj->AddComponent<BuildArea>();
    pad->needMoneyText = padObj->AddComponent<engine::Text>();
    area->buildArea = pad;
    area->areaObject = scene().CreateObject("AreaObject", &root->transform);
    if (fill) fill(area);
    scene().EndBuild();
    return area;
  }

  // `n` empty points under the area's shown object, 1 unit apart along z.
  std::vector<engine::Transform*> Points(Area* area, int n, const std::string& name) {
    std::vector<engine::Transform*> out;
    for (int i = 0; i < n; ++i) {
      engine::GameObject* p = scene().CreateObject(name + std::to_string(i), &area->areaObject->transform);
      p->transform.SetLocalPosition({0, 0, static_cast<float>(i)});
      out.push_back(&p->transform);
    }
    return out;
  }

  // A label with a text under the area's shown object.
  AreaUI* Label(Area* area, const std::string& name = "AreaUI") {
    engine::GameObject* obj = scene().CreateObject(name, &area->areaObject->transform);
    auto* label = obj->AddComponent<AreaUI>();
    label->pushItemText = obj->AddComponent<engine::Text>();
    return label;
  }

  // Puts goods straight into a hand, bottom first (no flight).
  void Hold(Character* character, const std::vector<ItemType>& goods) {
    for (ItemType type : goods) {
      engine::GameObject* obj = Pool()->GetObj(Registry()->ItemTemplate(type), std::string(ToString(type)));
      const std::size_t n = character->handItemList.size();
      obj->transform.SetParent(character->handPoints[n], false);
      obj->transform.SetLocalPosition({});
      character->handItemList.push_back(obj->GetComponent<Item>());
    }
  }

  static std::vector<ItemType> Types(const std::vector<Item*>& items) {
    std::vector<ItemType> out;
    for (const Item* item : items) out.push_back(item->itemType);
    return out;
  }

  static std::optional<AreaData> Saved(const Area* area) {
    if (!SceneData::HashKey(area->SaveKey())) return std::nullopt;
    return AreaData::FromJson(SceneData::GetString(area->SaveKey()));
  }
  // Replaces the stored record with a marker, so a test can see whether anything saved since.
  static void MarkRecord(const Area* area) { SceneData::SetString(area->SaveKey(), "unsaved"); }
  static bool SavedSinceMark(const Area* area) { return SceneData::GetString(area->SaveKey()) != "unsaved"; }

  int PushSounds() { return Played("push"); }

  // Pooled (inactive, kept by the pool) objects of a good.
  int Pooled(ItemType type) {
    auto it = Pool()->pooldic.find(std::string(ToString(type)));
    return it == Pool()->pooldic.end() ? 0 : static_cast<int>(it->second.size());
  }

  static AreaData Record(AreaState state, std::int32_t pushCount = 0, std::int32_t getCount = 0,
                         std::int32_t pushCount1 = 0) {
    AreaData d;
    d.areaState = state;
    d.needMoney = state == AreaState::Build ? 0 : 50;
    d.pushCount = pushCount;
    d.pushCount1 = pushCount1;
    d.getCount = getCount;
    return d;
  }

 private:
  void Setup() {
    Audio();
    Registry();
    Pool();
  }
};

}  // namespace test
