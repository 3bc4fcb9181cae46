#include "staff/thief.h"

#include <cmath>
#include <vector>

#include "characters/follow.h"
#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/visuals.h"
#include "progression/random_event.h"
#include "staff/thief_arrow.h"
#include "store/character_manager.h"
#include "store/checkout_counter.h"

namespace {

constexpr float kHandSpacing = 0.1f;

// Whether a bill at `at` can be walked to from `from` by a way not much longer than the
// straight line: a bill over a wall would need the long way round, or none at all.
bool WithinReach(engine::Scene& scene, engine::Vec3 from, engine::Vec3 at) {
  const engine::GridGraph& grid = scene.navigation.graph;
  int x = 0, z = 0;
  if (!grid.WorldToCell(at, x, z) || !grid.IsWalkable(x, z)) return false;
  const engine::Path way = grid.FindPath(from, at);
  if (way.error) return false;
  float length = 0;
  for (std::size_t i = 1; i < way.vectorPath.size(); ++i)
    length += std::hypot(way.vectorPath[i].x - way.vectorPath[i - 1].x, way.vectorPath[i].z - way.vectorPath[i - 1].z);
  return length <= 2 * std::hypot(at.x - from.x, at.z - from.z) + 2;
}

bool PatrolOn() {
  const RandomEvent* events = RandomEvent::InstanceIfExists();
  return events && events->isPatrol;
}

void HideArrow() {
  if (ThiefArrow* arrow = ThiefArrow::InstanceIfExists()) arrow->HideThiefArrow();
}

}  // namespace

void Thief::Start() {
  if (!pathRequester) pathRequester = gameObject()->GetComponent<engine::PathRequester>();
  if (!pathMover) pathMover = gameObject()->GetComponent<engine::PathMover>();
  if (!animator) animator = gameObject()->GetComponentInChildren<engine::Animator>();

  std::vector<CheckoutCounter*> built;
  if (Common* common = Common::Instance())
    for (CheckoutCounter* counter : common->checkoutCounterList)
      if (counter && counter->areaData.areaState == AreaState::Build) built.push_back(counter);
  if (built.empty()) {
    scene()->Destroy(gameObject());
    return;
  }
  tarCheckoutCounter = built[static_cast<std::size_t>(scene()->random.Range(0, static_cast<int>(built.size())))];
  tarPoint = tarCheckoutCounter->stealPoint;
  if (tarPoint) Move(tarPoint->Position());
  // The stolen bundles are carried as a column.
  for (std::size_t i = 0; i < handPoints.size(); ++i)
    if (handPoints[i]) handPoints[i]->SetLocalPosition({0, kHandSpacing * static_cast<float>(i), 0});
}

void Thief::Update() {
  // A thief the net has caught stands where it was caught, even within reach of the
  // steal point.
  if (isSteal || isCaught_ || !tarCheckoutCounter || !tarCheckoutCounter->stealPoint) return;
  // Only while the game runs: a panel that paused the game must not be overtaken by
  // the camera shot of a theft, which waits on game time and would never end.
  if (scene()->time.timeScale <= 0) return;
  if (engine::Vec3::Distance(transform()->Position(), tarCheckoutCounter->stealPoint->Position()) >= kReachDistance)
    return;
  if (animator) animator->SetBool("IsRun", false);
  isSteal = true;
  if (PatrolOn() || tarCheckoutCounter->moneyObjStack.empty()) {
    escapeTimer_ = CommonUnit::Delay(this, kEscapeDelay, [this] { Escape(); });
    return;
  }
  if (demon) demon->SetActive(true);
  if (CharacterManager* manager = CharacterManager::Instance()) manager->StartCatch(transform());
  if (animator) animator->SetBool("IsCarry", true);
  escapeTimer_ = CommonUnit::Delay(this, kEscapeDelay, [this] { Escape(); });
  tarCheckoutCounter->StealMoney(this);
  AudioManager::PlayAlarmSound();
  if (ThiefArrow* arrow = ThiefArrow::InstanceIfExists()) arrow->ShowThiefArrow(transform());
}

void Thief::Escape() {
  if (isCaught_) return;
  if (animator) animator->SetBool("IsRun", true);
  Common* common = Common::Instance();
  if (!common || !common->escapePoint) return;
  tarPoint = common->escapePoint;
  Move(tarPoint->Position());
}

void Thief::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* obj = other->gameObject();
  if (obj->CompareTag("Destory")) {
    // Escaped: the money is lost with the thief.
    if (PlayerController::Instance) PlayerController::Instance->StopCatch();
    HideArrow();
    scene()->Destroy(gameObject());
  } else if (obj->CompareTag("CatchCircle")) {
    Caught();
  }
}

void Thief::OnDestroy() {
  // The thief camera must not follow a thief that is gone.
  if (CharacterManager* manager = CharacterManager::InstanceIfExists())
    if (manager->thiefCVC)
      if (Follow* follow = manager->thiefCVC->GetComponent<Follow>())
        if (follow->tarTrans == transform()) follow->tarTrans = nullptr;
}

void Thief::Caught() {
  // The net may touch it again while it shrinks: one catch only.
  if (isCaught_) return;
  isCaught_ = true;
  // Caught within a second of the theft: it must not run for the exit after all.
  escapeTimer_.Kill();
  if (pathMover) pathMover->SetEnabled(false);
  if (animator) {
    animator->SetBool("IsRun", false);
    animator->SetBool("IsCarry", false);
  }
  HideArrow();
  if (PlayerController::Instance) PlayerController::Instance->Catch();

  CommonUnit::Delay(this, kDropDelay, [this] {
    engine::Random& random = scene()->random;
    const engine::Vec3 caughtAt = transform()->Position();
    for (Item* item : handItemList) {
      if (!item) continue;
      engine::GameObject* money = item->gameObject();
      auto* body = money->AddComponent<engine::Rigidbody>();
      body->freezeRotation = true;
      money->transform.SetParent(nullptr, true);
      if (auto* moneyAnimator = money->GetComponent<engine::Animator>()) moneyAnimator->SetEnabled(true);
      if (auto* box = money->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
      const float x = random.Range(-kDropForceXZ, kDropForceXZ);
      const float z = random.Range(-kDropForceXZ, kDropForceXZ);
      body->AddForce({x, kDropForceY, z});
      if (engine::Transform* trail = money->transform.Find("Trail"))
        if (auto* renderer = trail->gameObject()->GetComponent<engine::TrailRenderer>()) renderer->SetEnabled(true);
      // Tagged a moment later, so the player does not pick it up in mid-air at once.
      // A bill flung over a wall or off the walking ground is put back where the
      // thief was caught, so the player can always walk to it.
      CommonUnit::Delay(body, kMoneyTagDelay, [money, caughtAt] {
        money->tag = "Money";
        if (!WithinReach(*money->scene(), caughtAt, money->transform.Position())) {
          money->transform.SetPosition({caughtAt.x, money->transform.Position().y, caughtAt.z});
        }
      });
    }
    handItemList.clear();
    scene()->tweens.Scale(transform(), 0.0f, kShrinkDur).OnComplete([this] { scene()->Destroy(gameObject()); });
  });
}

void Thief::Move(const engine::Vec3& pos) {
  if (!pathMover || !pathRequester) return;
  pathMover->SetEnabled(true);
  pathRequester->StartPath(transform()->Position(), pos, [this](const engine::Path& p) { OnPathComplete(p); });
}

void Thief::OnPathComplete(const engine::Path& p) {
  if (p.error) {
    engine::Log::Write("我是" + gameObject()->name + "我的寻路出错");
    if (pathMover) pathMover->ClearPath();
    return;
  }
  path = p;
  if (animator) animator->SetBool("IsRun", true);
}
