// Random events: the offer chain, effects on the player with their 300 s of game
// time, notifications, a declined event, the lost wallet.
#include <gtest/gtest.h>

#include <set>

#include "progression/random_event_btn.h"
#include "progression_scene.h"
#include "staff/thief.h"
#include "store/customer.h"

namespace {

using test::ProgressionScene;

// Counts the notifications it is subscribed to.
class Listener : public engine::Component {
 public:
  // Raised by the callbacks the test subscribes. The class is a component so that destroying its
  // object can end the subscription.
  int calls = 0;
};

class RandomEventTest : public ::testing::Test {
 protected:
  ProgressionScene game;
  // Declared after game because its initialiser uses it; members are initialised in declaration
  // order.
  AdsManager* ads = game.Ads();  // isNotAd: every trigger is granted at once

  // Searches the scene on each call, since buttons appear and vanish while time runs. Don't keep
  // the result across a step.
  std::vector<RandomEventBtn*> Buttons() { return game->FindObjectsOfType<RandomEventBtn>(); }
  // A set hides duplicates, so compare it together with the size of Buttons() when each kind
  // should be offered once.
  std::set<RandomEventType> Offered() {
    std::set<RandomEventType> kinds;
    for (RandomEventBtn* b : Buttons()) kinds.insert(b->randomEventType);
    return kinds;
  }
  // Opens the panel for the kind and accepts it at once. It needs no button in the strip, so an
  // event can start before any has been offered.
  static void Trigger(RandomEvent* events, RandomEventType kind) {
    events->ShowEventPanel(kind);
    events->TriggerBtnOnclick();
  }
};

TEST_F(RandomEventTest, ButtonsComeOnGameTimeOnlyAndOfferEveryKindButLost) {
  game.Events();
  game.Frame();
  CommonUnit::PauseGame();
  // Two minutes of paused time, well beyond the wait for a first button, must bring none. After
  // that the game clock runs to 29.8 s with no button, to 60.3 s with at least one, and to 80.3 s
  // with all four.
  game.Step(120, 0.1f);
  EXPECT_TRUE(Buttons().empty());
  CommonUnit::ContinueGame();
  game.Step(29.8f, 0.1f);
  EXPECT_TRUE(Buttons().empty());
  game.Step(30.5f, 0.1f);
  EXPECT_FALSE(Buttons().empty());
  game.Step(20, 0.1f);
  // This small shop has nobody hired and no counter to rob: the staff's boost and the
  // patrol would change nothing, and wait in the pool.
  EXPECT_EQ(Buttons().size(), 4u);
  EXPECT_EQ(Offered(), (std::set<RandomEventType>{RandomEventType::Spinach, RandomEventType::Shopping,
                                                  RandomEventType::Jet, RandomEventType::Music}));
  EXPECT_FALSE(Offered().count(RandomEventType::Lost));
  EXPECT_FLOAT_EQ(Buttons()[0]->transform()->localScale().x, 1.0f);
}

TEST_F(RandomEventTest, SpinachAndJetTogetherLastThreeHundredSecondsOfGameTime) {
  PlayerController* player = game.Player();
  RandomEvent* events = game.Events();
  game.Frame();
  // Read before any event starts, so the end of the effects can be checked as a return to these
  // exact values.
  const int baseCarry = player->maxItemCount;
  const float baseSpeed = player->moveSpeed;

  Trigger(events, RandomEventType::Spinach);
  Trigger(events, RandomEventType::Jet);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_EQ(player->maxItemCount, baseCarry + 2);
  EXPECT_FLOAT_EQ(player->moveSpeed, baseSpeed + 2);
  EXPECT_TRUE(player->speedEffect->activeSelf());
  EXPECT_TRUE(events->spinachEffectGrid->gameObject()->activeSelf());
  EXPECT_EQ(events->jetEffectGrid->remainingTime, 300);

  // Paused time does not count.
  CommonUnit::PauseGame();
  game.Step(1000, 0.5f);
  EXPECT_TRUE(events->isSpinach && events->isJet);
  CommonUnit::ContinueGame();
  // At 299.5 s both effects still hold; one more second reaches 300.5 s and both must be gone.
  game.Step(299.5f, 0.1f);
  EXPECT_TRUE(events->isSpinach && events->isJet);
  EXPECT_LE(events->jetEffectGrid->remainingTime, 1);
  game.Step(1.0f, 0.1f);
  EXPECT_FALSE(events->isSpinach || events->isJet);
  EXPECT_EQ(player->maxItemCount, baseCarry);
  EXPECT_FLOAT_EQ(player->moveSpeed, baseSpeed);
  EXPECT_FALSE(player->speedEffect->activeSelf());
  EXPECT_FALSE(events->jetEffectGrid->gameObject()->activeSelf());
}

TEST_F(RandomEventTest, SpinachAloneAddsCarryAndJetAloneAddsSpeed) {
  const struct {
    RandomEventType kind;
    int extraCarry;
    float extraSpeed;
    bool speedEffect;
  } rows[] = {{RandomEventType::Spinach, 2, 0, false}, {RandomEventType::Jet, 0, 2, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.kind));
    // Each row gets a new scene, so an effect from the row before cannot add to this one. The ads,
    // player and event pointers are all taken again for the same reason.
    game.RelaunchAll();
    ads = game.Ads();
    PlayerController* player = game.Player();
    RandomEvent* events = game.Events();
    game.Frame();
    const int baseCarry = player->maxItemCount;
    const float baseSpeed = player->moveSpeed;
    Trigger(events, r.kind);
    EXPECT_EQ(player->maxItemCount, baseCarry + r.extraCarry);
    EXPECT_FLOAT_EQ(player->moveSpeed, baseSpeed + r.extraSpeed);
    EXPECT_EQ(player->speedEffect->activeSelf(), r.speedEffect);
    game.Step(301, 0.5f);
    EXPECT_EQ(player->maxItemCount, baseCarry);
    EXPECT_FLOAT_EQ(player->moveSpeed, baseSpeed);
  }
}

TEST_F(RandomEventTest, NotificationsReachLiveSubscribersAtStartAndEnd) {
  RandomEvent* events = game.Events();
  game.Frame();
  struct Case {
    RandomEventType kind;
    // Pointers to the panel's own actions, so the loop subscribes to the real lists and not to
    // copies. The two numbers are running totals: Fitness calls once at the start and once at the
    // end, giving 1 then 2, while Music calls only at the end.
    EventAction* action;
    int afterStart, afterEnd;
  } cases[] = {{RandomEventType::Fitness, &events->employeeAction, 1, 2},
               {RandomEventType::Shopping, &events->customerAction, 1, 2},
               {RandomEventType::Music, &events->customerWaitAction, 0, 1}};
  for (const Case& c : cases) {
    auto* kept = game->CreateObject("Kept")->AddComponent<Listener>();
    auto* gone = game->CreateObject("Gone")->AddComponent<Listener>();
    c.action->Add(kept, [kept] { kept->calls++; });
    c.action->Add(gone, [gone] { gone->calls++; });
    game->Destroy(gone->gameObject());
    // Lets the destruction take effect before the event is sent. The callback of the destroyed
    // listener holds a raw pointer and must not run, and Count() of 1 below shows its entry has
    // been dropped.
    game.Frame();
    Trigger(events, c.kind);
    EXPECT_EQ(kept->calls, c.afterStart);
    game.Step(301, 0.5f);
    EXPECT_EQ(kept->calls, c.afterEnd);
    EXPECT_EQ(c.action->Count(), 1u);
    c.action->Remove(kept);
  }
}

TEST_F(RandomEventTest, TheOtherSubsystemsHooksFollowTheFlags) {
  RandomEvent* events = game.Events();
  game.Frame();
  // Holds addresses of the static hooks, so each call goes through whatever function is set at
  // that moment.
  const std::pair<RandomEventType, std::function<bool()>*> hooks[] = {
      {RandomEventType::Spinach, &PlayerController::isSpinachEvent},
      {RandomEventType::Jet, &PlayerController::isJetEvent},
      {RandomEventType::Shopping, &Customer::isShoppingEvent},
      {RandomEventType::Music, &Customer::isMusicEvent},
      {RandomEventType::Patrol, &Thief::isPatrolEvent}};
  for (const auto& [kind, hook] : hooks) {
    ASSERT_TRUE(*hook);
    // Events from earlier rounds are still running here, so a false answer also shows that no hook
    // reacts to another kind's flag.
    EXPECT_FALSE((*hook)());
    Trigger(events, kind);
    EXPECT_TRUE((*hook)());
  }
  // No time passed between the triggers, so one step of 301 s ends all five.
  game.Step(301, 0.5f);
  for (const auto& [kind, hook] : hooks) EXPECT_FALSE((*hook)());
}

TEST_F(RandomEventTest, ADeclinedEventNeverReturnsAndATriggeredOneDoes) {
  RandomEvent* events = game.Events();
  game.Frame();
  game.Step(80, 0.1f);
  ASSERT_EQ(Buttons().size(), 4u);  // every kind that can help in this small shop
  // Presses the button offering this kind and returns at once, because the press may change the
  // set of buttons being walked. A missing button fails the test.
  auto take = [&](RandomEventType kind) {
    for (RandomEventBtn* b : Buttons())
      if (b->randomEventType == kind) return b->EventBtnOnclick();
    FAIL() << "no button";
  };
  take(RandomEventType::Jet);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Event);
  EXPECT_EQ(events->eventDescribeText->termKey, "StrEventJet");
  EXPECT_EQ(events->eventTriggerText->termKey, "Try");
  events->CloseBtnOnclick();
  take(RandomEventType::Music);
  events->TriggerBtnOnclick();
  // Runs a frame before counting, so used buttons are gone: four less Jet and Music leaves two.
  game.Frame();
  EXPECT_EQ(Buttons().size(), 2u);
  // Music comes back once its 300 s are over, within 1 to 3 s; Jet never does.
  game.Step(303.5f, 0.1f);
  EXPECT_TRUE(Offered().count(RandomEventType::Music));
  game.Step(600, 0.5f);
  EXPECT_FALSE(Offered().count(RandomEventType::Jet));
  // Looks into the pool itself, since Offered() shows only kinds with a button at this moment and
  // would miss one still waiting.
  EXPECT_EQ(std::count(events->randomEventTypeList.begin(), events->randomEventTypeList.end(), RandomEventType::Jet),
            0);
}

TEST_F(RandomEventTest, EveryStartCountsForTheEventTaskAndTheLostWalletPays) {
  // Created before SeedTasks, which writes into the current data folder.
  test::TempDataFolder folder;
  TaskData records[3];
  const TaskType kinds[] = {TaskType::Event, TaskType::Money, TaskType::Video};
  for (int i = 0; i < 3; ++i) {
    records[i].taskType = kinds[i];
    records[i].requestCount = Task::RequestCountOf(kinds[i]);
  }
  game.SeedTasks(records);
  Task* task = game.TaskPanel();
  RandomEvent* events = game.Events();
  game.Frame();
  const int money = game.Money();
  Trigger(events, RandomEventType::Patrol);
  events->ShowEventPanel(RandomEventType::Lost);
  // Starts the event directly, past the trigger button. That is why two events are counted but
  // only one video.
  events->TriggetEvent();
  EXPECT_EQ(game.Money(), money + 80);
  EXPECT_EQ(task->eventData->curCount, 2);
  EXPECT_EQ(task->videoData->curCount, 1);  // the granted trigger counts as a video
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

}  // namespace
