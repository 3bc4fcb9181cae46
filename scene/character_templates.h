// Templates of the figures and the things they carry: goods, money bundles, the
// packing box, the player, employees, cashiers, customers and the thief.
#pragma once

#include "core/enums.h"
#include "engine/scene.h"

class PlayerController;
class Employee;
class Cashier;

engine::Prefab MakeItemPrefab(ItemType type);
engine::Prefab MakeMoneyPrefab();
engine::Prefab MakeItemBoxPrefab();
engine::Prefab MakeCustomerPrefab(engine::Color shirt);
engine::Prefab MakeThiefPrefab();
PlayerController* BuildPlayer(engine::Scene& scene, engine::Vec3 pos, float rot);
Employee* BuildEmployee(engine::Scene& scene, int num, int employeeNum, engine::Vec3 pos);
// A cashier standing at `at` (the counter's settle pad side).
Cashier* BuildCashier(engine::Scene& scene, int num, engine::Transform* at);
