// The game-wide enumerations with their fixed values. The member names of
// AreaType, CharacterType and Language are part of the save format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class AreaType : std::int32_t {
  SunflowerField = 0,
  CornField = 1,
  BeeField = 2,
  SheepField = 3,
  SunflowerOilMachine = 4,
  CornFlourMachine = 5,
  BreadMachine = 6,
  SunflowerRack = 7,
  HoneyRack = 8,
  SunflowerOilRack = 9,
  CornRack = 10,
  CornFlourRack = 11,
  WoolRack = 12,
  BreadRack = 13,
  CheckoutCounter = 14,
  RecycleCan = 15,
  // The dairy of the second shop: cows turn corn into milk.
  CowField = 16,
  MilkRack = 17,
};

enum class AreaState : std::int32_t { Hide = 0, Wait = 1, Build = 2 };

enum class ItemType : std::int32_t {
  Sunflower = 0,
  Honey = 1,
  SunflowerOil = 2,
  Corn = 3,
  CornFlour = 4,
  Wool = 5,
  Bread = 6,
  Milk = 7,
};

enum class CharacterType : std::int32_t { Player = 0, Customer = 1, Employee = 2, Cashier = 3, Thief = 4 };

enum class CharacterState : std::int32_t { Wait = 0, Quene = 1, Settle = 2, End = 3 };

enum class StaffUpgradeType : std::int32_t { Speed = 0, Carry = 1, Employee = 2, Cashier = 3 };

enum class UIPanel : std::int32_t {
  Main = 0,
  Staff = 1,
  CVC = 2,
  Setting = 3,
  SignIn = 4,
  Task = 5,
  Offline = 6,
  Event = 7,
  BlindBox = 8,
  MoneyMan = 9,
  Help = 10,
  MainQuests = 11,
  Shops = 12,
};

enum class Language : std::int32_t {
  English = 0,
  ChineseSimplified = 1,
  ChineseTraditional = 2,
  Russian = 3,
  German = 4,
  French = 5,
  Spanish = 6,
  Arabic = 7,
  Portuguese = 8,
  Japanese = 9,
  Indonesian = 10,
  Korean = 11,
  Hindi = 12,
};

constexpr int kItemTypeCount = 8;
constexpr int kLanguageCount = 13;

// Member names, exactly as written in saves.
std::string_view ToString(AreaType t);
std::string_view ToString(CharacterType t);
std::string_view ToString(Language l);
std::string_view ToString(ItemType t);
std::optional<AreaType> AreaTypeFromString(std::string_view name);
std::optional<Language> LanguageFromString(std::string_view name);
std::optional<ItemType> ItemTypeFromString(std::string_view name);
