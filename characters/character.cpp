/*
 * Derives a figure's speed and carrying limit from its type and level, loads and saves that level
 * with the unlock flag, and keeps carried goods lined up with the hand points. Wake reads the
 * record for players and staff, and speed() and carry() then use the level to index the Common
 * tables. Position in handItemList is position in the stack: good i belongs to handPoints[i].
 * Whoever takes a good out of the middle must therefore call Sort to close the gap.
 */
#include "characters/character.h"

#include <algorithm>

#include "core/common.h"
#include "core/common_unit.h"
#include "core/scene_data.h"
#include "engine/scene.h"

namespace {

constexpr float kOtherSpeed = 3.0f;
constexpr std::int32_t kOtherCarry = 3;
constexpr float kSortDur = 0.1f;

// The table entry for a level; a short table gives its last entry, an empty one the fallback.
template <class T>
T LevelEntry(const std::vector<T>& table, std::int32_t level, T fallback) {
  // Must come before the size() - 1 below, which would wrap round to a huge index on an empty
  // table.
  if (table.empty()) return fallback;
  const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(level, 0, Character::kMaxLevel));
  // With five entries, level 7 reads index 4 and level 2 reads index 2.
  return table[std::min(index, table.size() - 1)];
}

}  // namespace

std::int32_t ClampLevel(std::int32_t level) { return std::clamp<std::int32_t>(level, 0, Character::kMaxLevel); }

float Character::speed() const {
  const Common* common = Common::Instance();
  if (!common) return kOtherSpeed;
  switch (characterType) {
    case CharacterType::Player:
      return LevelEntry(common->playerSpeeds, characterLevel, kOtherSpeed);
    case CharacterType::Employee:
      return LevelEntry(common->employeeSpeeds, characterLevel, kOtherSpeed);
    default:
      return kOtherSpeed;
  }
}

std::int32_t Character::carry() const {
  const Common* common = Common::Instance();
  if (!common) return kOtherCarry;
  switch (characterType) {
    case CharacterType::Player:
      return LevelEntry(common->playerCarrys, characterLevel, kOtherCarry);
    case CharacterType::Employee:
      return LevelEntry(common->employeeCarrys, characterLevel, kOtherCarry);
    default:
      return kOtherCarry;
  }
}

engine::Transform* Character::questsPoint() const {
  if (hireCirclePoint)
    if (engine::Transform* circle = hireCirclePoint()) return circle;
  return transform();
}

std::string Character::SaveKey() const { return std::string(ToString(characterType)) + std::to_string(characterNum); }

void Character::Wake() {
  // Thieves and customers have no record and must stay visible when they appear.
  if (characterType == CharacterType::Thief || characterType == CharacterType::Customer) return;
  ReadCharacterData();
}

void Character::ReadCharacterData() {
  const std::string key = SaveKey();
  if (SceneData::HashKey(key)) {
    // The level indexes the speed and carry tables: a stored value outside 0..8 is pulled back in.
    characterLevel = ClampLevel(SceneData::GetInt(key));
    // The flag has its own key beside the level, such as "Employee1Unlock" next to "Employee1".
    isUnlock = SceneData::GetInt(key + "Unlock") == 1;
    return;
  }
  isUnlock = false;
  if (characterType == CharacterType::Player) {
    characterLevel = 1;
  } else {
    characterLevel = 0;
    gameObject()->SetActive(false);  // a staff member stays hidden until hired
  }
}

void Character::SaveCharacterData() {
  const std::string key = SaveKey();
  SceneData::SetInt(key, characterLevel);
  SceneData::SetInt(key + "Unlock", isUnlock ? 1 : 0);
}

void Character::Sort() {
  engine::Scene* s = scene();
  for (std::size_t i = 0; i < handItemList.size(); ++i) {
    Item* item = handItemList[i];
    // A good with no hand point of its own keeps its present parent and place.
    if (!item || i >= handPoints.size() || !handPoints[i]) continue;
    engine::Transform* t = item->transform();
    t->SetParent(handPoints[i], true);
    s->tweens.LocalMoveY(t, 0.0f, kSortDur);
  }
  // Virtual, so each re-sort also runs the derived figure's reaction, such as the player's push
  // sound.
  PushItem();
}

void Character::AddToHand(Item* item) {
  if (!item) return;
  const std::size_t n = handItemList.size();
  handItemList.push_back(item);
  engine::Transform* anchor = n < handPoints.size() ? handPoints[n] : nullptr;
  // Goods beyond the last hand point share it: with three points, the fifth good (n = 4) flies to
  // handPoints[2]. With no usable point the figure itself is the anchor.
  if (!anchor) anchor = handPoints.empty() || !handPoints.back() ? transform() : handPoints.back();
  CommonUnit::FlyTo(item->transform(), anchor, CommonUnit::handItemRotation().at(item->itemType));
}
