/*
 * Runs a regrowth loop over a set of plant slots. Picking empties a slot and calls Glow, whose
 * timer later puts a pooled plant on the slot's growth point. Characters pick through GetItem on
 * entering, and a player who stays on the pad is served again by the timer itself. Ini starts the
 * loop for a built field only.
 */
#include "production/crop_field.h"

#include "characters/player_controller.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/pool_manager.h"
#include "staff/employee.h"
#include "ui/novice.h"

namespace {

bool IsPlayer(const Character* character) { return character && character->characterType == CharacterType::Player; }

}  // namespace

void CropField::Enter(int, Character* character) {
  if (!character) return;
  if (IsPlayer(character)) isPlayerStay = true;
  GetItem(character);
}

void CropField::Exit(int, Character* character) {
  if (IsPlayer(character)) isPlayerStay = false;
}

void CropField::EmployeeGetItem(Employee* employee) { GetItem(employee); }

// True even while the slots are empty, since the plants grow back.
bool CropField::isObtainable() { return areaData.areaState == AreaState::Build; }

void CropField::GetItem(Character* character) {
  if (!character) return;
  // With plants in slots 0 and 1 and room for one, slot 1 is picked and slot 0 stays.
  for (int i = static_cast<int>(plantArray.size()) - 1; i >= 0; --i) {
    if (character->HandFull()) break;
    Item* plant = plantArray[static_cast<std::size_t>(i)];
    if (!plant) continue;
    character->AddToHand(plant);
    plantArray[static_cast<std::size_t>(i)] = nullptr;
    Glow(i);
    character->GetItem();
    if (crop_.reportsNovice)
      if (Novice* novice = Singleton<Novice>::InstanceIfExists()) novice->CompleteStep(1);
  }
}

void CropField::Glow(int num) {
  CommonUnit::Delay(this, kGlowDur, [this, num] {
    // Checked when the timer fires, not when it is set; a num of -1 turns into a huge size_t and
    // is rejected like a slot past either array.
    const auto slot = static_cast<std::size_t>(num);
    if (slot >= plantArray.size() || slot >= growthPointArray.size() || !growthPointArray[slot]) return;
    Common* common = Common::Instance();
    PoolManager* pool = PoolManager::Get();
    if (!common || !pool) return;
    engine::GameObject* obj = pool->GetObj(common->ItemTemplate(crop_.good), std::string(ToString(crop_.good)));
    engine::Transform* t = &obj->transform;
    t->SetLocalScale(engine::Vec3::One());
    t->SetParent(growthPointArray[slot], true);
    t->SetLocalPosition(engine::Vec3{});
    t->SetLocalRotation(engine::Quat{});
    if (crop_.rescaleAfterParent) t->SetLocalScale(engine::Vec3::One());
    plantArray[slot] = obj->GetComponent<Item>();

    if (isPlayerStay)
      if (PlayerController* player = PlayerController::Instance) {
        // The slot is filled first so that this call finds the new plant; it also takes plants
        // left behind when the hand was full.
        GetItem(player);
        player->UpdateCarryState();
      }
    if (crop_.reportsNovice)
      if (Novice* novice = Singleton<Novice>::InstanceIfExists()) novice->CompleteStep(0);
  });
}

void CropField::Ini() {
  switch (areaData.areaState) {
    case AreaState::Build:
      ShowBuildState();
      // Growth starts from the slots, not from a saved count.
      for (int i = 0; i < static_cast<int>(plantArray.size()); ++i) Glow(i);
      RunOnBuiltList();
      // Further fields of a kind add no new good for customers.
      if (areaNum == 0)
        if (Common* common = Common::Instance()) common->UnlockItem(crop_.good);
      break;
    case AreaState::Wait:
      ShowWaitState();
      break;
    case AreaState::Hide:
      ShowHideState();
      break;
  }
}
