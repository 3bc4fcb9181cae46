// Common: the scene registry of fixed furniture — templates of goods and money,
// goods icons, customer exits and entrances, the thief template and escape point,
// the rack spots, the per-level speed and carry tables, the two checkout counters,
// and the goods unlocked so far. Filled by the scene builder; read by every subsystem.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/singleton.h"
#include "engine/scene.h"

class CheckoutCounter;

class Common : public Singleton<Common> {
 public:
  engine::Prefab sunflowerTemplate, sunflowerOilTemplate, honeyTemplate, cornTemplate, cornFlourTemplate, woolTemplate,
      breadTemplate, milkTemplate;
  engine::Prefab itemBoxTemplate;
  engine::Prefab moneyTemplate;
  engine::Prefab moneyImgTemplate;
  engine::Prefab getMoneyTextTemplate;
  std::string sunflowerSprite = "icon_sunflower", sunflowerOilSprite = "icon_sunflowerOil", honeySprite = "icon_honey",
              cornSprite = "icon_corn", cornFlourSprite = "icon_cornFlour", woolSprite = "icon_wool",
              breadSprite = "icon_bread", milkSprite = "icon_milk";
  std::vector<engine::Transform*> endPointList;
  std::vector<engine::Prefab> customerTemplateArray;
  std::vector<engine::Transform*> customerSpawnPointArray;
  engine::Prefab thiefTemplate;
  engine::Transform *sunflowerRackTrans = nullptr, *sunflowerOilRackTrans = nullptr, *honeyRackTrans = nullptr,
                    *cornRackTrans = nullptr, *cornFlourRackTrans = nullptr, *woolRackTrans = nullptr,
                    *breadRackTrans = nullptr, *milkRackTrans = nullptr;
  std::vector<std::int32_t> playerCarrys;
  std::vector<float> playerSpeeds;
  std::vector<std::int32_t> employeeCarrys;
  std::vector<float> employeeSpeeds;
  engine::Transform* escapePoint = nullptr;
  static inline float UIScale_S = 1.0f;
  std::vector<CheckoutCounter*> checkoutCounterList;
  std::vector<ItemType> unlockItemTypeList;
  engine::Vec3 cameraRotate{40, 30, 0};

  static const std::map<ItemType, AreaType>& rackAreaDic();

  void Awake() override;
  // A random exit.
  engine::Transform* endPoint();
  engine::Transform* GetRackAreaTrans(AreaType areaType);
  static std::string GetItemSprite(ItemType itemType);
  // The template of a good and its pool name ("Sunflower", "Honey", ...).
  const engine::Prefab& ItemTemplate(ItemType itemType) const;
  void UnlockItem(ItemType itemType);
  void SpawnCustomer();
  // UIScale_S for a screen of w x h pixels.
  static float ComputeUIScale(int w, int h);
};
