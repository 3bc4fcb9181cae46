// The camera director: the live virtual camera is the highest-priority active one;
// switches blend over the blend time (holding while paused unless told otherwise);
// blend settings pick the most specific entry.
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "engine/scene.h"

using engine::CameraDirector;
using engine::GameObject;
using engine::Quat;
using engine::Scene;
using engine::Vec3;
using engine::VirtualCamera;

namespace {

// Each test gets a fresh scene with one main camera and its director. The default blend is linear
// over 1 second, so a blended position is simply distance times elapsed time. The scene is
// declared first because the initializer of main uses it.
struct CameraFixture : testing::Test {
  Scene scene;
  GameObject* main = scene.CreateObject("Main Camera");
  CameraDirector* director = nullptr;

  CameraFixture() {
    main->AddComponent<engine::Camera>();
    director = main->AddComponent<CameraDirector>();
    director->defaultBlend.time = 1.0f;
    director->defaultBlend.ease = engine::Ease::Linear;
  }
  // Builds a virtual camera on its own object. The object is switched off only after the component
  // and its priority are set, so an inactive shot is complete and a test can start it later with
  // SetActive alone.
  VirtualCamera* Shot(const std::string& name, const Vec3& at, int priority, bool active = true) {
    GameObject* g = scene.CreateObject(name);
    g->transform.SetPosition(at);
    auto* v = g->AddComponent<VirtualCamera>();
    v->priority = priority;
    g->SetActive(active);
    return v;
  }
  float X() const { return main->transform.Position().x; }
};

TEST_F(CameraFixture, TheHighestPriorityActiveCameraIsLive) {
  Shot("low", {1, 0, 0}, 5);
  VirtualCamera* high = Shot("high", {2, 0, 0}, 30);
  Shot("middle", {3, 0, 0}, 20);
  // Has the highest priority of all but is inactive, so choosing by priority alone would fail
  // here.
  Shot("off", {4, 0, 0}, 50, false);
  scene.Frame(0.02f);
  EXPECT_EQ(director->liveCamera(), high);
  EXPECT_FLOAT_EQ(X(), 2.0f);  // the first camera is taken at once

  high->gameObject()->SetActive(false);
  scene.Frame(0.02f);
  // Only the live camera is checked, since the 1 second blend towards it has barely begun and the
  // position is still on its way.
  EXPECT_EQ(director->liveCamera()->gameObject()->name, "middle");
  // Among equal priorities the camera switched on last wins.
  VirtualCamera* again = Shot("again", {5, 0, 0}, 20);
  scene.Frame(0.02f);
  EXPECT_EQ(director->liveCamera(), again);
}

TEST_F(CameraFixture, ASwitchBlendsOverTheBlendTimeAndEndsOnTheTarget) {
  Shot("follow", {0, 0, 0}, 10);
  VirtualCamera* shot = Shot("shot", {10, 0, 0}, 20, false);
  shot->transform()->SetEulerAngles({0, 90, 0});
  // Makes the follow shot live first. Without this frame the next shot would be the first camera
  // and be taken at once, with no blend.
  scene.Frame(0.25f);
  ASSERT_FLOAT_EQ(X(), 0.0f);

  shot->gameObject()->SetActive(true);
  scene.Frame(0.25f);
  // The frame that notices the switch already counts towards the blend: 0.25 s of 1 s over 10
  // units gives 2.5.
  EXPECT_NEAR(X(), 2.5f, 1e-4f);
  EXPECT_TRUE(director->isBlending());
  scene.Frame(0.25f);
  EXPECT_NEAR(X(), 5.0f, 1e-4f);
  // Rotation blends along with position: half of the 90 degree turn.
  EXPECT_NEAR(Quat::Angle(main->transform.Rotation(), Quat::Identity()), 45.0f, 0.01f);
  scene.Run(0.5f, 0.25f);
  EXPECT_FLOAT_EQ(X(), 10.0f);
  EXPECT_FALSE(director->isBlending());
  EXPECT_LT(Quat::Angle(main->transform.Rotation(), shot->transform()->Rotation()), 0.01f);

  shot->transform()->SetPosition({12, 0, 0});  // after the blend the camera follows its shot
  scene.Frame(0.25f);
  EXPECT_FLOAT_EQ(X(), 12.0f);
}

TEST_F(CameraFixture, ABlendHoldsAtTimeScaleZeroUnlessItIgnoresTimeScale) {
  Shot("follow", {0, 0, 0}, 10);
  VirtualCamera* shot = Shot("shot", {10, 0, 0}, 20, false);
  scene.Frame(0.25f);
  shot->gameObject()->SetActive(true);
  scene.Frame(0.25f);
  ASSERT_NEAR(X(), 2.5f, 1e-4f);

  scene.time.timeScale = 0;
  // Four frames of 0.25 s would be enough to finish the blend if paused time counted.
  scene.Run(1.0f, 0.25f);
  EXPECT_NEAR(X(), 2.5f, 1e-4f);
  director->ignoreTimeScale = true;
  // The blend resumes from where it was held: one unscaled 0.25 s step takes it from 2.5 to 5.
  scene.Frame(0.25f);
  EXPECT_NEAR(X(), 5.0f, 1e-4f);
}

TEST_F(CameraFixture, BlendSettingsPickTheMostSpecificEntry) {
  // The wildcard entry stands before the exact one, so taking the first match would give the 2
  // second blend.
  ASSERT_TRUE(director->LoadBlends(R"({
    "default": {"time": 1, "style": "Linear"},
    "blends": [
      {"from": "*", "to": "shot", "time": 2, "style": "Linear"},
      {"from": "follow", "to": "shot", "time": 0.5, "style": "Linear"},
      {"from": "**ANY CAMERA**", "to": "cut", "time": 3, "style": "Cut"}
    ]})"));
  Shot("follow", {0, 0, 0}, 10);
  VirtualCamera* shot = Shot("shot", {10, 0, 0}, 20, false);
  VirtualCamera* cut = Shot("cut", {-10, 0, 0}, 30, false);
  scene.Frame(0.25f);
  shot->gameObject()->SetActive(true);
  scene.Frame(0.25f);
  EXPECT_NEAR(X(), 5.0f, 1e-4f);  // half of 0.5 s, not an eighth of 2 s
  scene.Frame(0.25f);
  EXPECT_FLOAT_EQ(X(), 10.0f);

  cut->gameObject()->SetActive(true);
  scene.Frame(0.25f);
  // The Cut style overrides its time of 3: the camera jumps the whole 20 units in a single frame.
  EXPECT_FLOAT_EQ(X(), -10.0f);
}

TEST_F(CameraFixture, BadBlendSettingsAreRefusedOrDefaulted) {
  EXPECT_FALSE(director->LoadBlends("not json"));
  EXPECT_FALSE(director->LoadBlends("[1, 2]"));
  EXPECT_FLOAT_EQ(director->defaultBlend.time, 1.0f);
  // Valid JSON with an object at its root is accepted even when its values have wrong types: the
  // bad time leaves the default at 1, the numeric "from" becomes the wildcard, and the entry 7 is
  // dropped.
  ASSERT_TRUE(director->LoadBlends(R"({"default": {"time": "slow"}, "blends": [{"from": 3, "to": "x"}, 7]})"));
  EXPECT_FLOAT_EQ(director->defaultBlend.time, 1.0f);
  ASSERT_EQ(director->customBlends.size(), 1u);
  EXPECT_EQ(director->customBlends[0].from, "*");
  EXPECT_EQ(director->customBlends[0].to, "x");
}

}  // namespace
