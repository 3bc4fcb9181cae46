// Thieves: the 60-240 s timer and its restart, the walk to a built counter, leaving
// empty-handed (empty counter, patrol event), the theft with alarm, camera shot, arrow
// and catch mode, the catch that scatters the bundles as pick-ups, the escape that
// loses them, and the path error.
#include "staff/thief.h"

#include <gtest/gtest.h>

#include "characters/follow.h"
#include "core/common_unit.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "staff/thief_arrow.h"
#include "store/store_scene.h"

namespace {

using test::StoreScene;

// The shop plus a thief template, an escape point with its exit volume, the thief
// camera and the arrow over the player.
class ThiefScene : public StoreScene {
 public:
  // The thief parts are added in two build blocks because the arrow hangs from the player:
  // MakePlayer has to run between them, so that the second block can use its transform.
  explicit ThiefScene(std::uint64_t seed = 7) : StoreScene(seed) {
    common->thiefTemplate = ThiefPrefab();
    scene().BeginBuild();
    escape = Point("EscapePoint", {-12, 0, -10});
    common->escapePoint = escape;
    Volume("EscapeVolume", "Destory", escape, {1.5f, 2, 1.5f});
    manager = CharacterManager::Instance();
    manager->thiefCVC = scene().CreateObject("ThiefCVC");
    manager->thiefCVC->AddComponent<engine::VirtualCamera>();
    follow = manager->thiefCVC->AddComponent<Follow>();
    manager->thiefCVC->SetActive(false);
    scene().EndBuild();
    player = MakePlayer({-15, 0, 15});
    scene().BeginBuild();
    arrowObject = scene().CreateObject("ThiefArrow", &player->gameObject()->transform);
    arrowObject->transform.SetLocalPosition({0, 3, 0});
    arrow = arrowObject->AddComponent<ThiefArrow>();
    scene().EndBuild();
  }

  // Returns a function that builds one new thief per call. It captures nothing, so it stays valid
  // after this returns. The shop's template and MakeThief both use it, so spawned and hand-placed
  // thieves are alike.
  static engine::Prefab ThiefPrefab() {
    return [](engine::Scene& s, engine::Transform* parent) {
      engine::GameObject* obj = s.CreateObject("Thief", parent);
      obj->tag = "Thief";
      auto* t = obj->AddComponent<Thief>();
      t->pathRequester = obj->AddComponent<engine::PathRequester>();
      t->pathMover = obj->AddComponent<engine::PathMover>();
      t->animator = obj->AddComponent<engine::Animator>();
      auto* body = obj->AddComponent<engine::Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
      obj->AddComponent<engine::SphereCollider>()->radius = 0.3f;
      t->maxItemCount = 10;
      // One point for each of the maxItemCount items. They are left unplaced here; the thief
      // itself stacks them 0.1 apart, so point 3 ends at a height of 0.3.
      for (int i = 0; i < 10; ++i) t->handPoints.push_back(&s.CreateObject("HandPoint", &obj->transform)->transform);
      t->demon = s.CreateObject("Demon", &obj->transform);
      t->demon->SetActive(false);
      return obj;
    };
  }

  // A thief made at `pos` (by default on counter 0's steal point).
  Thief* MakeThief(const engine::Vec3* pos = nullptr) {
    // Put on the steal point before its first frame, the thief has no walk ahead of it, which is
    // why the tests can expect a theft two frames later.
    engine::GameObject* obj = scene().Instantiate(ThiefPrefab());
    obj->transform.SetPosition(pos ? *pos : counter0->stealPoint->Position());
    return obj->GetComponent<Thief>();
  }

  std::vector<Thief*> Thieves() { return scene().FindObjectsOfType<Thief>(); }
  int LiveMoney() {
    int n = 0;
    // The scene's list can still hold destroyed objects, so they are skipped by flag; each match
    // adds true as 1.
    for (const auto& o : scene().objects()) n += !o->isDestroyed() && o->name == "Money" && o->activeInHierarchy();
    return n;
  }

  engine::Transform* escape = nullptr;
  CharacterManager* manager = nullptr;
  Follow* follow = nullptr;
  PlayerController* player = nullptr;
  engine::GameObject* arrowObject = nullptr;
  ThiefArrow* arrow = nullptr;
};

TEST(ThiefTimer, TheFirstThiefComesSixtyToTwoFortySecondsAfterACounterIsBuiltAndEachNextAfterThePrevious) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    ThiefScene s(seed);
    s.counter1->areaData.areaState = AreaState::Hide;
    const float frame = 0.05f;
    // The timer can only be seen to fire on a frame, hence one frame of slack each way: 59.95 to
    // 240.05 s. The 300 s limit lies beyond that, so a late thief is still measured.
    const float first = s.StepUntil([&] { return !s.Thieves().empty(); }, 300, frame);
    EXPECT_GE(first, 60.0f - frame) << seed;
    EXPECT_LE(first, 240.0f + frame) << seed;
    // The id is kept, not the pointer, because the first thief may be gone by the time the next
    // one comes.
    const std::uint64_t earlier = s.Thieves().front()->gameObject()->id();
    const float next = s.StepUntil(
        [&] {
          for (Thief* t : s.Thieves())
            if (t->gameObject()->id() != earlier) return true;
          return false;
        },
        300, frame);
    EXPECT_GE(next, 60.0f - frame) << seed;
    EXPECT_LE(next, 240.0f + frame) << seed;
  }
}

TEST(ThiefTimer, BuildingASecondCounterRestartsTheTimer) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    ThiefScene s(seed);
    s.counter1->areaData.areaState = AreaState::Hide;
    // 59 s is short of the smallest wait, so no seed can have produced a thief yet. Were the timer
    // not restarted, one drawn at 100 s would fire 41 s later and fail the lower bound; one drawn
    // at 200 s would pass, hence several seeds.
    s.Step(59.0f, 0.05f);
    ASSERT_TRUE(s.Thieves().empty());
    s.counter1->areaData.areaState = AreaState::Build;
    s.counter1->Ini();
    const float after = s.StepUntil([&] { return !s.Thieves().empty(); }, 300, 0.05f);
    EXPECT_GE(after, 60.0f - 0.05f) << seed;
    EXPECT_LE(after, 240.0f + 0.05f) << seed;
  }
}

TEST(ThiefStart, WithNoBuiltCounterTheThiefIsRemovedAndOtherwiseHeadsForAStealPoint) {
  {
    ThiefScene s;
    s.counter0->areaData.areaState = AreaState::Wait;
    s.counter1->areaData.areaState = AreaState::Hide;
    s.manager->SpawnThief();
    // SpawnThief makes the thief even when it has nowhere to go; it is removed only in the frames
    // after.
    EXPECT_EQ(s.Thieves().size(), 1u);
    s.Frame();
    s.Frame();
    EXPECT_TRUE(s.Thieves().empty());
    EXPECT_TRUE(s->scheduler.IsInvoking(s.manager, "SpawnThief")) << "the next one is still due";
  }
  {
    ThiefScene s;
    s.manager->SpawnThief();
    s.Frame();
    Thief* thief = s.Thieves().front();
    ASSERT_NE(thief->tarCheckoutCounter, nullptr);
    EXPECT_EQ(thief->tarPoint, thief->tarCheckoutCounter->stealPoint);
    EXPECT_LT(engine::Vec3::Distance(thief->transform()->Position(), s.entrance->Position()), 0.5f);
    for (std::size_t i = 0; i < thief->handPoints.size(); ++i)
      EXPECT_EQ(thief->handPoints[i]->localPosition(), (engine::Vec3{0, 0.1f * static_cast<float>(i), 0}));
    s.StepUntil([&] { return thief->isSteal; }, 15);
    EXPECT_TRUE(thief->isSteal);
  }
}

TEST(ThiefSteal, AnEmptyCounterOrThePatrolEventSendsItAwayQuietly) {
  // Two reasons to leave with nothing: in the first pass the counter holds no money, in the second
  // it holds 15, which is 3 bundles of 5, but a patrol is going on.
  for (bool patrol : {false, true}) {
    ThiefScene s;
    s.counter1->areaData.areaState = AreaState::Hide;
    if (patrol) s.counter0->areaData.getCount = 15;
    if (patrol) s.Events()->PatrolEventStart();
    Thief* thief = s.MakeThief();
    s.Frame();
    s.Frame();
    // isSteal means the attempt has been made, not that something was taken.
    EXPECT_TRUE(thief->isSteal);
    EXPECT_EQ(s.counter0->moneyObjStack.size(), patrol ? 3u : 0u);
    EXPECT_TRUE(thief->handItemList.empty());
    EXPECT_EQ(s.Played("alarm"), 0);
    EXPECT_FALSE(s.manager->thiefCVC->activeSelf());
    EXPECT_FALSE(s.arrowObject->activeSelf());
    EXPECT_FALSE(thief->demon->activeSelf());
    // The checks at 0.9 s and 1.1 s after the attempt bracket the pause of about one second before
    // the thief turns for the exit.
    s.Step(0.9f);
    EXPECT_EQ(thief->tarPoint, s.counter0->stealPoint);
    s.Step(0.2f);
    EXPECT_EQ(thief->tarPoint, s.escape);
    EXPECT_TRUE(thief->animator->GetBool("IsRun"));
    // Runs past the 2 s after which a real theft would start the chase.
    s.Step(2.0f);
    EXPECT_FALSE(s.player->isCatch);
  }
}

// A thief that has just stolen 6 bundles (30 money) from counter 0.
Thief* Stolen(ThiefScene& s) {
  s.counter1->areaData.areaState = AreaState::Hide;
  s.counter0->areaData.getCount = 30;
  Thief* thief = s.MakeThief();
  // These two frames fill the counter from getCount and let the thief act: 30 money in bundles of
  // 5 makes 6.
  s.Frame();
  s.Frame();
  return thief;
}

TEST(ThiefSteal, TakesTheBundlesRaisesTheAlarmShowsTheThiefForTwoSecondsThenStartsTheChase) {
  ThiefScene s;
  Thief* thief = Stolen(s);
  EXPECT_EQ(thief->handItemList.size(), 6u);
  EXPECT_TRUE(s.counter0->moneyObjStack.empty());
  EXPECT_EQ(s.counter0->totalMoneyCount, 0);
  EXPECT_EQ(s.Played("alarm"), 1);
  EXPECT_TRUE(thief->demon->activeSelf());
  EXPECT_TRUE(thief->animator->GetBool("IsCarry"));
  EXPECT_TRUE(s.manager->thiefCVC->activeSelf());
  EXPECT_EQ(s.follow->tarTrans, thief->transform());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  EXPECT_TRUE(s.arrowObject->activeSelf());
  EXPECT_EQ(s.arrow->thiefTrans, thief->transform());

  // The thief is already running while the camera shot lasts; catch mode waits for the shot to end
  // after 2 s, which the second step passes with 2.1 s in all.
  s.Step(1.1f);
  EXPECT_EQ(thief->tarPoint, s.escape);
  // The arrow keeps pointing at the running thief.
  const engine::Vec3 toThief = (thief->transform()->Position() - s.arrowObject->transform.Position()).Normalized();
  // For unit vectors a dot product above 0.999 is an angle under about 2.6 degrees.
  EXPECT_GT(engine::Vec3::Dot(s.arrowObject->transform.Forward(), toThief), 0.999f);
  EXPECT_FALSE(s.player->isCatch);
  s.Step(1.0f);
  EXPECT_FALSE(s.manager->thiefCVC->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_TRUE(s.player->isCatch);
}

TEST(ThiefSteal, WaitsWhileAPanelHasPausedTheGameSoThePanelCanStillBeClosed) {
  ThiefScene s;
  s.counter1->areaData.areaState = AreaState::Hide;
  s.counter0->areaData.getCount = 30;
  // Gives the counter its bundles before the pause, so that an empty counter cannot be why nothing
  // is stolen.
  s.Frame();
  // A panel opens in the very frame a thief stands at the steal point.
  MainManager::curUIPanel = UIPanel::Staff;
  CommonUnit::PauseGame();
  Thief* thief = s.MakeThief();
  s.Frame();
  s.Frame();
  EXPECT_FALSE(thief->isSteal);
  // A theft now would have put CVC here, and the staff panel would no longer be the current one.
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
  EXPECT_FALSE(s.manager->thiefCVC->activeSelf());
  // Once the panel is closed and the game runs, the theft goes ahead as usual.
  MainManager::curUIPanel = UIPanel::Main;
  CommonUnit::ContinueGame();
  s.Frame();
  EXPECT_TRUE(thief->isSteal);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  s.Step(2.1f);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_TRUE(s.player->isCatch);
}

TEST(ThiefCatch, TheNetStopsTheThiefAndItsSixBundlesScatterAsPickUpsWorthThirty) {
  ThiefScene s;
  Thief* thief = Stolen(s);
  s.Step(2.5f);
  ASSERT_TRUE(s.player->isCatch);
  // A copy, because the thief is destroyed further down while its bundles live on.
  const std::vector<Item*> loot = thief->handItemList;
  // The player's net touches the thief.
  s->BeginBuild();
  s.Volume("CatchNet", "CatchCircle", s.Point("NetAt", thief->transform()->Position()), {1, 2, 1});
  s->EndBuild();
  s.Step(0.05f);
  EXPECT_FALSE(thief->pathMover->enabled());
  EXPECT_FALSE(thief->animator->GetBool("IsCarry"));
  EXPECT_FALSE(s.arrowObject->activeSelf());
  EXPECT_EQ(s.player->animator->TriggerCount("Catch"), 1);

  s.Step(1.1f);
  for (Item* bundle : loot) {
    engine::GameObject* money = bundle->gameObject();
    // Without a parent the bundle can outlive the thief that carried it.
    EXPECT_EQ(money->transform.parent(), nullptr);
    EXPECT_NE(money->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(money->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(money->GetComponent<engine::Animator>()->enabled());
    EXPECT_TRUE(money->transform.Find("Trail")->gameObject()->GetComponent<engine::TrailRenderer>()->enabled());
    EXPECT_NE(money->tag, "Money") << "tagged only 0.5 s after the drop";
  }
  // The raw pointer cannot be asked whether the thief still exists; the weak reference turns false
  // once it is destroyed.
  engine::WeakRef<Thief> caught(thief);
  // Covers both the shrinking and the delay before the bundles get their tag.
  s.Step(0.5f);
  EXPECT_FALSE(caught) << "shrunk away in 0.2 s";
  const std::int32_t before = s.wallet->moneyCount;
  for (Item* bundle : loot) {
    ASSERT_EQ(bundle->gameObject()->tag, "Money");
    s.player->PickUpMoney(bundle->gameObject());
  }
  // Leaves time for the money to reach the wallet: 6 bundles of 5 add 30.
  s.Step(3.0f);
  EXPECT_EQ(s.wallet->moneyCount, before + 30);
}

TEST(ThiefEscape, ReachingTheExitLosesTheBundlesAndEndsTheChase) {
  ThiefScene s;
  Thief* thief = Stolen(s);
  engine::WeakRef<Thief> running(thief);
  s.StepUntil([&] { return !running; }, 20);
  ASSERT_FALSE(running);
  EXPECT_FALSE(s.player->isCatch);
  EXPECT_FALSE(s.arrowObject->activeSelf());
  // Arrow and camera must both let go of the thief, or they would be left pointing at a destroyed
  // object.
  EXPECT_EQ(s.arrow->thiefTrans, nullptr);
  EXPECT_EQ(s.follow->tarTrans, nullptr);
  // The bundles go with the thief, and the counter is not paid back.
  EXPECT_EQ(s.LiveMoney(), 0);
  EXPECT_EQ(s.counter0->totalMoneyCount, 0);
}

TEST(ThiefWalking, APathErrorIsLoggedAndTheThiefKeepsStanding) {
  ThiefScene s;
  // A graph whose cell 0,0 is blocked offers no path from the thief's place to the counter.
  s->navigation.graph.Configure({-20, 0, -20}, 1, 1, 0.5f);
  s->navigation.graph.SetWalkable(0, 0, false);
  const engine::Vec3 at{0, 0, -10};
  Thief* thief = s.MakeThief(&at);
  engine::Log::Capture log;
  s.Step(1.0f);
  // Comparing the whole list demands exactly one line: the thief must not log the error again on
  // later frames of that second.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"我是Thief我的寻路出错"}));
  EXPECT_EQ(thief->transform()->Position(), at);
  EXPECT_FALSE(thief->animator->GetBool("IsRun"));
}

}  // namespace
