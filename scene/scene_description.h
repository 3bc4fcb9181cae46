// The authored content of one shop as read from assets/scenes/<scene id>.json: the
// map and its ground, every area with its price, suppliers and on-built calls, the
// staff, the customer points, the economy tables and the quest line. Reading
// validates everything and names what is wrong.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/math.h"
#include "progression/main_quests.h"

struct SceneCall {
  std::string call;    // "Unlock"
  std::string target;  // an area key ("SunflowerRack0") or a character key ("Employee0")
};

struct AreaDescription {
  AreaType type = AreaType::SunflowerField;
  int num = 0;
  engine::Vec3 pos;
  float rot = 0;
  int price = 0;
  std::vector<std::string> suppliers;
  std::vector<SceneCall> onBuilt;
  std::string Key() const;
};

struct EmployeeDescription {
  int num = 0;
  int employeeNum = 0;
  engine::Vec3 pos;
  int hirePrice = 0;
  std::vector<int> upgradePrices;
  std::vector<std::string> targets;
};

struct CashierDescription {
  int num = 0;
  std::string counter;
  int hirePrice = 0;
};

// A flat box of the ground: a floor, a path or (when solid) a wall.
struct GroundBox {
  engine::Vec3 pos;   // centre; y is the height of the centre
  engine::Vec3 size;  // x, y, z extents
};

struct GroundDescription {
  std::vector<GroundBox> floors, paths, walls;
  // Where no bush or flower bed grows: the shop, the paths and the street with their
  // edges (the floors and paths 1.5 units wider on each side when the file gives none).
  std::vector<GroundBox> bare;
  std::vector<engine::Vec3> trees;
};

struct QuestDescription {
  QuestsType counts = QuestsType::ChecketoutCounter;
  std::int32_t count = 1;
  std::string text;  // the term key of the quest's text
};

struct SceneDescription {
  engine::Vec3 mapMin, mapMax;
  float nodeSize = 0.5f;
  engine::Vec3 playerPos;
  float playerRot = 0;
  engine::Vec3 cameraOffset{5, 15, -8.66f};
  float fieldOfView = 40;
  engine::Vec3 cameraRotate{50, -30, 0};
  std::vector<int> playerCarrys, employeeCarrys;
  std::vector<float> playerSpeeds, employeeSpeeds;
  std::vector<SceneCall> startup;
  std::vector<AreaDescription> areas;
  std::vector<EmployeeDescription> employees;
  std::vector<CashierDescription> cashiers;
  std::vector<int> playerUpgradePrices;
  engine::Vec3 hireCircle, upgradeCircle;
  std::vector<engine::Vec3> spawnPoints, exits, doors;
  std::map<AreaType, engine::Vec3> rackSpots;
  engine::Vec3 escapePoint;
  engine::Vec3 blindBox;
  std::vector<int> signInRewards;
  GroundDescription ground;
  std::string shopName;  // the term of the shop's name ("StrShop" + scene id when not given)
  int openPrice = 0;     // paid in the shop before it to open this one
  // Empty: the first shop's built-in quest line.
  std::vector<QuestDescription> quests;

  const AreaDescription* FindArea(const std::string& key) const;
};

// The name of a quest kind as the scene files write it ("SunflowerField"), and back.
std::string_view QuestsTypeName(QuestsType type);
std::optional<QuestsType> QuestsTypeFromName(std::string_view name);

// Parses and checks the scene text; on failure returns nothing and sets `error` to
// "<file>: <entry>: <what is wrong>".
std::optional<SceneDescription> ParseSceneDescription(const std::string& text, const std::string& fileName,
                                                      std::string* error);
