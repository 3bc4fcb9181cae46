// RandomEvent: timed boosts offered as pop-up buttons and taken by a rewarded ad.
// Publishes six flags (read through Singleton<RandomEvent>::InstanceIfExists()) and
// three notifications that the player, customers, employees and thieves follow.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/scene.h"
#include "engine/ui.h"

class RandomEventEffectGrid;

enum class RandomEventType : std::int32_t {
  Spinach = 0,
  Lost = 1,
  Shopping = 2,
  Fitness = 3,
  Jet = 4,
  Patrol = 5,
  Music = 6,
};

// A multicast notification without arguments. A subscriber is keyed by its owner
// component; one whose owner has been destroyed is skipped (and dropped).
class EventAction {
 public:
  void Add(const engine::Component* owner, std::function<void()> fn);
  void Remove(const engine::Component* owner);  // every subscription of the owner
  void Invoke();
  std::size_t Count() const;  // live subscribers

 private:
  struct Subscriber {
    const engine::Component* owner;
    std::weak_ptr<int> token;
    std::function<void()> fn;
  };
  std::vector<Subscriber> subscribers_;
};

class RandomEvent : public Singleton<RandomEvent> {
 public:
  static constexpr float kEffectSeconds = 300.0f;
  static constexpr std::int32_t kLostReward = 80;

  engine::GameObject* panelBG = nullptr;
  engine::GameObject* eventPanel = nullptr;
  RandomEventType curEventType = RandomEventType::Spinach;
  std::vector<std::string> eventIcons = {"event_spinach", "event_lost",   "event_shopping", "event_fitness",
                                         "event_jet",     "event_patrol", "event_music"};  // by kind
  engine::Prefab eventBtnTemplate;  // carries a RandomEventBtn; a plain button is built when unset
  engine::Transform* eventBtnContent = nullptr;
  static const std::map<RandomEventType, std::string>& describeTermName();
  static const std::map<RandomEventType, std::string>& effectTermName();
  static const std::map<RandomEventType, std::string>& triggerTermName();
  engine::Image* eventImg = nullptr;
  engine::Text* eventDescribeText = nullptr;
  engine::Text* eventEffectText = nullptr;
  engine::Text* eventTriggerText = nullptr;

  bool isSpinach = false;
  bool isShopping = false;
  bool isFitness = false;
  bool isJet = false;
  bool isPatrol = false;
  bool isMusic = false;

  EventAction customerAction;      // Shopping starts or ends
  EventAction customerWaitAction;  // Music ends
  EventAction employeeAction;      // Fitness starts or ends

  RandomEventEffectGrid* spinachEffectGrid = nullptr;
  RandomEventEffectGrid* shoppingEffectGrid = nullptr;
  RandomEventEffectGrid* fitnessEffectGrid = nullptr;
  RandomEventEffectGrid* jetEffectGrid = nullptr;
  RandomEventEffectGrid* patrolEffectGrid = nullptr;
  RandomEventEffectGrid* musicEffectGrid = nullptr;
  std::vector<RandomEventType> randomEventTypeList;  // kinds that may be offered next

  void Awake() override;
  void Start() override;

  void TriggetEvent();  // reward of the rewarded ad Event
  void ShowEventPanel(RandomEventType eventType);
  void HideEventPanel();
  void CloseBtnOnclick();
  void TriggerBtnOnclick();
  void CreateEvent();
  void UpdateEventType();

  void SpinachEventStart();
  void SpinachEventEnd();
  void ShoppingEventStart();
  void ShoppingEventEnd();
  void FitnessEventStart();
  void FitnessEventEnd();
  void JetEventStart();
  void JetEventEnd();
  void PatrolEventStart();
  void PatrolEventEnd();
  void MusicEventStart();
  void MusicEventEnd();
  void LostEvent();

  // The end step of a timed kind (called by its countdown bar).
  void EventEndOf(RandomEventType eventType);
  // The countdown bar of a timed kind, or null.
  RandomEventEffectGrid* EffectGridOf(RandomEventType eventType) const;
  // Whether taking the kind now would change anything the player sees: no boost is
  // offered before the shop's first sale (no customers, no thieves yet), extra carrying
  // for staff only once someone is hired, and the patrol only with a counter to rob.
  bool IsUseful(RandomEventType eventType) const;
  // The short name shown under a kind's button.
  static const std::map<RandomEventType, std::string>& nameTermName();

 private:
  void StartTimed(RandomEventType eventType, bool& flag);
  static engine::GameObject* BuildDefaultButton(engine::Scene& scene, engine::Transform* parent);
};
