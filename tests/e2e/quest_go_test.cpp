// A quest's "Go" brings its target on screen: in the real Scene1, with the goals before
// it claimed and its target on offer, the player opens the quest panel, taps the first
// row's Go, and the object the goal asks for, off screen before, is held in the view
// with its surroundings: from no nearer than the game camera stands to the player, with
// the ground a few steps round it in the picture too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/scene_data.h"
#include "e2e/scene1_game.h"
#include "engine/camera.h"
#include "progression/main_quest_gird.h"
#include "progression/main_quests.h"

namespace {

// Where a world point lands in the main camera's picture: (0, 0) top left to (1, 1)
// bottom right; `ahead` false when the point is behind the camera.
struct ViewPoint {
  float x = -1, y = -1;
  bool ahead = false;
  // Inside the picture with a margin (a fraction of its size) all round.
  bool Inside(float margin) const { return ahead && x >= margin && x <= 1 - margin && y >= margin && y <= 1 - margin; }
};

ViewPoint InMainCamera(engine::Scene& scene, engine::Vec3 point) {
  ViewPoint v;
  const engine::Camera* cam = scene.FindObjectOfType<engine::Camera>();
  if (!cam) return v;
  const engine::Transform& t = cam->gameObject()->transform;
  const engine::Vec3 local = t.Rotation().Inverse() * (point - t.Position());
  v.ahead = local.z > 0.1f;
  if (!v.ahead) return v;
  // The picture is 9:16 and the field of view is vertical.
  const float halfHeight = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float halfWidth = halfHeight * engine::kReferenceWidth / engine::kReferenceHeight;
  v.x = 0.5f + 0.5f * local.x / (local.z * halfWidth);
  v.y = 0.5f - 0.5f * local.y / (local.z * halfHeight);
  return v;
}

struct QuestCase {
  int quest;           // the first unclaimed goal
  const char* target;  // the object it asks for next
  const char* built;   // an area saved as built first, or null
};

class QuestGo : public ::testing::TestWithParam<QuestCase> {};

TEST_P(QuestGo, TheFirstRowsGoShowsTheTargetThatWasOffScreen) {
  const QuestCase c = GetParam();
  e2e::Scene1Game game;
  // Every goal before this one claimed.
  std::string claimed = "[";
  for (int i = 0; i < 23; ++i) claimed += std::string(i ? "," : "") + (i < c.quest ? "true" : "false");
  claimed += "]";
  engine::Prefs::Global().SetString("Scene1/" + MainQuests::SaveKey(), claimed);
  const auto save = [](const std::string& key, AreaState state) {
    AreaData data;
    data.areaState = state;
    data.needMoney = state == AreaState::Build ? 0 : 100;
    engine::Prefs::Global().SetString("Scene1/" + key, data.ToJson());
  };
  // The shop's first spots, which the goals before it had the player build.
  for (const SceneCall& call : e2e::Scene1Game::Description().startup) save(call.target, AreaState::Build);
  if (c.built) save(c.built, AreaState::Build);
  // Offered, as the spot built before it would have left it.
  save(c.target, AreaState::Wait);
  game.Load();
  game.CloseSelfOpeningPanels();
  game.Step(1.0f);
  engine::GameObject* target = game.FindAny(c.target);
  ASSERT_NE(target, nullptr);
  const engine::Vec3 where = target->transform.Position();
  ASSERT_FALSE(InMainCamera(game.scene(), where).Inside(0)) << c.target << " is on screen already";
  const engine::Transform& eye = game.scene().FindObjectOfType<engine::Camera>()->gameObject()->transform;
  const float playDistance = (eye.Position() - game.playerPos()).Length();

  MainQuests* quests = MainQuests::InstanceIfExists();
  ASSERT_NE(quests, nullptr);
  game.Tap(quests->questsBtn);
  game.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::MainQuests);
  MainQuestGird* row = quests->mainQuestGirdList.at(0);
  ASSERT_EQ(row->questsNum, c.quest);
  game.Tap(row->goBtn);
  // The shot: the camera flies to the target and holds it, then returns to the player.
  float heldFor = 0, nearest = 1e9f;
  bool surroundingsShown = true;
  for (int frame = 0; frame < 180; ++frame) {
    game.Frame();
    const engine::CameraDirector* director = game.scene().FindObjectOfType<engine::CameraDirector>();
    if (!InMainCamera(game.scene(), where).Inside(0.1f) || !director || director->isBlending()) continue;
    heldFor += game.frameLength;
    nearest = std::min(nearest, (eye.Position() - where).Length());
    // Three steps round the target on the ground, every way.
    for (const engine::Vec3 d :
         {engine::Vec3{3, 0, 0}, engine::Vec3{-3, 0, 0}, engine::Vec3{0, 0, 3}, engine::Vec3{0, 0, -3}})
      surroundingsShown = surroundingsShown && InMainCamera(game.scene(), where + d).Inside(0);
  }
  EXPECT_GE(heldFor, 0.5f) << c.target << " was held in view for " << heldFor << " s";
  EXPECT_GE(nearest, playDistance * 0.999f)
      << "a close-up: " << nearest << " from " << c.target << ", while play is seen from " << playDistance;
  EXPECT_TRUE(surroundingsShown) << "the ground round " << c.target << " was out of the picture";
  // Afterwards the player plays on.
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

INSTANTIATE_TEST_SUITE_P(FarTargets, QuestGo,
                         ::testing::Values(QuestCase{4, "BeeField0", nullptr}, QuestCase{17, "SheepField0", nullptr},
                                           QuestCase{18, "CheckoutCounter1", "CheckoutCounter0"},
                                           QuestCase{22, "BreadMachine0", nullptr}));

}  // namespace
