/*
 * Offers timed boosts and switches them on and off. CreateEvent draws a kind from
 * randomEventTypeList and puts up a button for it; that button opens the shared panel through
 * ShowEventPanel, which stores the kind in curEventType, and TriggetEvent later starts whatever
 * kind is stored there. A timed start sets its flag, starts a countdown bar and closes the panel,
 * and EventEndOf clears the flag again. Other classes learn of a boost by reading the flag through
 * hooks set in Awake or by subscribing to an EventAction, so a flag has to change before anyone is
 * notified.
 */
#include "progression/random_event.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/audio_manager.h"
#include "core/common.h"
#include "core/common_unit.h"
#include "core/main_manager.h"
#include "progression/random_event_btn.h"
#include "progression/random_event_effect_grid.h"
#include "progression/task.h"
#include "staff/employee.h"
#include "staff/thief.h"
#include "store/checkout_counter.h"
#include "store/customer.h"
#include "ui/novice.h"

// ---- EventAction ----

void EventAction::Add(const engine::Component* owner, std::function<void()> fn) {
  if (!owner || !fn) return;
  // The life token is kept beside the raw pointer because the pointer alone cannot tell whether
  // the owner still exists. One owner may subscribe several times; the calls run in the order they
  // were added.
  subscribers_.push_back({owner, owner->lifeToken(), std::move(fn)});
}

void EventAction::Remove(const engine::Component* owner) {
  std::erase_if(subscribers_, [owner](const Subscriber& s) { return s.owner == owner; });
}

// Drops expired subscribers, then calls the rest from a snapshot. A subscription added during the
// round is first called by the next Invoke, and one removed during the round is still called this
// time if its owner is alive.
void EventAction::Invoke() {
  std::erase_if(subscribers_, [](const Subscriber& s) { return s.token.expired(); });
  // A copy: a subscriber may add or remove subscriptions while being called.
  const std::vector<Subscriber> now = subscribers_;
  for (const Subscriber& s : now) {
    // Checked right before each call, since an earlier subscriber may have destroyed a later one's
    // owner. The token must be locked first: only then may the owner pointer be followed to ask
    // isDestroyed.
    auto alive = s.token.lock();
    if (!alive || s.owner->isDestroyed()) continue;
    s.fn();
  }
}

// Filters instead of erasing, because the method is const. The token test comes first so that an
// expired owner is not dereferenced.
std::size_t EventAction::Count() const {
  return static_cast<std::size_t>(std::count_if(subscribers_.begin(), subscribers_.end(), [](const Subscriber& s) {
    return !s.token.expired() && !s.owner->isDestroyed();
  }));
}

// ---- RandomEvent ----

namespace {

void SetShown(engine::GameObject* obj, bool value) {
  if (obj) obj->SetActive(value);
}

const std::string& TermOf(const std::map<RandomEventType, std::string>& table, RandomEventType type) {
  // Static, so that the reference returned for a missing kind stays valid after the call.
  static const std::string none;
  auto it = table.find(type);
  return it == table.end() ? none : it->second;
}

RandomEvent* Live() { return Singleton<RandomEvent>::InstanceIfExists(); }

}  // namespace

const std::map<RandomEventType, std::string>& RandomEvent::describeTermName() {
  static const std::map<RandomEventType, std::string> table = {
      {RandomEventType::Spinach, "StrEventSpinach"},   {RandomEventType::Lost, "StrEventLost"},
      {RandomEventType::Shopping, "StrEventShopping"}, {RandomEventType::Fitness, "StrEventFitness"},
      {RandomEventType::Jet, "StrEventJet"},           {RandomEventType::Patrol, "StrEventPatrol"},
      {RandomEventType::Music, "StrEventMusic"}};
  return table;
}

const std::map<RandomEventType, std::string>& RandomEvent::effectTermName() {
  static const std::map<RandomEventType, std::string> table = {
      {RandomEventType::Spinach, "StrEffectSpinach"},   {RandomEventType::Lost, "StrEffectLost"},
      {RandomEventType::Shopping, "StrEffectShopping"}, {RandomEventType::Fitness, "StrEffectFitness"},
      {RandomEventType::Jet, "StrEffectJet"},           {RandomEventType::Patrol, "StrEffectPatrol"},
      {RandomEventType::Music, "StrEffectMusic"}};
  return table;
}

const std::map<RandomEventType, std::string>& RandomEvent::triggerTermName() {
  static const std::map<RandomEventType, std::string> table = {
      {RandomEventType::Spinach, "Eat"},    {RandomEventType::Lost, "Return"}, {RandomEventType::Shopping, "Hold"},
      {RandomEventType::Fitness, "SignUp"}, {RandomEventType::Jet, "Try"},     {RandomEventType::Patrol, "Ask"},
      {RandomEventType::Music, "Play"}};
  return table;
}

// Read by the pop-up button in RandomEventBtn::Ini, while the other three tables fill the panel.
const std::map<RandomEventType, std::string>& RandomEvent::nameTermName() {
  static const std::map<RandomEventType, std::string> table = {
      {RandomEventType::Spinach, "StrEventNameSpinach"},   {RandomEventType::Lost, "StrEventNameLost"},
      {RandomEventType::Shopping, "StrEventNameShopping"}, {RandomEventType::Fitness, "StrEventNameFitness"},
      {RandomEventType::Jet, "StrEventNameJet"},           {RandomEventType::Patrol, "StrEventNamePatrol"},
      {RandomEventType::Music, "StrEventNameMusic"}};
  return table;
}

// Applies two tests in turn: the shop must have sold something, and then the kind must have
// someone or something to act on. CreateEvent asks again on every round, so a kind refused now can
// pass later.
bool RandomEvent::IsUseful(RandomEventType eventType) const {
  const std::vector<CheckoutCounter*> counters = scene()->FindObjectsOfType<CheckoutCounter>();
  // A sale has been made: the guide (which lasts until the first customer has paid) is
  // over, or a counter holds takings or has had them taken in this run.
  const Novice* novice = Novice::InstanceIfExists();
  bool sold = !novice || novice->gameObject()->isDestroyed();
  // One counter is enough. With the guide still present, a counter with no takings but two past
  // collections makes sold true, whatever the others hold.
  for (const CheckoutCounter* c : counters) sold = sold || c->totalMoneyCount > 0 || c->collections > 0;
  if (!sold) return false;
  switch (eventType) {
    case RandomEventType::Fitness:
      // An employee object may exist before it is hired, so it is isUnlock that counts, not the
      // object's presence.
      for (const Employee* e : scene()->FindObjectsOfType<Employee>())
        if (e->isUnlock) return true;
      return false;
    case RandomEventType::Patrol:
      for (const CheckoutCounter* c : counters)
        if (c->areaData.areaState == AreaState::Build) return true;
      return false;
    default:
      return true;
  }
}

void RandomEvent::Awake() {
  Instance();
  // The player reads the two bonuses through its hooks when it re-initialises.
  PlayerController::isSpinachEvent = [] {
    RandomEvent* events = Live();
    return events && events->isSpinach;
  };
  PlayerController::isJetEvent = [] {
    RandomEvent* events = Live();
    return events && events->isJet;
  };
  // Customers and thieves read theirs the same way.
  Customer::isShoppingEvent = [] {
    RandomEvent* events = Live();
    return events && events->isShopping;
  };
  Customer::isMusicEvent = [] {
    RandomEvent* events = Live();
    return events && events->isMusic;
  };
  Thief::isPatrolEvent = [] {
    RandomEvent* events = Live();
    return events && events->isPatrol;
  };
}

void RandomEvent::Start() {
  randomEventTypeList = {RandomEventType::Spinach, RandomEventType::Lost, RandomEventType::Shopping,
                         RandomEventType::Fitness, RandomEventType::Jet,  RandomEventType::Patrol,
                         RandomEventType::Music};
  // Lost is taken out of the pool again, which leaves the six timed kinds to be drawn.
  std::erase(randomEventTypeList, RandomEventType::Lost);
  CommonUnit::Delay(this, scene()->random.Range(30.0f, 60.0f), [this] { CreateEvent(); });
}

engine::GameObject* RandomEvent::BuildDefaultButton(engine::Scene& scene, engine::Transform* parent) {
  engine::GameObject* obj = scene.CreateObject("EventBtn", parent);
  auto* rect = obj->AddComponent<engine::UIRect>();
  rect->size = {150, 150};
  rect->raycastTarget = true;
  auto* img = obj->AddComponent<engine::Image>();
  obj->AddComponent<engine::Button>();
  obj->AddComponent<RandomEventBtn>()->eventImg = img;
  return obj;
}

// Makes at most one offer per call and then schedules itself again. A drawn kind leaves the pool
// at once, so it cannot be offered twice unless it is put back into randomEventTypeList.
void RandomEvent::CreateEvent() {
  // Only the kinds that would help now are drawn; the others wait in the pool.
  std::vector<std::size_t> useful;
  for (std::size_t i = 0; i < randomEventTypeList.size(); ++i)
    if (IsUseful(randomEventTypeList[i])) useful.push_back(i);
  if (!useful.empty()) {
    const int pick = scene()->random.Range(0, static_cast<int>(useful.size()));
    // The draw is over positions in useful, which hold indices into the pool. If the pool is
    // Spinach, Shopping, Fitness, Jet, Patrol, Music and only Fitness is of no use, useful is 0,
    // 1, 3, 4, 5, and pick 2 gives index 3, Jet.
    const std::size_t index = useful[static_cast<std::size_t>(pick)];
    const RandomEventType kind = randomEventTypeList[index];
    randomEventTypeList.erase(randomEventTypeList.begin() + static_cast<std::ptrdiff_t>(index));
    engine::Transform* parent = eventBtnContent ? eventBtnContent : transform();
    engine::GameObject* obj =
        eventBtnTemplate ? scene()->Instantiate(eventBtnTemplate, parent) : BuildDefaultButton(*scene(), parent);
    if (obj) {
      if (obj->transform.parent() != parent) obj->transform.SetParent(parent, false);
      // A template may carry its RandomEventBtn on a child; one is added to the root only if none
      // is found. The image is filled in before Ini, which needs it to set the icon.
      RandomEventBtn* btn = obj->GetComponentInChildren<RandomEventBtn>();
      if (!btn) btn = obj->AddComponent<RandomEventBtn>();
      if (!btn->eventImg) btn->eventImg = obj->GetComponent<engine::Image>();
      // A template button without a handler opens its event.
      if (auto* button = obj->GetComponentInChildren<engine::Button>(); button && button->onClick.empty())
        button->AddListener([ref = engine::WeakRef<RandomEventBtn>(btn)] {
          if (RandomEventBtn* b = ref.Get()) b->EventBtnOnclick();
        });
      btn->Ini(kind);
      engine::Transform* t = &obj->transform;
      // Pops in from nothing: up to 1.2 in 0.3 s, then back to 1.0 in 0.1 s.
      t->SetLocalScale({0, 0, 0});
      engine::Scene* s = scene();
      s->tweens.Scale(t, 1.2f, 0.3f).SetUpdate(true).SetTarget(obj).OnComplete([s, t, obj] {
        s->tweens.Scale(t, 1.0f, 0.1f).SetUpdate(true).SetTarget(obj);
      });
    }
  }
  // Scheduled even when nothing was drawn; without it, kinds that become useful later would never
  // be offered.
  CommonUnit::Delay(this, scene()->random.Range(1.0f, 3.0f), [this] { CreateEvent(); });
}

// Fills the panel from curEventType, which must be set beforehand. The enum value is also the
// position in eventIcons, so the two orders must match; a kind beyond the end of that list leaves
// the previous icon in place.
void RandomEvent::UpdateEventType() {
  const auto index = static_cast<std::size_t>(curEventType);
  if (eventImg && index < eventIcons.size()) eventImg->sprite = eventIcons[index];
  if (eventDescribeText) eventDescribeText->termKey = TermOf(describeTermName(), curEventType);
  if (eventEffectText) eventEffectText->termKey = TermOf(effectTermName(), curEventType);
  if (eventTriggerText) eventTriggerText->termKey = TermOf(triggerTermName(), curEventType);
}

// Stores the kind first, because both the panel's contents and the later TriggetEvent depend on
// it.
void RandomEvent::ShowEventPanel(RandomEventType eventType) {
  curEventType = eventType;
  UpdateEventType();
  MainManager::curUIPanel = UIPanel::Event;
  CommonUnit::PauseGame();
  SetShown(panelBG, true);
  if (eventPanel) {
    eventPanel->SetActive(true);
    scene()->tweens.Scale(&eventPanel->transform, Common::UIScale_S, 0.1f).SetUpdate(true);
  }
  if (MainManager* main = MainManager::Instance()) main->HideLeftRightBar();
}

void RandomEvent::HideEventPanel() {
  MainManager::curUIPanel = UIPanel::Main;
  SetShown(panelBG, false);
  if (eventPanel) scene()->tweens.Scale(&eventPanel->transform, 0.0f, 0.1f).SetUpdate(true);
  // The game resumes at once here, while the panel is still shrinking, so the shrink has to run on
  // its own update.
  CommonUnit::ContinueGame();
  if (MainManager* main = MainManager::Instance()) main->ShowLeftRightBar();
}

void RandomEvent::CloseBtnOnclick() {
  if (MainManager::curUIPanel != UIPanel::Event) return;
  AudioManager::PlayClickSound();
  HideEventPanel();
}

void RandomEvent::TriggerBtnOnclick() {
  // A second tap on the shrinking panel must not start the event (and count it) again.
  if (MainManager::curUIPanel != UIPanel::Event) return;
  AudioManager::PlayClickSound();
  // The panel stays open after the request; it is closed by the start step that TriggetEvent
  // picks.
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardADType::Event);
}

void RandomEvent::TriggetEvent() {
  switch (curEventType) {
    case RandomEventType::Spinach:
      SpinachEventStart();
      break;
    case RandomEventType::Lost:
      LostEvent();
      break;
    case RandomEventType::Shopping:
      ShoppingEventStart();
      break;
    case RandomEventType::Fitness:
      FitnessEventStart();
      break;
    case RandomEventType::Jet:
      JetEventStart();
      break;
    case RandomEventType::Patrol:
      PatrolEventStart();
      break;
    case RandomEventType::Music:
      MusicEventStart();
      break;
  }
}

// Lost has no bar because it pays at once and has no end step. The final return covers values
// outside the enum.
RandomEventEffectGrid* RandomEvent::EffectGridOf(RandomEventType eventType) const {
  switch (eventType) {
    case RandomEventType::Spinach:
      return spinachEffectGrid;
    case RandomEventType::Shopping:
      return shoppingEffectGrid;
    case RandomEventType::Fitness:
      return fitnessEffectGrid;
    case RandomEventType::Jet:
      return jetEffectGrid;
    case RandomEventType::Patrol:
      return patrolEffectGrid;
    case RandomEventType::Music:
      return musicEffectGrid;
    case RandomEventType::Lost:
      return nullptr;
  }
  return nullptr;
}

// The common first half of a timed start: flag, countdown bar, panel closed.
void RandomEvent::StartTimed(RandomEventType eventType, bool& flag) {
  flag = true;
  if (RandomEventEffectGrid* grid = EffectGridOf(eventType)) grid->EventStart();
  HideEventPanel();
}

namespace {
void CountEvent() {
  if (Task::instance) Task::instance->EventEvent();
}
void PlayerIni() {
  if (PlayerController::Instance) PlayerController::Instance->Ini();
}
}  // namespace

// Ini reads isSpinach through its hook, so it has to run after StartTimed. The carrying state is
// refreshed after Ini, and the end step repeats the same pair with the flag down.
void RandomEvent::SpinachEventStart() {
  StartTimed(RandomEventType::Spinach, isSpinach);
  if (PlayerController* player = PlayerController::Instance) {
    player->Ini();
    player->UpdateCarryState();
  }
  CountEvent();
  AudioManager::PlaySpinachSound();
}

void RandomEvent::SpinachEventEnd() {
  isSpinach = false;
  if (PlayerController* player = PlayerController::Instance) {
    player->Ini();
    player->UpdateCarryState();
  }
}

// The notification carries no arguments: the same customerAction fires at start and end, and
// subscribers tell the two apart by reading isShopping.
void RandomEvent::ShoppingEventStart() {
  StartTimed(RandomEventType::Shopping, isShopping);
  customerAction.Invoke();
  CountEvent();
  AudioManager::PlayShoppingSound();
}

void RandomEvent::ShoppingEventEnd() {
  isShopping = false;
  customerAction.Invoke();
}

// Works as Shopping does, with employeeAction and isFitness.
void RandomEvent::FitnessEventStart() {
  StartTimed(RandomEventType::Fitness, isFitness);
  employeeAction.Invoke();
  CountEvent();
  AudioManager::PlayFitnessSound();
}

void RandomEvent::FitnessEventEnd() {
  isFitness = false;
  employeeAction.Invoke();
}

// The speed effect is separate from the player's values: Ini picks up the flag, while showing and
// hiding the effect must be paired by the start and end steps.
void RandomEvent::JetEventStart() {
  StartTimed(RandomEventType::Jet, isJet);
  PlayerIni();
  CountEvent();
  AudioManager::PlayJetSound();
  if (PlayerController::Instance) PlayerController::Instance->ShowSpeedEffect();
}

void RandomEvent::JetEventEnd() {
  isJet = false;
  PlayerIni();
  if (PlayerController::Instance) PlayerController::Instance->HideSpeedEffect();
}

// Notifies nobody; thieves see the change the next time they ask through Thief::isPatrolEvent.
void RandomEvent::PatrolEventStart() {
  StartTimed(RandomEventType::Patrol, isPatrol);
  CountEvent();
  AudioManager::PlayPatrolSound();
}

void RandomEvent::PatrolEventEnd() { isPatrol = false; }

void RandomEvent::MusicEventStart() {
  StartTimed(RandomEventType::Music, isMusic);
  CountEvent();
  AudioManager::PlayerMusicSound();
}

// Only the end is announced. The start just raises the flag, which customers read through
// Customer::isMusicEvent.
void RandomEvent::MusicEventEnd() {
  isMusic = false;
  customerWaitAction.Invoke();
}

// Pays kLostReward, 80, immediately, with no flag or bar, but still counts as an event for Task.
void RandomEvent::LostEvent() {
  HideEventPanel();
  if (AssetManager* assets = AssetManager::Instance()) assets->MoneyFly(kLostReward);
  CountEvent();
  AudioManager::PlayLostSound();
}

// Counterpart of TriggetEvent, but it takes the kind as an argument: curEventType may already name
// a newer offer when an older boost runs out.
void RandomEvent::EventEndOf(RandomEventType eventType) {
  switch (eventType) {
    case RandomEventType::Spinach:
      SpinachEventEnd();
      break;
    case RandomEventType::Shopping:
      ShoppingEventEnd();
      break;
    case RandomEventType::Fitness:
      FitnessEventEnd();
      break;
    case RandomEventType::Jet:
      JetEventEnd();
      break;
    case RandomEventType::Patrol:
      PatrolEventEnd();
      break;
    case RandomEventType::Music:
      MusicEventEnd();
      break;
    case RandomEventType::Lost:
      break;
  }
}
