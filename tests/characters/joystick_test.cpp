// The floating joystick: where the base and knob go for presses and drags, and the
// states the player reads.
#include <gtest/gtest.h>

#include "characters/character_scene.h"

namespace {

using test::CharacterScene;

class Joystick : public ::testing::Test {
 protected:
  Joystick() {
    joystick = s.MakeJoystick();
    s.Frame();
    // MakeJoystick never assigns this field. The joystick looks up its own knob, so it is read
    // only after a frame has run.
    knob = joystick->drag;
  }
  CharacterScene s;
  GestureBaseController* joystick = nullptr;
  GestureController* knob = nullptr;
};

TEST_F(Joystick, FindsItsPartsAndMeasuresItsRadius) {
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(joystick->gesture, nullptr);
  EXPECT_FLOAT_EQ(knob->maxRadius, 100.0f);
  EXPECT_EQ(knob->moveBackPos, (engine::Vec2{200, 300}));
  EXPECT_EQ(knob->downType, DownType::Up);
}

TEST_F(Joystick, KnobFollowsTheDragUpToTheRadius) {
  struct Case {
    engine::Vec2 drag, knob;
  };
  // Offsets are in screen units, not scaled to 1. A drag of (-180, 240) is 300 long, so it shrinks
  // to a third, (-60, 80): the direction stays and the length becomes the radius of 100. Shorter
  // drags pass unchanged.
  for (const Case c :
       {Case{{30, 0}, {30, 0}}, Case{{300, 0}, {100, 0}}, Case{{-180, 240}, {-60, 80}}, Case{{0, -100}, {0, -100}}}) {
    s->ui.PointerDown({500, 500});
    s->ui.PointerMove(engine::Vec2{500, 500} + c.drag);
    s.Frame();
    s.Frame();
    EXPECT_EQ(knob->downType, DownType::Move);
    EXPECT_NEAR(knob->Horizontal(), c.knob.x, 1e-3f);
    EXPECT_NEAR(knob->Vertical(), c.knob.y, 1e-3f);
    EXPECT_FLOAT_EQ(joystick->gesture->alpha, 1.0f);
    s->ui.PointerUp(engine::Vec2{500, 500} + c.drag);
    s.Frame();
    s.Frame();
    EXPECT_EQ(knob->downType, DownType::Up);
    EXPECT_FLOAT_EQ(knob->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(joystick->gesture->alpha, 0.0f);
    EXPECT_EQ(joystick->gesture->transform()->Position(), (engine::Vec3{200, 300, 0})) << "base back at rest";
  }
}

TEST_F(Joystick, DragBackOntoTheCentreLeavesTheKnobCentred) {
  s->ui.PointerDown({500, 500});
  s->ui.PointerMove({600, 500});
  // The earlier move passed the drag threshold, so the state stays at Move although the offset is
  // now zero. A zero offset has no direction and must give a centred knob, not a division by zero.
  s->ui.PointerMove({500, 500});
  s.Frame();
  s.Frame();
  EXPECT_EQ(knob->downType, DownType::Move);
  EXPECT_FLOAT_EQ(knob->Horizontal(), 0.0f);
  EXPECT_FLOAT_EQ(knob->Vertical(), 0.0f);
}

TEST_F(Joystick, PressWithoutDragIsDownAndLeavesThePlayerStanding) {
  PlayerController* player = s.MakePlayer();
  s.Frame();
  const engine::Vec3 start = player->transform()->Position();
  s->ui.PointerDown({500, 500});
  s->ui.PointerMove({505, 500});  // inside the drag threshold
  s.Step(1.0f);
  EXPECT_EQ(knob->downType, DownType::Down);
  EXPECT_EQ(joystick->gesture->transform()->Position(), (engine::Vec3{500, 500, 0})) << "base under the finger";
  EXPECT_EQ(player->transform()->Position(), start);
  EXPECT_FALSE(player->animator->GetBool("IsRun"));
}

TEST_F(Joystick, CameraShotStopsItUntilTheShotEnds) {
  s->ui.PointerDown({500, 500});
  s->ui.PointerMove({560, 500});
  s.Frame();
  // The finger is still down at this point. The checks follow without a frame in between, so the
  // shot must reset the knob and hide the joystick within the call itself.
  MainManager::Instance()->StartCVC();
  EXPECT_EQ(knob->downType, DownType::Up);
  EXPECT_FLOAT_EQ(knob->transform()->localPosition().x, 0.0f);
  EXPECT_FALSE(joystick->gameObject()->activeSelf());
  MainManager::Instance()->StopCVC();
  EXPECT_TRUE(joystick->gameObject()->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
}

// The arguments are centre, pointer and radius, and the result is a position, not an offset. From
// (10, 10) to (10, 310) is 300, cut to 100, which gives (10, 110). A pointer on the centre returns
// the centre.
TEST(KnobOffset, IsTheDragClampedToTheRadius) {
  EXPECT_EQ(KnobPosition({0, 0}, {3, 4}, 100), (engine::Vec2{3, 4}));
  EXPECT_EQ(KnobPosition({10, 10}, {10, 310}, 100), (engine::Vec2{10, 110}));
  EXPECT_EQ(KnobPosition({10, 10}, {10, 10}, 100), (engine::Vec2{10, 10}));
}

}  // namespace
