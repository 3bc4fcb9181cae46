/*
 * Runs an employee's round of trips as a chain of short steps. SelectTarget picks a delivery
 * target and its first supplier, Move asks for a path, OnTriggerEnter exchanges goods when the
 * right pad is met, and GetEnd leads to the next supplier or to the target, after which
 * SelectTarget begins again. tarArea, isPush and tarTrans together describe the current leg and
 * must be set before Move, because a pad is accepted only if it fits them. Waits between steps
 * share one tween, so a new wait replaces the old.
 */
#include "staff/employee.h"

#include "areas/area.h"
#include "areas/area_ground.h"
#include "core/audio_manager.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "progression/main_quests.h"
#include "progression/random_event.h"
#include "staff/staff_manager.h"

namespace {

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// Where an employee walks for an area: its put-in or take-out point, the area itself if unset.
engine::Transform* PointOf(Area* area, bool push) {
  if (!area) return nullptr;
  engine::Transform* point = push ? area->PushPoint : area->GetPoint;
  return point ? point : area->transform();
}

bool FitnessRunning() {
  const RandomEvent* events = RandomEvent::InstanceIfExists();
  return events && events->isFitness;
}

}  // namespace

void Employee::Awake() {
  // References that are already set are kept; only unset ones are looked up on the object.
  if (!pathRequester) pathRequester = gameObject()->GetComponent<engine::PathRequester>();
  if (!pathMover) pathMover = gameObject()->GetComponent<engine::PathMover>();
  if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
  Character::Awake();
}

void Employee::Start() {
  if (RandomEvent* events = RandomEvent::InstanceIfExists()) {
    events->employeeAction.Add(this, [this] { Ini(); });
    events->employeeAction.Add(this, [this] { UpdateCarryState(); });
  }
  // Level 0 means not hired yet: the object is switched off, and Hire later starts the first wait
  // that is skipped here.
  if (characterLevel <= 0) {
    gameObject()->SetActive(false);
    return;
  }
  Ini();
  Wait(kFirstChoiceDelay, [this] { SelectTarget(); });
}

void Employee::OnDestroy() {
  if (RandomEvent* events = RandomEvent::InstanceIfExists()) events->employeeAction.Remove(this);
}

void Employee::Ini() {
  maxItemCount = carry() + (FitnessRunning() ? kFitnessBonus : 0);
  if (pathMover) pathMover->maxSpeed = speed();
  // The label rises a quarter unit per item of the limit: a limit of 4 puts it at 1.25, and 6
  // during fitness at 1.75.
  if (maxText) maxText->transform.SetLocalPosition({0, static_cast<float>(maxItemCount) * 0.25f + 0.25f, 0});
  UpdateCarryState();
}

void Employee::UpdateCarryState() {
  if (animator) animator->SetBool("IsCarry", !handItemList.empty());
  // Uses "at least" because the limit can drop below what is held, for example when the fitness
  // bonus of 2 ends with full hands.
  SetShown(maxText, static_cast<std::int32_t>(handItemList.size()) >= maxItemCount);
}

void Employee::SelectTarget() {
  employeeTween.Kill();
  employeeTween = {};
  tarRawAreaList.clear();
  isPush = false;

  // Leftovers the targets did not take: more than half a hand goes to the bin first.
  if (recycleCan && static_cast<std::int32_t>(handItemList.size()) > maxItemCount / 2) {
    SetShown(employeeUI, true);
    tarArea = recycleCan;
    isPush = true;
    // The half is an integer division: with a limit of 5 it is 2, so 3 items are enough for this
    // detour. Arriving there leads back to SelectTarget, as after any delivery.
    tarTrans = PointOf(recycleCan, true);
    EnterPadsAnew();
    if (tarTrans) Move(tarTrans->Position());
    return;
  }

  // The list's size stands for "nothing found", as no valid index can equal it.
  std::size_t chosen = rackAreaList.size();
  bool singleSupplier = false;
  for (std::size_t i = 0; i < rackAreaList.size(); ++i) {
    Area* target = rackAreaList[i];
    if (!target || !target->isPutable()) continue;
    // Emptied for each candidate, so suppliers of a target rejected before do not end up in this
    // trip.
    tarRawAreaList.clear();
    target->GetRawArrayList(this);
    if (tarRawAreaList.size() == 1) {
      // One supplier: only worth the trip if it has something to give.
      if (!tarRawAreaList.front() || !tarRawAreaList.front()->isObtainable()) continue;
      singleSupplier = true;
    } else if (tarRawAreaList.empty()) {
      // No supplier means nothing to fetch for this target. Two or more are accepted without
      // asking whether they have goods.
      continue;
    }
    chosen = i;
    break;
  }

  if (chosen == rackAreaList.size()) {
    tarRawAreaList.clear();
    OnIdle();
    Wait(kIdleWait, [this] { SelectTarget(); });
    return;
  }

  // The chosen target goes back into the list at a random place, so the others get their turn.
  tarRackArea = rackAreaList[chosen];
  rackAreaList.erase(rackAreaList.begin() + static_cast<std::ptrdiff_t>(chosen));
  const int n = static_cast<int>(rackAreaList.size());
  // With 3 targets left after the removal, a single-supplier target goes back at 1 to 3 and others
  // at 0 to 3, where 3 is the end of the list. The higher start keeps it from being examined first
  // again at once. The upper bound n + 1 is taken as exclusive, or the insert would run past the
  // end.
  const int lo = singleSupplier ? n / 2 : 0;
  const int at = scene()->random.Range(lo, n + 1);
  rackAreaList.insert(rackAreaList.begin() + at, tarRackArea);

  // There is at least one supplier here, as targets without any were skipped above. The first is
  // taken off, and the rest are left for GetEnd.
  tarArea = tarRawAreaList.front();
  tarRawAreaList.erase(tarRawAreaList.begin());
  tarTrans = PointOf(tarArea, false);
  // The trip may begin on the first supplier's pad: the field whose input pad it has
  // just fed gives the goods on an output pad it already stands on.
  EnterPadsAnew();
  if (tarTrans) Move(tarTrans->Position());
}

void Employee::OnTriggerEnter(engine::Collider* other) {
  // A pad met during a pause is ignored; Continue switches the collider off and on so that it can
  // be met again.
  if (isPause || !other) return;
  engine::GameObject* pad = other->gameObject();
  if (!pad->CompareTag("AreaGround")) return;
  const AreaGround* ground = pad->GetComponent<AreaGround>();
  Area* area = ground && ground->area ? ground->area : pad->GetComponentInParent<Area>();
  // Pads of other areas crossed on the way are ignored.
  if (!area || area != tarArea) return;
  // A tagged pad without an AreaGround counts as an output pad.
  const bool inputPad = ground && ground->isPush;

  std::function<void()> next;
  if (isPush) {
    // An area can have both kinds of pad, so the pad must also match the direction of this leg.
    if (!inputPad) return;
    OnIdle();
    area->EmployeePushItem(this);
    next = [this] { SelectTarget(); };
  } else {
    if (inputPad) return;
    OnIdle();
    area->EmployeeGetItem(this);
    next = [this] { GetEnd(); };
  }
  // The exchange has changed the hand, so the pose and the full mark are refreshed before the wait
  // for the next leg.
  UpdateCarryState();
  Wait(kPadWait, std::move(next));
}

void Employee::GetEnd() {
  employeeTween.Kill();
  employeeTween = {};
  // With two suppliers, SelectTarget has used the first, the first call here goes to the second,
  // and the next call goes to the target.
  if (!tarRawAreaList.empty()) {
    isPush = false;
    tarArea = tarRawAreaList.front();
    tarRawAreaList.erase(tarRawAreaList.begin());
    tarTrans = PointOf(tarArea, false);
  } else {
    isPush = true;
    tarArea = tarRackArea;
    tarTrans = PointOf(tarRackArea, true);
  }
  EnterPadsAnew();
  if (tarTrans) Move(tarTrans->Position());
}

void Employee::EnterPadsAnew() {
  // Off and on again: the pads it stands on now (a field's output pad beside the input
  // pad it just fed) count as entered again, as a pad is only met on entering it.
  SetColliderOn(false);
  // This delay's handle is not kept, so a later Wait cannot cancel it and leave the collider off.
  CommonUnit::Delay(this, kColliderBlink, [this] { SetColliderOn(true); });
}

void Employee::OnPathComplete(const engine::Path& p) {
  if (p.error) {
    engine::Log::Write("我是" + gameObject()->name + "我的寻路出错");
    OnIdle();
    return;
  }
  path = p;
  if (animator) animator->SetBool("IsRun", true);
}

void Employee::Pause() {
  isPause = true;
  OnIdle();
  // Remembers whether the pause fell into a wait or a walk, because Continue resumes the two
  // differently.
  if (employeeTween.IsActive()) {
    employeeTween.Pause();
    isPauseTween = true;
  } else {
    isPauseTween = false;
  }
}

void Employee::Continue() {
  isPause = false;
  SetColliderOn(false);
  SetColliderOn(true);
  if (isPauseTween) {
    isPauseTween = false;
    employeeTween.Play();
  } else if (tarTrans) {
    // OnIdle cleared the path when pausing, so a new one is requested from where the employee
    // stands now.
    Move(tarTrans->Position());
  }
}

void Employee::Hire() {
  characterLevel += 1;
  SaveCharacterData();
  gameObject()->SetActive(true);
  Ini();

  MainManager* main = MainManager::Instance();
  if (main) main->StartCVC();
  SetShown(cvc, true);
  CommonUnit::Delay(this, kHireShot, [this] {
    SetShown(cvc, false);
    // The manager is looked up again instead of captured, as it may be gone by the time the shot
    // ends.
    if (MainManager* m = MainManager::Instance()) m->StopCVC();
  });
  if (unlockEffect) {
    unlockEffect->Play();
    scene()->Destroy(unlockEffect->gameObject(), kEffectLife);
    unlockEffect = nullptr;  // played once; its object is gone soon
  }
  OnIdle();
  Wait(kFirstChoiceDelay, [this] { SelectTarget(); });
  AudioManager::PlayUnlockSound();
  MainQuests::UpdateMainQuestsGridIfExists();
}

void Employee::Upgrade() {
  // Odd levels raise speed, even levels carrying; the staff panel marks the same.
  if (upgradeText) upgradeText->text = engine::Localization::Get(characterLevel % 2 == 1 ? "Speed+" : "Carry+");
  // The badge text above uses the level before this step: going from 1 to 2 shows "Speed+", from 2
  // to 3 "Carry+".
  characterLevel += 1;
  SaveCharacterData();

  if (MainManager* main = MainManager::Instance()) {
    main->StartCVC();
    main->HideLeftRightBar();
  }
  SetShown(cvc, true);
  CommonUnit::Delay(this, kUpgradeShot, [this] {
    SetShown(cvc, false);
    if (MainManager* m = MainManager::Instance()) {
      m->StopCVC();
      m->ShowLeftRightBar();
    }
  });
  PlayUpgradeAni();
  // Brings the carrying limit, walking speed and label height in line with the new level; the trip
  // under way goes on.
  Ini();
  AudioManager::PlayUpgradeSound();
}

void Employee::Unlock() {
  // Repeated calls stop here, so the save and the staff camera shot happen only on the first
  // unlock.
  if (isUnlock) return;
  isUnlock = true;
  SaveCharacterData();
  StaffManager::ShowStaffCVCIfExists();
}

void Employee::PlayUpgradeAni() {
  if (!upgradeImg) return;
  // Without this, the hide delay of an upgrade less than a second ago would take the new badge
  // away early.
  badgeTween_.Kill();
  upgradeImg->transform.SetLocalScale({0, 0, 0});
  scene()->tweens.Scale(&upgradeImg->transform, 1.0f, kBadgeGrow);
  upgradeImg->SetActive(true);
  badgeTween_ = CommonUnit::Delay(this, kBadgeShow, [this] { SetShown(upgradeImg, false); });
}

void Employee::Move(const engine::Vec3& pos) {
  // OnIdle disables the mover, so it has to be enabled before each walk. The running animation
  // starts only once the path arrives in OnPathComplete.
  if (pathMover) pathMover->SetEnabled(true);
  if (pathRequester)
    pathRequester->StartPath(transform()->Position(), pos, [this](const engine::Path& p) { OnPathComplete(p); });
}

void Employee::OnIdle() {
  // Only the movement stops: the wait, the target and the suppliers left are untouched, which lets
  // Pause and Continue pick up the same leg.
  if (pathMover) {
    pathMover->ClearPath();
    pathMover->SetEnabled(false);
  }
  if (animator) animator->SetBool("IsRun", false);
}

void Employee::Wait(float seconds, std::function<void()> next) {
  employeeTween.Kill();
  employeeTween = CommonUnit::Delay(this, seconds, std::move(next));
}

engine::BoxCollider* Employee::Collider() const {
  return boxCollider ? boxCollider : gameObject()->GetComponent<engine::BoxCollider>();
}

void Employee::SetColliderOn(bool on) {
  if (engine::BoxCollider* box = Collider()) box->SetEnabled(on);
}
