// The authored content of Scene1 as read from assets/scenes/Scene1.json: the map,
// every area with its price, suppliers and on-built calls, the staff, the customer
// points and the economy tables. Reading validates everything and names what is wrong.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/math.h"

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

  const AreaDescription* FindArea(const std::string& key) const;
};

// Parses and checks the scene text; on failure returns nothing and sets `error` to
// "<file>: <entry>: <what is wrong>".
std::optional<SceneDescription> ParseSceneDescription(const std::string& text, const std::string& fileName,
                                                      std::string* error);
