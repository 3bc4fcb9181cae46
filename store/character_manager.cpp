/*
 * Schedules the arrival of customers and thieves and runs the camera shot of a theft. Customers
 * are topped up to a target that grows with the unlocked goods, each entering after its own random
 * delay. Thieves come from a chain in which every spawn books the next. When a thief steals,
 * StartCatch() shows it and, after the shot, hands the chase to the player.
 */
#include "store/character_manager.h"

#include <algorithm>

#include "characters/follow.h"
#include "characters/player_controller.h"
#include "core/character_manager_link.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "engine/scene.h"
#include "staff/thief.h"
#include "store/customer.h"

// ---- the registry's calls into the spawner ----

void NotifyCustomerSpawner() {
  if (CharacterManager* manager = CharacterManager::Instance()) manager->AddCustomer();
}

void SpawnOneCustomer(Common* common) {
  // Both lists must hold something, because the picks below index them with a random number.
  if (!common || common->customerTemplateArray.empty() || common->customerSpawnPointArray.empty()) return;
  engine::Scene* scene = common->scene();
  const auto& templates = common->customerTemplateArray;
  const auto& entrances = common->customerSpawnPointArray;
  const engine::Prefab& prefab =
      templates[static_cast<std::size_t>(scene->random.Range(0, static_cast<int>(templates.size())))];
  engine::Transform* entrance =
      entrances[static_cast<std::size_t>(scene->random.Range(0, static_cast<int>(entrances.size())))];
  if (!prefab || !entrance) return;
  engine::GameObject* obj = scene->Instantiate(prefab);
  obj->transform.SetPosition(entrance->Position());
  if (Customer* customer = obj->GetComponentInChildren<Customer>()) customer->IniItemDic();
}

// ---- customers ----

std::int32_t CharacterManager::TargetPopulation(std::int32_t unlockedGoods) {
  // With 4 goods unlocked the target is 5, unless the limits cut in; the minimum is applied last.
  return std::max(kMinPopulation, std::min(unlockedGoods + 1, kMaxPopulation));
}

void CharacterManager::AddCustomer() {
  Common* common = Common::Instance();
  if (!common) return;
  const auto target = TargetPopulation(static_cast<std::int32_t>(common->unlockItemTypeList.size()));
  while (customerCount < target) {
    // Counted when booked, not when the customer appears. With a count of 3 and a target of 5, two
    // are booked and the count is 5 at once, so another call during the delays adds nobody.
    ++customerCount;
    DelaySpawnCustomer();
  }
}

void CharacterManager::DelaySpawnCustomer() {
  const float delay = scene()->random.Range(0.0f, kMaxSpawnDelay);
  scene()->scheduler.Invoke(this, "SpawnCustomer", delay, [this] { SpawnCustomer(); });
}

void CharacterManager::SpawnCustomer() {
  if (Common* common = Common::Instance()) common->SpawnCustomer();
}

// ---- thieves ----

void CharacterManager::StartSpawnThief() {
  // Drops a spawn still waiting, so calling this again restarts the delay instead of running a
  // second chain.
  scene()->scheduler.CancelInvoke(this, "SpawnThief");
  const float delay = scene()->random.Range(kMinThiefDelay, kMaxThiefDelay);
  scene()->scheduler.Invoke(this, "SpawnThief", delay, [this] { SpawnThief(); });
}

void CharacterManager::SpawnThief() {
  scene()->scheduler.CancelInvoke(this, "SpawnThief");
  Common* common = Common::Instance();
  if (common && common->thiefTemplate && !common->customerSpawnPointArray.empty()) {
    const auto& entrances = common->customerSpawnPointArray;
    engine::Transform* entrance =
        entrances[static_cast<std::size_t>(scene()->random.Range(0, static_cast<int>(entrances.size())))];
    engine::GameObject* thief = scene()->Instantiate(common->thiefTemplate);
    // Without an entrance the thief stays where Instantiate() put it.
    if (entrance) thief->transform.SetPosition(entrance->Position());
  }
  // Booked even when no thief could be made this time, so a missing template or entrance does not
  // end the chain.
  const float delay = scene()->random.Range(kMinThiefDelay, kMaxThiefDelay);
  scene()->scheduler.Invoke(this, "SpawnThief", delay, [this] { SpawnThief(); });
}

void CharacterManager::StartCatch(engine::Transform* thief) {
  if (thiefCVC) {
    // The target is set before the camera is switched on, so it has the new thief to follow from
    // the start.
    if (Follow* follow = thiefCVC->GetComponent<Follow>()) follow->tarTrans = thief;
    thiefCVC->SetActive(true);
  }
  if (MainManager* main = MainManager::Instance()) main->StartCVC();
  // Held weakly because the thief may be destroyed before the delay ends; Get() is then tested for
  // null.
  const engine::WeakRef<Thief> robber(thief ? thief->gameObject()->GetComponent<Thief>() : nullptr);
  CommonUnit::Delay(this, kThiefShotTime, [this, robber] {
    if (MainManager* main = MainManager::Instance()) main->StopCVC();
    if (thiefCVC) thiefCVC->SetActive(false);
    // A thief caught or gone within the shot leaves nobody to chase: entering catch
    // mode then would leave the player ignoring every pad with no thief to end it.
    const Thief* t = robber.Get();
    if (t && t->IsOnTheRun() && PlayerController::Instance) PlayerController::Instance->StartCatch();
  });
}
