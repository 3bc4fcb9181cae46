// The random events' pop-up buttons on the real Scene1: none before the shop's first
// sale, none for a boost that cannot help (staff carrying more with nobody hired), and
// wherever the player stands (at the start, on the counter's pads, beside the blind
// box, during a theft) no button covers a pad the player needs, its price, or a thief,
// at the smallest and the largest window.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/autoplay/follower.h"
#include "e2e/scene1_game.h"
#include "engine/device.h"
#include "engine/physics.h"
#include "progression/random_event.h"
#include "progression/random_event_btn.h"
#include "staff/thief.h"
#include "store/character_manager.h"
#include "ui/screen_point.h"

namespace {

using e2e::Scene1Game;

std::vector<RandomEventBtn*> ShownButtons(Scene1Game& g) {
  std::vector<RandomEventBtn*> out;
  for (RandomEventBtn* b : g.scene().FindObjectsOfType<RandomEventBtn>())
    if (b->gameObject()->activeInHierarchy() && !b->gameObject()->isDestroyed()) out.push_back(b);
  return out;
}

std::set<RandomEventType> Offered(Scene1Game& g) {
  std::set<RandomEventType> kinds;
  for (RandomEventBtn* b : ShownButtons(g)) kinds.insert(b->randomEventType);
  return kinds;
}

TEST(EventButtons, NoneComesBeforeTheFirstSaleAndNoStaffBoostWithoutStaff) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();
  // A newcomer who stands and looks for a good while: nothing is offered yet.
  g.Step(90);
  EXPECT_TRUE(ShownButtons(g).empty()) << "an event was offered before the first sale";
  // Then plays the first sale by following the guide and takes its money.
  autoplay::Follower follower(g.scene());
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  const int before = counter->collections;
  bool collected = false;
  for (int i = 0; i < 60 * 120 && !collected; ++i) {
    follower.BeforeFrame();
    g.Frame();
    collected = counter->collections > before;
  }
  ASSERT_TRUE(collected) << "the follower " << follower.doing();
  // Now the boosts come, one after another, but never one for the staff nobody hired.
  g.Release();
  g.Step(75);
  const std::set<RandomEventType> kinds = Offered(g);
  EXPECT_GE(kinds.size(), 4u);
  EXPECT_FALSE(kinds.count(RandomEventType::Fitness)) << "employees carry more, with no employee hired";
  EXPECT_TRUE(kinds.count(RandomEventType::Patrol)) << "the counter is built: a patrol can help";
}

// The places a player needs to see, as screen points: the corners and centre of each
// checkout pad, the blind box's pad and the price over it, each shown purchase pad and
// its price, and every thief from his feet to the mark over his head.
std::vector<std::pair<std::string, engine::Vec2>> NeededPoints(Scene1Game& g) {
  std::vector<std::pair<std::string, engine::Vec3>> world;
  for (const engine::BoxCollider* c : g.scene().FindObjectsOfType<engine::BoxCollider>()) {
    const std::string& tag = c->gameObject()->tag;
    const bool counterPad = tag == "AreaGround" && c->gameObject()->GetComponentInParent<CheckoutCounter>();
    if (!c->isActiveAndEnabled() || !(counterPad || tag == "BlindBox" || tag == "BuildArea")) continue;
    engine::Vec3 mn, mx;
    c->Bounds(mn, mx);
    const engine::Transform* up = c->gameObject()->transform.parent();
    const std::string name = (up ? up->gameObject()->name + "/" : "") + c->gameObject()->name;
    for (float fx : {0.0f, 0.5f, 1.0f})
      for (float fz : {0.0f, 0.5f, 1.0f})
        world.push_back({name, {mn.x + (mx.x - mn.x) * fx, mn.y, mn.z + (mx.z - mn.z) * fz}});
    if (tag != "AreaGround")  // the price (and the gift) over the pad
      world.push_back({name + " label", {(mn.x + mx.x) / 2, mn.y + 1.2f, (mn.z + mx.z) / 2}});
  }
  for (const Thief* t : g.scene().FindObjectsOfType<Thief>())
    for (float y : {0.0f, 1.0f, 2.3f}) world.push_back({"thief", t->transform()->Position() + engine::Vec3{0, y, 0}});
  std::vector<std::pair<std::string, engine::Vec2>> out;
  for (const auto& [name, p] : world) {
    const ScreenPoint s = WorldToScreen(g.scene(), p);
    if (s.Inside(0)) out.push_back({name, s.at});
  }
  return out;
}

// What the buttons cover of it, one line per covered point.
std::string Covered(Scene1Game& g) {
  std::ostringstream out;
  const auto needed = NeededPoints(g);
  for (RandomEventBtn* b : ShownButtons(g)) {
    const auto* rect = b->gameObject()->GetComponent<engine::UIRect>();
    for (const auto& [name, at] : needed)
      if (rect->Contains(at))
        out << "the " << static_cast<int>(b->randomEventType) << " button covers " << name << " at (" << at.x << ", "
            << at.y << ")\n";
  }
  return out.str();
}

struct Screen {
  const char* name;
  int width, height;
};
constexpr Screen kScreens[] = {{"smallest", 180, 320}, {"largest", 9216, 16384}};

class EventButtonPlaces : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { engine::Device::SetScreenSize(1080, 1920); }
};

TEST_P(EventButtonPlaces, NoButtonCoversACounterPadTheBlindBoxOrAThief) {
  const Screen& screen = kScreens[GetParam()];
  engine::Device::SetScreenSize(screen.width, screen.height);
  Scene1Game g;
  Scene1Game::SaveEveryAreaBuilt();
  for (const char* key : {"Employee0", "Employee1"}) Scene1Game::SaveHired(key);
  g.Load();
  g.CloseSelfOpeningPanels();
  // Every kind comes in a built shop with staff.
  ASSERT_TRUE(g.StepUntil([&] { return g.scene().FindObjectsOfType<RandomEventBtn>(true).size() == 6; }, 90));
  g.Step(1);
  EXPECT_EQ(ShownButtons(g).size(), 6u) << "the buttons are out of sight where nothing needs seeing";
  EXPECT_EQ(Covered(g), "") << "at the start";

  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  for (const char* pad : {"Model/AreaGround0", "Model/AreaGround1"}) {
    engine::Transform* at = counter->gameObject()->transform.Find(pad);
    ASSERT_NE(at, nullptr) << pad;
    g.WalkTo(at->Position());
    g.Step(0.5f);
    EXPECT_EQ(Covered(g), "") << "on the counter's " << pad;
  }
  // Beside the blind box (stepping on its pad opens it).
  engine::GameObject* box = g.FindAny("BlindBoxPad");
  ASSERT_NE(box, nullptr);
  g.WalkTo(box->transform.Position() + engine::Vec3{2.5f, 0, -2.5f});
  g.Step(0.5f);
  EXPECT_EQ(Covered(g), "") << "beside the blind box";

  // A theft: the player waits by the counter while a thief comes, robs it and runs.
  g.WalkTo(counter->stealPoint->Position() + engine::Vec3{-2.5f, 0, 1.5f});
  CharacterManager::Instance()->SpawnThief();
  g.Frame();
  engine::WeakRef<Thief> robber(g.scene().FindObjectOfType<Thief>());
  ASSERT_TRUE(robber);
  bool seen = false;
  for (int i = 0; i < 60 * 30 && robber; ++i) {
    g.Frame();
    if (i % 15) continue;
    const std::string covered = Covered(g);
    ASSERT_EQ(covered, "") << "during the theft, after " << i / 60.0f << " s";
    for (const auto& [name, at] : NeededPoints(g)) seen = seen || name == "thief";
  }
  EXPECT_TRUE(seen) << "the thief was never on the screen";
}

// A plain headless run, which nobody watches, leaves the buttons where the events put
// them; the first frame looked at again lays them out clear of what needs seeing.
TEST(EventButtons, AreLaidOutOnTheFirstFrameSeenAfterAnUnwatchedStretch) {
  Scene1Game g;
  Scene1Game::SaveEveryAreaBuilt();
  for (const char* key : {"Employee0", "Employee1"}) Scene1Game::SaveHired(key);
  g.Load();
  g.CloseSelfOpeningPanels();
  g.scene().ui.seen = false;
  ASSERT_TRUE(g.StepUntil([&] { return g.scene().FindObjectsOfType<RandomEventBtn>(true).size() == 6; }, 90));
  const auto spots = [&] {
    std::set<std::pair<float, float>> at;
    for (RandomEventBtn* b : ShownButtons(g))
      at.insert({b->transform()->localPosition().x, b->transform()->localPosition().y});
    return at.size();
  };
  EXPECT_EQ(spots(), 1u) << "the buttons were laid out while nobody watched";
  // Walk onto the counter's pad unwatched, so the right edge is no longer clear.
  auto* counter = g.Find<CheckoutCounter>("CheckoutCounter0");
  ASSERT_NE(counter, nullptr);
  engine::Transform* pad = counter->gameObject()->transform.Find("Model/AreaGround0");
  ASSERT_NE(pad, nullptr);
  g.WalkTo(pad->Position());
  g.scene().ui.seen = true;
  g.Frame();
  EXPECT_EQ(spots(), 6u) << "the buttons were not laid out on the first frame seen";
  EXPECT_EQ(Covered(g), "") << "on the first frame seen";
}

INSTANTIATE_TEST_SUITE_P(Windows, EventButtonPlaces, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(kScreens[info.param].name);
                         });

}  // namespace
