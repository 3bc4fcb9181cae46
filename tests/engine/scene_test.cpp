// The Scene's frame loop and object lifecycle: phase order, creation order, wake and
// start, activation, deferred destruction, fixed steps and scene switching.
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui.h"
#include "probe.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::WeakRef;
using enginetest::Ending;
using enginetest::Journal;
using enginetest::Probe;

namespace {

// Implements a second base beside Component, so the same class serves the input phase and the
// look-ups through a non-Component type. It writes a bare "input" without a label, which makes the
// tap easy to tell from the "name:Event" lines. The journal is borrowed and must outlive whatever
// can still send a press.
class Tapper : public engine::Component, public engine::PointerHandler {
 public:
  explicit Tapper(Journal* j) : journal(j) {}
  void OnPointerDown(engine::Vec2) override { journal->push_back("input"); }
  Journal* journal;
};

// The name serves as both the object's name and the probe's label, so a journal line can be
// matched to what Find returns. On an active object outside a batch, the call itself already
// writes "name:Awake" and "name:OnEnable"; tests that want only later events clear the journal
// after it.
GameObject* WithProbe(Scene& scene, Journal& j, const std::string& name, Transform* parent = nullptr) {
  GameObject* g = scene.CreateObject(name, parent);
  g->AddComponent<Probe>(&j, name);
  return g;
}

// Puts one source of events into each phase and compares the whole journal of a single frame, so
// an extra, missing or swapped call fails. A frame of 0.02 is exactly one fixed step, hence the
// single FixedUpdate.
TEST(SceneFrame, RunsThePhasesInTheDocumentedOrder) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* canvas = scene.CreateObject("canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* pad = scene.CreateObject("pad", &canvas->transform);
  // The same point as the press below, so the tap lands on this rect.
  pad->transform.SetPosition({540, 960, 0});
  pad->AddComponent<engine::UIRect>()->raycastTarget = true;
  pad->AddComponent<Tapper>(&j);

  GameObject* mover = WithProbe(scene, j, "mover");
  // Without gravity the mover stays where it was created, on top of the zone, and the fixed step
  // reports the overlap. The zone has no probe, so just the mover's side of the contact shows in
  // the journal.
  mover->AddComponent<engine::Rigidbody>()->useGravity = false;
  mover->AddComponent<engine::SphereCollider>();
  scene.CreateObject("zone")->AddComponent<engine::BoxCollider>();
  GameObject* victim = WithProbe(scene, j, "victim");
  auto* moverProbe = mover->GetComponent<Probe>();
  // The mover was created before the victim and so updates first. The victim is therefore marked
  // before its own turn: it has a Start line but no Update, gets OnDisable at once inside Destroy,
  // and OnDestroy as the last line of the frame.
  moverProbe->onUpdate = [&] { scene.Destroy(victim); };
  // Both delays are far shorter than the frame, 0.001 against 0.02, so the tween and the invoke
  // complete within this one frame and show which of the two runs first.
  scene.tweens.Delay(0.001f).OnComplete([&] { j.push_back("tween"); });
  scene.scheduler.Invoke(moverProbe, "call", 0.001f, [&] { j.push_back("invoke"); });
  // The press waits for the frame: the journal is cleared after this call, yet "input" is still
  // expected as the first line of the frame.
  scene.ui.PointerDown({540, 960});
  j.clear();

  scene.Frame(0.02f);

  const Journal expected{"input",
                         "mover:Start",
                         "victim:Start",
                         "mover:Update",
                         "victim:OnDisable",
                         "mover:FixedUpdate",
                         "mover:Enter zone",
                         "mover:LateUpdate",
                         "tween",
                         "invoke",
                         "victim:OnDestroy"};
  EXPECT_EQ(j, expected);
}

TEST(SceneFrame, UpdatesInCreationOrderAndStartsNewObjectsBeforeTheirFirstUpdate) {
  Journal j;
  Scene scene;
  GameObject* a = WithProbe(scene, j, "a");
  WithProbe(scene, j, "b");
  WithProbe(scene, j, "c");
  // Makes "d" in the middle of the update pass of frame 1. The frame check keeps later frames from
  // making more of them.
  a->GetComponent<Probe>()->onUpdate = [&] {
    if (scene.time.frameCount == 1) WithProbe(scene, j, "d");
  };
  j.clear();

  scene.Frame(0.02f);
  EXPECT_EQ(Ending(j, ":Update"), (Journal{"a:Update", "b:Update", "c:Update"}));
  EXPECT_EQ(Ending(j, ":Awake"), (Journal{"d:Awake"}));  // woken at once, started next frame

  j.clear();
  scene.Frame(0.02f);
  // The older probes started in frame 1, so the start pass has only "d" left, and it runs before
  // any Update.
  EXPECT_EQ(j.front(), "d:Start");
  EXPECT_EQ(Ending(j, ":Update"), (Journal{"a:Update", "b:Update", "c:Update", "d:Update"}));
}

TEST(SceneLifecycle, AwakeComesAtCreationAndStartAtTheNextFrame) {
  Journal j;
  Scene scene;
  WithProbe(scene, j, "a");
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
  scene.Frame(0.02f);
  // The journal was not cleared, so the two lines from creation stand in front of those of the
  // frame.
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:FixedUpdate", "a:LateUpdate"}));
}

// Checks both ways to build a batch: BeginBuild and EndBuild by hand, and Instantiate, which holds
// back the wake for the length of the function it is given. In both, an object's Awake and
// OnEnable come as a pair before the next object's Awake.
TEST(SceneLifecycle, ObjectsBuiltInABatchWakeOnlyAtItsEndInCreationOrder) {
  Journal j;
  Scene scene;
  scene.BeginBuild();
  GameObject* root = WithProbe(scene, j, "root");
  WithProbe(scene, j, "child", &root->transform);
  EXPECT_TRUE(j.empty());
  scene.EndBuild();
  EXPECT_EQ(j, (Journal{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));

  j.clear();
  // Starts at a value the check cannot accept, so the test also fails if the builder function is
  // not run.
  std::size_t seenInsidePrefab = 99;
  GameObject* made = scene.Instantiate([&](Scene& s, Transform* parent) {
    GameObject* g = WithProbe(s, j, "copy", parent);
    WithProbe(s, j, "copy-child", &g->transform);
    // Two probes exist by now; a journal size of 0 shows that neither has woken while the prefab
    // is still being put together.
    seenInsidePrefab = j.size();
    return g;
  });
  EXPECT_EQ(seenInsidePrefab, 0u);
  EXPECT_EQ(made->name, "copy");
  EXPECT_EQ(j, (Journal{"copy:Awake", "copy:OnEnable", "copy-child:Awake", "copy-child:OnEnable"}));
}

TEST(SceneLifecycle, AComponentOnAnInactiveObjectWakesWhenActivated) {
  Journal j;
  Scene scene;
  GameObject* parent = scene.CreateObject("parent");
  parent->SetActive(false);
  WithProbe(scene, j, "p", &parent->transform);
  // Five frames pass and the journal stays empty: under an inactive parent the component gets not
  // even Awake, though its own object was not switched off.
  scene.Run(0.1f, 0.02f);
  EXPECT_TRUE(j.empty());

  parent->SetActive(true);
  // Awake and OnEnable are written inside SetActive itself, before another frame runs; Start has
  // to wait for that frame.
  EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable"}));
  scene.Frame(0.02f);
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(j[2], "p:Start");
  EXPECT_EQ(j[3], "p:Update");

  j.clear();
  parent->SetActive(false);
  scene.Frame(0.02f);
  // OnDisable comes from SetActive, and the frame after it adds nothing, so an inactive object is
  // left out of the update, fixed and late passes.
  EXPECT_EQ(j, (Journal{"p:OnDisable"}));
}

// Flag changes made before the wake leave no events of their own; what counts is the state at
// EndBuild. "on" was switched off and on again and gets a single OnEnable. "off" is still woken,
// since its object is active, but has no OnEnable until it is enabled later.
TEST(SceneLifecycle, EnablingWhileBuildingWaitsForTheWake) {
  Journal j;
  Scene scene;
  scene.BeginBuild();
  auto* on = scene.CreateObject("on")->AddComponent<Probe>(&j, "on");
  on->SetEnabled(false);
  on->SetEnabled(true);
  auto* off = scene.CreateObject("off")->AddComponent<Probe>(&j, "off");
  off->SetEnabled(false);
  EXPECT_TRUE(j.empty());
  scene.EndBuild();
  EXPECT_EQ(j, (Journal{"on:Awake", "on:OnEnable", "off:Awake"}));

  off->SetEnabled(true);
  EXPECT_EQ(j.back(), "off:OnEnable");
}

TEST(SceneDestroy, AnObjectDestroyedInUpdateStaysValidToTheEndOfTheFrame) {
  Journal j;
  Scene scene;
  GameObject* parent = scene.CreateObject("parent");
  GameObject* victim = WithProbe(scene, j, "victim", &parent->transform);
  GameObject* killer = WithProbe(scene, j, "killer");
  GameObject* watcher = WithProbe(scene, j, "watcher");
  WeakRef<GameObject> victimRef(victim);
  WeakRef<Probe> probeRef(victim->GetComponent<Probe>());
  killer->GetComponent<Probe>()->onUpdate = [&] {
    // Waits for frame 2 so that the victim has started and been through a full frame. Being older
    // than the killer, it has also had its Update of frame 2 when it is destroyed.
    if (scene.time.frameCount != 2) return;
    scene.Destroy(victim);
    scene.Destroy(victim);  // a second call changes nothing
  };
  std::string seenName;
  bool seenMarked = false, seenRef = false;
  // Reads the victim through a plain pointer in the late pass of the frame that destroyed it. That
  // works because the memory is released only after this pass; until then the object is marked as
  // destroyed while weak references to it still hold.
  watcher->GetComponent<Probe>()->onLateUpdate = [&] {
    if (scene.time.frameCount != 2) return;
    seenName = victim->name;
    seenMarked = victim->isDestroyed();
    seenRef = static_cast<bool>(victimRef);
  };
  scene.Run(0.04f, 0.02f);  // started in frame 1, then frame 2 destroys

  EXPECT_EQ(seenName, "victim");
  EXPECT_TRUE(seenMarked);
  EXPECT_TRUE(seenRef);
  EXPECT_EQ(std::count(j.begin(), j.end(), "victim:OnDestroy"), 1);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(probeRef);
  EXPECT_TRUE(parent->transform.children().empty());
  // The parent, the killer and the watcher remain.
  EXPECT_EQ(scene.objects().size(), 3u);
}

TEST(SceneDestroy, ObjectsDestroyedByAnOnDestroyAreFlushedProperly) {
  Journal j;
  Scene scene;
  GameObject* first = WithProbe(scene, j, "first");
  GameObject* holder = scene.CreateObject("holder");
  GameObject* second = WithProbe(scene, j, "second", &holder->transform);
  WeakRef<GameObject> secondRef(second);
  // Runs while the scene is already freeing objects, so "second" joins the queue in the middle of
  // the flush. The single frame below must still free it and take it out of its parent's child
  // list, with no wait for another frame.
  first->GetComponent<Probe>()->onDestroy = [&] { scene.Destroy(second); };

  scene.Destroy(first);
  scene.Frame(0.02f);

  EXPECT_EQ(std::count(j.begin(), j.end(), "second:OnDestroy"), 1);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(holder->transform.children().empty());
  ASSERT_EQ(scene.objects().size(), 1u);
  EXPECT_EQ(scene.objects()[0].get(), holder);
}

TEST(SceneDestroy, OnlyObjectsActiveInTheHierarchyGetOnDisable) {
  Journal j;
  Scene scene;
  GameObject* root = WithProbe(scene, j, "root");
  GameObject* sleeping = WithProbe(scene, j, "sleeping", &root->transform);
  WithProbe(scene, j, "under-sleeping", &sleeping->transform);
  sleeping->SetActive(false);
  // Switching "sleeping" off wrote OnDisable for it and for the object under it. Clearing those
  // lines lets the next check show that Destroy does not send them a second time.
  j.clear();

  scene.Destroy(root);
  EXPECT_EQ(j, (Journal{"root:OnDisable"}));
  scene.Frame(0.02f);
  // OnDestroy, unlike OnDisable, reaches the inactive descendants too, with parents before
  // children.
  EXPECT_EQ(Ending(j, ":OnDestroy"), (Journal{"root:OnDestroy", "sleeping:OnDestroy", "under-sleeping:OnDestroy"}));
}

// The delay of 1.0 counts scaled time. After 0.9 the object lives; the next second at scale 0 adds
// nothing; another 0.15 brings the total to 1.05, one whole 0.05 frame past the limit, so rounding
// in the sum cannot decide the result.
TEST(SceneDestroy, ADelayedDestroyWaitsOnGameTime) {
  Scene scene;
  WeakRef<GameObject> ref(scene.CreateObject("later"));
  scene.Destroy(ref.Get(), 1.0f);
  scene.Run(0.9f, 0.05f);
  EXPECT_TRUE(ref);
  scene.time.timeScale = 0;
  scene.Run(1.0f, 0.05f);
  EXPECT_TRUE(ref);
  scene.time.timeScale = 1;
  scene.Run(0.15f, 0.05f);
  EXPECT_FALSE(ref);
}

// One row of the table: expectedSteps is the number of FixedUpdate calls after all the frames, at
// a fixed step of 0.02 of scaled time.
struct FixedStepCase {
  float timeScale;
  float frameLength;
  int frames;
  int expectedSteps;
};

class SceneFixedSteps : public testing::TestWithParam<FixedStepCase> {};

TEST_P(SceneFixedSteps, FollowScaledTime) {
  const FixedStepCase& c = GetParam();
  Journal j;
  Scene scene;
  WithProbe(scene, j, "p");
  scene.time.timeScale = c.timeScale;
  for (int i = 0; i < c.frames; ++i) scene.Frame(c.frameLength);
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:FixedUpdate"), c.expectedSteps);
  // The scale applies to time but not to unscaledTime: four frames of 0.02 at scale 0.5 give 0.04
  // and 0.08.
  EXPECT_FLOAT_EQ(static_cast<float>(scene.time.time), c.timeScale * c.frameLength * static_cast<float>(c.frames));
  EXPECT_FLOAT_EQ(static_cast<float>(scene.time.unscaledTime), c.frameLength * static_cast<float>(c.frames));
}

// Time left over is carried to the next frame: two frames of 0.03 make 0.06, which is three steps,
// where dropping the rest would give two. A single frame of 0.05 gives two steps with 0.01 left.
// Four frames of 0.02 at scale 0.5 make 0.04, so two steps, and scale 0 gives none.
INSTANTIATE_TEST_SUITE_P(Cases, SceneFixedSteps,
                         testing::Values(FixedStepCase{1, 0.02f, 5, 5}, FixedStepCase{1, 0.03f, 2, 3},
                                         FixedStepCase{1, 0.05f, 1, 2}, FixedStepCase{0.5f, 0.02f, 4, 2},
                                         FixedStepCase{0, 0.02f, 10, 0}));

// Scenes registered once for the switching tests; their content logs to a file-wide journal.
Journal& SwitchJournal() {
  // Lives until the program ends, because the registered scene builders write to it from whichever
  // test loads them. Lines pile up across tests, so a test that counts them clears it first.
  static Journal j;
  return j;
}
// Counts the runs of the scene-loading hook over the whole program. Tests compare it with a value
// read beforehand, not with a fixed number.
int& ResetCount() {
  static int n = 0;
  return n;
}
void RegisterTestScenes() {
  static bool done = false;
  // Registration belongs to the Scene class, not to one scene, so it outlasts a test. The guard
  // lets each switching test call this first and work alone or in any order, while the hook is
  // handed over just once.
  if (done) return;
  done = true;
  Scene::RegisterScene("EngineTest.Farm", [](Scene& s) { WithProbe(s, SwitchJournal(), "farm"); });
  Scene::RegisterScene("EngineTest.Shop", [](Scene& s) { WithProbe(s, SwitchJournal(), "shop"); });
  Scene::OnSceneLoading([] { ++ResetCount(); });
}

// Follows one switch through its stages: loaded but held back, then activated, then long enough
// afterwards to see which timers lived on. Object, child, scheduled call and tween are checked
// separately, as each could be lost or kept by mistake on its own.
TEST(SceneSwitch, AsyncLoadWaitsForActivationAndKeepsOnlyPersistentObjects) {
  RegisterTestScenes();
  Scene scene;
  SwitchJournal().clear();
  scene.LoadScene("EngineTest.Farm");
  // Read after the farm has loaded, so the difference checked later belongs to the shop alone.
  const int resetsBefore = ResetCount();
  // Outside a frame LoadScene takes effect before it returns, so the farm's object can be found
  // without running a frame.
  WeakRef<GameObject> farm(scene.Find("farm"));
  ASSERT_TRUE(farm);
  GameObject* keeper = WithProbe(scene, SwitchJournal(), "keeper");
  WeakRef<GameObject> keeperChild(scene.CreateObject("keeper-child", &keeper->transform));
  // Only the root is marked; its child must survive with it.
  scene.DontDestroyOnLoad(keeper);
  bool keeperCall = false, keeperTween = false, looseTween = false;
  scene.scheduler.Invoke(keeper->GetComponent<Probe>(), "later", 3.0f, [&] { keeperCall = true; });
  // The target ties this tween to the keeper and carries it over the switch. The one below has no
  // target and is dropped with the old scene.
  scene.tweens.Delay(3.0f).SetTarget(keeper).OnComplete([&] { keeperTween = true; });
  scene.tweens.Delay(3.0f).OnComplete([&] { looseTween = true; });

  auto load = scene.LoadSceneAsync("EngineTest.Shop");
  // Holds the load at 0.9: ten frames go by and the old scene, its objects and the hook count stay
  // as they were.
  load->allowSceneActivation = false;
  scene.Run(1.0f, 0.1f);
  EXPECT_EQ(scene.activeSceneName(), "EngineTest.Farm");
  EXPECT_TRUE(farm);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(ResetCount(), resetsBefore);

  load->allowSceneActivation = true;
  scene.Frame(0.1f);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(scene.activeSceneName(), "EngineTest.Shop");
  EXPECT_EQ(ResetCount(), resetsBefore + 1);
  EXPECT_FALSE(farm);
  EXPECT_NE(scene.Find("shop"), nullptr);
  // Compares pointers, so the keeper must be the very same object and not a rebuilt one of that
  // name.
  EXPECT_EQ(scene.Find("keeper"), keeper);
  EXPECT_TRUE(keeperChild);
  EXPECT_EQ(std::count(SwitchJournal().begin(), SwitchJournal().end(), "farm:OnDestroy"), 1);

  // With the 1.1 that ran before, 4.1 has passed, well beyond the 3.0 delays. A loose tween that
  // had survived would have fired by now.
  scene.Run(3.0f, 0.1f);
  EXPECT_TRUE(keeperCall);
  EXPECT_TRUE(keeperTween);
  EXPECT_FALSE(looseTween);
}

TEST(SceneSwitch, LoadSceneInsideAFrameSwitchesAtItsEnd) {
  RegisterTestScenes();
  Journal j;
  Scene scene;
  // Created first, so the trigger asks for the switch before the bystander's Update. Whatever the
  // bystander gets from Update onward therefore shows what still runs after the request.
  GameObject* trigger = WithProbe(scene, j, "trigger");
  WithProbe(scene, j, "bystander");
  trigger->GetComponent<Probe>()->onUpdate = [&] { scene.LoadScene("EngineTest.Shop"); };
  scene.Frame(0.02f);

  EXPECT_EQ(scene.activeSceneName(), "EngineTest.Shop");
  // The bystander finished the frame before the old content went away.
  const Journal expected{"bystander:Update", "bystander:FixedUpdate", "bystander:LateUpdate", "bystander:OnDisable",
                         "bystander:OnDestroy"};
  EXPECT_EQ(enginetest::Only(j, "bystander:").size(), 8u);  // Awake, OnEnable, Start and the five above
  Journal bystander = enginetest::Only(j, "bystander:");
  EXPECT_EQ(Journal(bystander.begin() + 3, bystander.end()), expected);
  EXPECT_NE(scene.Find("shop"), nullptr);
  EXPECT_EQ(scene.Find("trigger"), nullptr);
}

// Activity in the hierarchy is kept per object: it must follow a change of any
// ancestor's own flag and every re-parenting at once, however deep.
TEST(SceneActivity, ActiveInHierarchyFollowsAncestorsAndReparenting) {
  Scene scene;
  GameObject* root = scene.CreateObject("root");
  GameObject* mid = scene.CreateObject("mid", &root->transform);
  GameObject* leaf = scene.CreateObject("leaf", &mid->transform);
  GameObject* off = scene.CreateObject("off");
  off->SetActive(false);
  EXPECT_TRUE(leaf->activeInHierarchy());

  root->SetActive(false);
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  // Switches the leaf off while an ancestor already holds it off. Nothing changes to the eye now,
  // but the flag must be remembered when the root comes back on.
  leaf->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy()) << "its own flag still holds it off";
  leaf->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());

  // The moved object takes on the state of its new parent, and its descendants must follow, though
  // neither's own flag was touched.
  mid->transform.SetParent(&off->transform);
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  off->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  off->SetActive(false);
  // Out from under the inactive parent, the branch is active again by its own flags.
  mid->transform.SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());

  // No frame runs between this and the check: being marked for destruction is enough to count as
  // inactive, for the children too.
  scene.Destroy(mid);
  EXPECT_FALSE(leaf->activeInHierarchy());
}

// Look-ups by type read lists kept as components come and go; they must give what a
// walk over every object would: creation order, inactive ones on request, no
// destroyed ones, and components added later to an older object in its place.
TEST(SceneLookUp, FindObjectsOfTypeKeepsCreationOrderThroughChanges) {
  Journal j;
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  GameObject* c = scene.CreateObject("c");
  Probe* pb = b->AddComponent<Probe>(&j, "b");
  // Gives the names of the objects, not the probes' labels, so the two probes on "b" both read
  // "b".
  auto names = [&scene](bool includeInactive) {
    std::vector<std::string> out;
    for (Probe* p : scene.FindObjectsOfType<Probe>(includeInactive)) out.push_back(p->gameObject()->name);
    return out;
  };
  EXPECT_EQ(names(false), (std::vector<std::string>{"b"}));  // the list is made here
  c->AddComponent<Probe>(&j, "c");
  a->AddComponent<Probe>(&j, "a");  // older object: goes first
  b->AddComponent<Probe>(&j, "b2");
  EXPECT_EQ(names(false), (std::vector<std::string>{"a", "b", "b", "c"}));
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), a->GetComponent<Probe>());

  a->SetActive(false);
  EXPECT_EQ(names(false), (std::vector<std::string>{"b", "b", "c"}));
  EXPECT_EQ(names(true), (std::vector<std::string>{"a", "b", "b", "c"}));
  scene.DestroyComponent(pb);
  // No frame has run since the component was destroyed, so it must leave the list when marked, not
  // when freed. The "b" that remains is the probe labelled "b2".
  EXPECT_EQ(names(true), (std::vector<std::string>{"a", "b", "c"})) << "gone as soon as destroyed";
  scene.Destroy(c);
  scene.Frame(0.02f);
  EXPECT_EQ(names(true), (std::vector<std::string>{"a", "b"}));
  // A base type has its own list, holding every derived component.
  EXPECT_EQ(scene.FindObjectsOfType<engine::Component>(true).size(), 2u);
}

// Several lists by type kept at once: a component added or freed later must reach
// every list whose type it is, and no other, whichever list is visited first.
class Sprout : public engine::Component {};
class Weed : public engine::Component {};
// Belongs in three of the lists below: its own, that of Sprout and that of Component. Weed shares
// only the last with it.
class TallSprout : public Sprout {};

TEST(SceneLookUp, EveryKeptListOfAMatchingTypeSeesAComponentComeAndGo) {
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  // Make four lists before anything of their types exists.
  EXPECT_TRUE(scene.FindObjectsOfType<Sprout>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<Weed>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<TallSprout>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<engine::Component>(true).empty());

  // Added first but to the younger object. The lists go by object age and then by the order of
  // adding on one object, so the full list reads weed, sprout, tall.
  auto* tall = b->AddComponent<TallSprout>();
  auto* weed = a->AddComponent<Weed>();
  auto* sprout = a->AddComponent<Sprout>();
  EXPECT_EQ(scene.FindObjectsOfType<Sprout>(true), (std::vector<Sprout*>{sprout, tall}));
  EXPECT_EQ(scene.FindObjectsOfType<TallSprout>(true), (std::vector<TallSprout*>{tall}));
  EXPECT_EQ(scene.FindObjectsOfType<Weed>(true), (std::vector<Weed*>{weed}));
  EXPECT_EQ(scene.FindObjectsOfType<engine::Component>(true), (std::vector<engine::Component*>{weed, sprout, tall}));

  scene.DestroyComponent(tall);
  scene.Frame(0.02f);
  EXPECT_EQ(scene.FindObjectsOfType<Sprout>(true), (std::vector<Sprout*>{sprout}));
  EXPECT_TRUE(scene.FindObjectsOfType<TallSprout>(true).empty());
  EXPECT_EQ(scene.FindObjectsOfType<engine::Component>(true), (std::vector<engine::Component*>{weed, sprout}));
  // Frees two components of different types at once, which must empty three lists.
  scene.Destroy(a);
  scene.Frame(0.02f);
  EXPECT_TRUE(scene.FindObjectsOfType<Sprout>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<Weed>(true).empty());
  EXPECT_TRUE(scene.FindObjectsOfType<engine::Component>(true).empty());
}

// A type first looked up while one of its components is being freed: the fresh list
// must not keep the freed one (run under the address sanitizer this reads freed memory).
class LooksUpItsOwnType : public engine::Component {
 public:
  std::size_t* report = nullptr;
  // The look-up runs while this very component is being freed. Report is written without a check,
  // so it has to be set before that.
  void OnDestroy() override { *report = scene()->FindObjectsOfType<LooksUpItsOwnType>(true).size(); }
};

TEST(SceneLookUp, AListMadeDuringAFreeLeavesTheFreedComponentOut) {
  Scene scene;
  GameObject* g = scene.CreateObject("g");
  std::size_t seenAtDestroy = 99;
  auto* first = g->AddComponent<LooksUpItsOwnType>();
  first->report = &seenAtDestroy;
  g->AddComponent<LooksUpItsOwnType>()->report = &seenAtDestroy;
  // Nothing has asked for this type yet, so its list is first made inside OnDestroy. The expected
  // size of 1 is the second component alone.
  scene.DestroyComponent(first);
  scene.Frame(0.02f);
  EXPECT_EQ(seenAtDestroy, 1u);
  EXPECT_EQ(scene.FindObjectsOfType<LooksUpItsOwnType>(true).size(), 1u);
}

// The wake and start passes skip their waiting lists while nothing changed; whatever
// waits must still wake and start on the frame after the change, however long it waited.
TEST(SceneLifecycle, WaitingComponentsWakeAndStartAfterIdleFrames) {
  Journal j;
  Scene scene;
  GameObject* sleeper = scene.CreateObject("sleeper");
  sleeper->SetActive(false);
  // The two probes wait for different things: this one has not woken because its object is
  // inactive, the other is awake but disabled and so lacks only its Start.
  sleeper->AddComponent<Probe>(&j, "sleeper");
  GameObject* idle = scene.CreateObject("idle");
  auto* off = idle->AddComponent<Probe>(&j, "off");
  off->SetEnabled(false);
  for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "sleeper:Awake"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "off:Start"), 0);

  off->SetEnabled(true);
  scene.Frame(0.02f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "off:Start"), 1);
  for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
  sleeper->SetActive(true);
  // The wake happens inside SetActive; Start follows in the next frame.
  EXPECT_EQ(std::count(j.begin(), j.end(), "sleeper:Awake"), 1);
  scene.Frame(0.02f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "sleeper:Start"), 1);
}

TEST(SceneLifecycle, AComponentEnabledByAStartBesideItStartsTheNextFrame) {
  Journal j;
  Scene scene;
  GameObject* g = scene.CreateObject("g");
  // Added before "first", so the start pass has already gone by it when it is enabled. It must not
  // be picked up again in the same frame, and the count of 1 after two more frames shows that it
  // starts, and just once.
  auto* late = g->AddComponent<Probe>(&j, "late");
  late->SetEnabled(false);
  auto* first = g->AddComponent<Probe>(&j, "first");
  first->onStart = [late] { late->SetEnabled(true); };
  scene.Frame(0.02f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "first:Start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "late:Start"), 0);
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "late:Start"), 1);
}

TEST(SceneLifecycle, ObjectsLeftWaitingToStartStartInCreationOrderWhenFreed) {
  Journal j;
  Scene scene;
  auto* off = scene.CreateObject("disabled")->AddComponent<Probe>(&j, "off");
  off->SetEnabled(false);
  GameObject* gone = scene.CreateObject("gone");
  // Destroyed below while still waiting; it must drop out of the waiting components without a
  // Start.
  gone->AddComponent<Probe>(&j, "gone")->SetEnabled(false);
  // The first component's Start switches its object off: the second waits for it.
  GameObject* sleeper = scene.CreateObject("sleeper");
  sleeper->AddComponent<Probe>(&j, "s1")->onStart = [sleeper] { sleeper->SetActive(false); };
  sleeper->AddComponent<Probe>(&j, "s2");
  for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
  scene.Destroy(gone);
  scene.Frame(0.02f);
  EXPECT_EQ(Ending(j, ":Start"), (Journal{"s1:Start"}));
  EXPECT_EQ(scene.objects().size(), 2u);
  // Let go in the reverse of their creation, they still start in it.
  sleeper->SetActive(true);
  off->SetEnabled(true);
  j.clear();
  scene.Frame(0.02f);
  // Creation order decides, not the order of release. "s1" is missing because it started before
  // and being switched on again does not repeat Start.
  EXPECT_EQ(Ending(j, ":Start"), (Journal{"off:Start", "s2:Start"}));
}

TEST(SceneDestroy, ObjectsDestroyedOutOfCreationOrderAreFreedInIt) {
  Journal j;
  Scene scene;
  GameObject* a = WithProbe(scene, j, "a");
  GameObject* b = WithProbe(scene, j, "b");
  GameObject* c = WithProbe(scene, j, "c");
  GameObject* d = WithProbe(scene, j, "d");
  scene.Frame(0.02f);
  j.clear();
  // Destroyed as d, a, c but freed as a, c, d. The survivor sits between them, so closing the gaps
  // must keep it in place.
  scene.Destroy(d);
  scene.Destroy(a);
  scene.Destroy(c);
  scene.Frame(0.02f);
  EXPECT_EQ(Ending(j, ":OnDestroy"), (Journal{"a:OnDestroy", "c:OnDestroy", "d:OnDestroy"}));
  ASSERT_EQ(scene.objects().size(), 1u);
  EXPECT_EQ(scene.objects()[0].get(), b);
  // Objects made since keep their place after the survivor.
  GameObject* e = WithProbe(scene, j, "e");
  scene.Destroy(b);
  scene.Frame(0.02f);
  ASSERT_EQ(scene.objects().size(), 1u);
  EXPECT_EQ(scene.objects()[0].get(), e);
}

TEST(SceneFrame, AComponentDestroyedOnItsOwnLeavesEveryPassWhileTheOthersKeepTheirOrder) {
  Journal j;
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  auto* first = a->AddComponent<Probe>(&j, "a1");
  auto* second = a->AddComponent<Probe>(&j, "a2");
  a->AddComponent<Probe>(&j, "a3");
  WithProbe(scene, j, "b");
  // Gets the Start calls out of the way, so the frames below hold only the repeating ones.
  scene.Frame(0.02f);
  // Removes a component from the pass that is running, just before its turn. The hook acts in one
  // frame only, because "second" is gone by the next.
  first->onUpdate = [&] {
    scene.DestroyComponent(second);
    first->onUpdate = nullptr;
  };
  j.clear();
  scene.Frame(0.02f);
  // Destroyed in a1's update: a2 gets no call from then on, in this frame or later.
  EXPECT_EQ(Ending(j, ":Update"), (Journal{"a1:Update", "a3:Update", "b:Update"}));
  EXPECT_EQ(Ending(j, ":LateUpdate"), (Journal{"a1:LateUpdate", "a3:LateUpdate", "b:LateUpdate"}));
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(Ending(j, ":Update"), (Journal{"a1:Update", "a3:Update", "b:Update"}));
  EXPECT_EQ(Ending(j, ":FixedUpdate"), (Journal{"a1:FixedUpdate", "a3:FixedUpdate", "b:FixedUpdate"}));
}

// PointerHandler is not the first base of Tapper, so a look-up must return the address of that
// part inside the right object, not the component's own address. The comparison with static_cast
// checks this, and several objects of the same classes show that no result is taken from a
// neighbour.
TEST(SceneLookUp, ASecondBaseIsFoundOnEveryObjectAndAMissIsNull) {
  Journal j;
  Scene scene;
  // The same classes on several objects: each look-up gives that object's own part.
  for (int i = 0; i < 3; ++i) {
    GameObject* g = WithProbe(scene, j, "plain" + std::to_string(i));
    EXPECT_EQ(g->GetComponent<engine::PointerHandler>(), nullptr);
    GameObject* t = scene.CreateObject("tapper" + std::to_string(i));
    t->AddComponent<engine::UIRect>();
    auto* tapper = t->AddComponent<Tapper>(&j);
    // Asks twice, so a repeated look-up, a miss included, must give the same answer as the first.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(t->GetComponent<engine::PointerHandler>(), static_cast<engine::PointerHandler*>(tapper));
      EXPECT_EQ(t->GetComponent<Tapper>(), tapper);
      EXPECT_EQ(t->GetComponent<Probe>(), nullptr);
    }
  }
  // Looks up by a type that is not itself a component: the three tappers come back in creation
  // order, and the plain objects between them are left out.
  const auto handlers = scene.FindObjectsOfType<engine::PointerHandler>();
  ASSERT_EQ(handlers.size(), 3u);
  for (std::size_t i = 0; i < handlers.size(); ++i)
    EXPECT_EQ(dynamic_cast<Tapper*>(handlers[i])->gameObject()->name, "tapper" + std::to_string(i));
}

}  // namespace
