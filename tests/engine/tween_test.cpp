// The tween service: time scale and unscaled tweens, kill and target death, loops,
// eases, delays, paths, and handles that outlive their tween.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene.h"

using engine::Ease;
using engine::LoopType;
using engine::Scene;
using engine::TweenHandle;
using engine::Vec3;

namespace {

// Each test builds its own Scene, starts tweens through scene.tweens, and steps the scene by hand
// with Run(duration, step), so no real time passes. What a tween did is read back through
// variables its setters and callbacks capture by reference, through object transforms, or through
// its handle. Most steps are 0.125 or 0.25, which floats hold exactly, so the sums land on the
// checked times without drift. ExpectNear compares vectors part by part, with a tolerance for
// results that go through more arithmetic.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Tween, AtTimeScaleZeroOnlyUnscaledTweensRun) {
  Scene scene;
  float scaled = 0, unscaled = 0;
  bool scaledDone = false, unscaledDone = false;
  scene.tweens.Float(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear).OnComplete([&] {
    scaledDone = true;
  });
  scene.tweens.Float(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] {
    unscaledDone = true;
  });
  // Run still steps by 0.125 at scale zero. Four steps bring the unscaled tween to 0.5, while the
  // scaled one counts nothing.
  scene.time.timeScale = 0;
  scene.Run(0.5f, 0.125f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  scene.Run(0.5f, 0.125f);
  EXPECT_TRUE(unscaledDone);
  EXPECT_FALSE(scaledDone);

  // The scaled tween has lost no time and gained none, so it needs its whole second from here: 0.5
  // after the first half, done after the second.
  scene.time.timeScale = 1;
  scene.Run(0.5f, 0.125f);
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  scene.Run(0.5f, 0.125f);
  EXPECT_TRUE(scaledDone);
}

TEST(Tween, AKilledTweenNeverCallsBack) {
  Scene scene;
  int calls = 0;
  TweenHandle plain = scene.tweens.Delay(0.5f).OnComplete([&] { ++calls; });
  plain.Kill();
  // Killed by another tween's callback in the frame where both end.
  TweenHandle second;
  // The handle is declared before this lambda and filled in on the next statement; the callback
  // reads it only when it runs. This tween is made first, so its callback comes before the end of
  // the other one in their shared frame.
  scene.tweens.Delay(0.5f).OnComplete([&] { second.Kill(); });
  second = scene.tweens.Delay(0.5f).OnComplete([&] { ++calls; });
  // Killed by its own setter on its last step.
  TweenHandle self;
  self = scene.tweens
             .Float(0, 1, 0.5f,
                    [&](float v) {
                      // Only the last step delivers a value of 1, so the kill falls between the
                      // final set and the completion call, which must then be dropped.
                      if (v >= 1) self.Kill();
                    })
             .OnComplete([&] { ++calls; });
  scene.Run(1.0f, 0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(plain.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_FALSE(self.IsActive());
  // The count also covers the tween that did the killing, which has no handle and must have ended
  // by itself.
  EXPECT_EQ(scene.tweens.ActiveCount(), 0u);
}

TEST(Tween, ATweenBoundToADestroyedObjectDiesSilently) {
  Scene scene;
  engine::GameObject* freed = scene.CreateObject("freed");
  engine::GameObject* marked = scene.CreateObject("marked");
  int calls = 0;
  // Move is given no SetTarget, so the tie to the object has to come from the transform it
  // animates. A Delay animates no object and needs SetTarget for the same tie.
  TweenHandle a = scene.tweens.Move(&freed->transform, {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  // Two frames of 0.05 count 0.1, short of 0.14, and the third would reach 0.15. The object is
  // marked just before that third frame.
  TweenHandle b = scene.tweens.Delay(0.14f).SetTarget(marked).OnComplete([&] { ++calls; });
  scene.Frame(0.05f);
  scene.Destroy(freed);
  scene.Frame(0.05f);  // freed at the end of this frame
  // Marked just before the frame in which its tween would end: the tween stops at
  // once, though the object is still in memory until the end of that frame.
  scene.Destroy(marked);
  scene.Run(1.0f, 0.05f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
}

// One row of the loop table: at is the time run before the check, value what the setter must have
// delivered last, and completed whether the tween has ended by then. A loops value of -1 repeats
// without end.
struct LoopCase {
  int loops;
  LoopType type;
  float at;
  float value;
  bool completed;
};

class TweenLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoops, RepeatTheValueAsTheLoopTypeSays) {
  const LoopCase& c = GetParam();
  Scene scene;
  // Starting at -1, outside the range 0 to 1, makes a setter that never ran fail the check.
  float value = -1;
  int completions = 0;
  TweenHandle h = scene.tweens.Float(0, 1, 1.0f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
  scene.Run(c.at, 0.125f);
  EXPECT_NEAR(value, c.value, 1e-5f);
  EXPECT_EQ(completions, c.completed ? 1 : 0);
  EXPECT_EQ(h.IsActive(), !c.completed);
  // Another second must not complete a finished tween again. The bound is "at most one" because a
  // two-loop case checked at 1.25 ends during this run, while the endless cases stay at zero.
  scene.Run(1.0f, 0.125f);
  EXPECT_LE(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenLoops,
                         testing::Values(LoopCase{1, LoopType::Restart, 1.0f, 1.0f, true},
                                         LoopCase{2, LoopType::Restart, 1.25f, 0.25f, false},
                                         LoopCase{2, LoopType::Restart, 2.0f, 1.0f, true},
                                         LoopCase{2, LoopType::Yoyo, 1.25f, 0.75f, false},
                                         LoopCase{2, LoopType::Yoyo, 2.0f, 0.0f, true},
                                         LoopCase{-1, LoopType::Restart, 10.25f, 0.25f, false},
                                         LoopCase{-1, LoopType::Yoyo, 11.25f, 0.75f, false}));

struct EaseCase {
  Ease ease;
  float t;
  float value;
};

class TweenEases : public testing::TestWithParam<EaseCase> {};

// Both ends are checked for each curve, since a tween must start and land exactly on its values
// even when the curve overshoots between them.
TEST_P(TweenEases, ShapeTheProgress) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.value, 1e-5f);
  EXPECT_NEAR(engine::Evaluate(c.ease, 0), 0.0f, 1e-5f);
  EXPECT_NEAR(engine::Evaluate(c.ease, 1), 1.0f, 1e-5f);
}

// InQuad is t * t, so 0.5 gives 0.25, and OutQuad is its mirror, 1 - 0.25. InOutQuad joins two
// halves: 2 * 0.25 * 0.25 = 0.125, and 1 - 0.125 on the other side. OutBack passes the target, so
// its value at half time is above 1.
INSTANTIATE_TEST_SUITE_P(Cases, TweenEases,
                         testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                                         EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                                         EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                                         EaseCase{Ease::OutBack, 0.5f, 1.0876975f}));

TEST(Tween, TheEaseAppliesToTheAnimatedValue) {
  Scene scene;
  engine::GameObject* g = scene.CreateObject("g");
  scene.tweens.Scale(&g->transform, 3.0f, 1.0f).SetEase(Ease::OutQuad);  // the default ease, set anyway
  scene.Run(0.5f, 0.125f);
  ExpectNear(g->transform.localScale(), Vec3::One() * 2.5f);  // 1 + 2 * 0.75
}

TEST(Tween, DelaysHoldTheStartAndADelayTweenAnimatesNothing) {
  Scene scene;
  engine::GameObject* g = scene.CreateObject("g");
  g->transform.SetLocalPosition({1, 0, 0});
  scene.tweens.LocalMoveX(&g->transform, 3.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  bool waited = false;
  scene.tweens.Delay(1.0f).OnComplete([&] { waited = true; });
  scene.Run(0.25f, 0.125f);
  EXPECT_FLOAT_EQ(g->transform.localPosition().x, 1.0f);
  g->transform.SetLocalPosition({2.0f, 0, 0});  // the start value is taken when the delay ends
  scene.Run(0.25f, 0.125f);
  // The delay has just ended with no progress yet, so the value is the start taken now, 2, not the
  // 1 the object had when the tween was made.
  EXPECT_FLOAT_EQ(g->transform.localPosition().x, 2.0f);
  scene.Run(0.375f, 0.125f);
  EXPECT_FALSE(waited);
  scene.Run(0.125f, 0.125f);
  EXPECT_TRUE(waited);
  // At 1.0 the move has run for half of its second: 2 + (3 - 2) * 0.5 = 2.5. A start value taken
  // at creation would give 2.
  EXPECT_FLOAT_EQ(g->transform.localPosition().x, 2.5f);
  scene.Run(0.5f, 0.125f);
  EXPECT_FLOAT_EQ(g->transform.localPosition().x, 3.0f);
}

// Timers that only count their time end in the order they were made, among tweens
// that set values, and a timer paused half-way keeps the time it had counted.
TEST(Tween, TimersEndInTheOrderTheyWereMadeAndAPausedOneKeepsItsTime) {
  Scene scene;
  std::vector<char> order;
  scene.tweens.Delay(0.5f).OnComplete([&] { order.push_back('a'); });
  float value = 0;
  // This tween sets a value and sits between two pure timers, so handling the two kinds in
  // separate passes would show up as a wrong order.
  scene.tweens.Float(0, 1, 0.5f, [&](float v) { value = v; }).OnComplete([&] { order.push_back('b'); });
  scene.tweens.Delay(0.5f).OnComplete([&] { order.push_back('c'); });
  bool pausedEnded = false;
  TweenHandle paused = scene.tweens.Delay(0.5f).OnComplete([&] { pausedEnded = true; });
  scene.Run(0.25f, 0.125f);
  paused.Pause();
  scene.Run(0.25f, 0.125f);
  EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c'}));
  EXPECT_FLOAT_EQ(value, 1.0f);
  // The second spent paused must not count. The timer stands at 0.25 of 0.5, so after Play it
  // needs two more steps of 0.125, and one is not enough.
  scene.Run(1.0f, 0.125f);
  EXPECT_FALSE(pausedEnded);
  EXPECT_TRUE(paused.IsActive());
  paused.Play();
  scene.Run(0.125f, 0.125f);
  EXPECT_FALSE(pausedEnded);
  scene.Run(0.125f, 0.125f);
  EXPECT_TRUE(pausedEnded);
  EXPECT_EQ(scene.tweens.ActiveCount(), 0u);
}

TEST(Tween, LocalPathPassesThroughThePointsAtConstantSpeed) {
  Scene scene;
  engine::GameObject* g = scene.CreateObject("g");
  bool done = false;
  // Segments of length 3 and 4 from the start, 1 unit per second.
  scene.tweens.LocalPath(&g->transform, {{3, 0, 0}, {3, 0, 4}}, 7.0f).SetEase(Ease::Linear).OnComplete([&] {
    done = true;
  });
  // With 7 units in 7 seconds, time equals distance travelled. At 5.0 the first segment has used 3
  // units, which leaves 2 along z on the second.
  const struct {
    float until;
    Vec3 at;
  } checkpoints[] = {{1.5f, {1.5f, 0, 0}}, {3.0f, {3, 0, 0}}, {5.0f, {3, 0, 2}}, {7.0f, {3, 0, 4}}};
  for (const auto& c : checkpoints) {
    // Run takes a duration, not an end time, so the time already run is taken off.
    scene.Run(c.until - static_cast<float>(scene.time.time), 0.25f);
    ExpectNear(g->transform.localPosition(), c.at);
  }
  EXPECT_TRUE(done);
  scene.Run(1.0f, 0.25f);
  ExpectNear(g->transform.localPosition(), {3, 0, 4});
}

TEST(Tween, RotateTurnsTheShortWay) {
  Scene scene;
  engine::GameObject* g = scene.CreateObject("g");
  // From 350 to 10 is 20 degrees across zero, so half-way is no rotation at all. Plain
  // interpolation of the numbers would pass 180 there.
  g->transform.SetEulerAngles({0, 350, 0});
  scene.tweens.Rotate(&g->transform, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  scene.Run(0.5f, 0.125f);
  EXPECT_LT(engine::Quat::Angle(g->transform.Rotation(), engine::Quat::Identity()), 0.01f);
  scene.Run(0.5f, 0.125f);
  EXPECT_NEAR(g->transform.EulerAngles().y, 10.0f, 0.01f);
}

TEST(Tween, HandlesOfFinishedTweensAreHarmless) {
  Scene scene;
  TweenHandle empty;
  empty.Kill();
  empty.Pause();
  EXPECT_FALSE(empty.IsActive());

  float value = 0;
  TweenHandle old = scene.tweens.Delay(0.1f);
  scene.Run(0.2f, 0.1f);
  EXPECT_FALSE(old.IsActive());
  // Made after the old tween ended, so calls through the old handle would hit this one if a handle
  // did not tell its own tween from a later one.
  TweenHandle fresh = scene.tweens.Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
  old.Kill();
  old.Pause();
  old.SetEase(Ease::InQuad).SetLoops(3).SetDelay(5).OnComplete([] { FAIL() << "a finished tween called back"; });
  scene.Run(0.5f, 0.125f);
  EXPECT_TRUE(fresh.IsPlaying());
  // Any of the old handle's calls reaching the fresh tween would show here: InQuad would give
  // 0.25, and the delay would hold the value at 0.
  EXPECT_FLOAT_EQ(value, 0.5f);

  fresh.Pause();
  scene.Run(0.5f, 0.125f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_TRUE(fresh.IsActive());
  // A paused tween is still active but not playing; the two queries differ only in such a state.
  EXPECT_FALSE(fresh.IsPlaying());
  fresh.Play();
  scene.Run(0.5f, 0.125f);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

}  // namespace

namespace {

// A spin about z turns exactly as the Float tween it stands for, loops and all; as
// decoration it does not run where decorations are off, and still dies with its object.
TEST(Tween, ASpinTurnsLikeItsFloatTweenAndDecorationRunsOnlyWhereAsked) {
  Scene scene;
  engine::Transform* spun = &scene.CreateObject("spun")->transform;
  engine::Transform* floated = &scene.CreateObject("floated")->transform;
  scene.tweens.LocalSpinZ(spun, -20, 20, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetDecoration();
  scene.tweens.Float(-20, 20, 1.0f,
                     [floated](float z) {
                       floated->SetLocalEulerAngles({0, 0, z});
                     })
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
  // Four seconds cover two passes up and two back, so the turning points are compared too. The
  // assertion stops at the first frame that differs and names it.
  for (int i = 0; i < 40; ++i) {
    scene.Run(0.1f, 0.1f);
    ASSERT_TRUE(engine::Same(spun->localRotation(), floated->localRotation())) << "frame " << i;
  }

  Scene headless;
  headless.tweens.runDecorations = false;
  engine::GameObject* still = headless.CreateObject("still");
  // Five degrees lies strictly between the ends of the spin, so even a single write of its start
  // value would be seen.
  still->transform.SetLocalEulerAngles({0, 0, 5});
  const engine::Quat before = still->transform.localRotation();
  headless.tweens.LocalSpinZ(&still->transform, -20, 20, 1.0f).SetLoops(-1).SetDecoration();
  headless.Run(0.5f, 0.1f);
  EXPECT_TRUE(engine::Same(still->transform.localRotation(), before));
  // The tween is kept though it does not run, so its handle and its tie to the object go on
  // working as elsewhere.
  EXPECT_EQ(headless.tweens.ActiveCount(), 1u);
  headless.Destroy(still);
  headless.Run(0.2f, 0.1f);
  EXPECT_EQ(headless.tweens.ActiveCount(), 0u);
}

}  // namespace
