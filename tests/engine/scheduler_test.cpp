// Named calls after a delay ("invoke"): game time, cancel by name, owner death, order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"

using engine::Scene;

namespace {

class Owner : public engine::Component {};

struct SchedulerFixture : testing::Test {
  std::vector<std::string> fired;
  Scene scene;
  Owner* owner = scene.CreateObject("owner")->AddComponent<Owner>();
  Owner* other = scene.CreateObject("other")->AddComponent<Owner>();

  void Schedule(Owner* who, const std::string& name, float delay) {
    scene.scheduler.Invoke(who, name, delay, [this, name] { fired.push_back(name); });
  }
};

TEST_F(SchedulerFixture, FiresAfterTheDelayOnGameTime) {
  Schedule(owner, "grow", 1.0f);
  scene.Run(0.9f, 0.1f);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(scene.scheduler.IsInvoking(owner, "grow"));
  scene.time.timeScale = 0;
  scene.Run(5.0f, 0.1f);
  EXPECT_TRUE(fired.empty());
  scene.time.timeScale = 1;
  scene.Run(0.1f, 0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"grow"}));
  EXPECT_FALSE(scene.scheduler.IsInvoking(owner, "grow"));
  scene.Run(2.0f, 0.1f);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(SchedulerFixture, CancelInvokeDropsOnlyThatNameOfThatOwner) {
  Schedule(owner, "spawn", 0.5f);
  Schedule(owner, "spawn", 0.7f);
  Schedule(owner, "thief", 0.5f);
  Schedule(other, "spawn", 0.5f);
  scene.scheduler.CancelInvoke(owner, "spawn");
  EXPECT_FALSE(scene.scheduler.IsInvoking(owner, "spawn"));
  EXPECT_TRUE(scene.scheduler.IsInvoking(other, "spawn"));
  scene.Run(1.0f, 0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"thief", "spawn"}));
}

TEST_F(SchedulerFixture, ACallOfADestroyedOwnerNeverRuns) {
  Schedule(owner, "freed", 0.5f);
  Schedule(other, "marked", 0.1f);
  scene.Destroy(owner->gameObject());
  scene.Frame(0.05f);  // the owner is freed at the end of this frame
  // Marked for destruction in the frame where its call falls due.
  scene.Destroy(other->gameObject());
  scene.Frame(0.05f);
  scene.Run(1.0f, 0.1f);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(scene.scheduler.PendingCount(), 0u);
}

TEST_F(SchedulerFixture, CallsRunInDueOrderAndEqualTimesInScheduledOrder) {
  Schedule(owner, "b", 0.3f);
  Schedule(other, "c", 0.3f);
  Schedule(owner, "a", 0.1f);
  Schedule(owner, "d", 0.3f);
  scene.Frame(0.5f);  // all fall due in one frame
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(SchedulerFixture, ACallMayScheduleTheNextOne) {
  // A countdown that re-arms itself every second, as the random events do.
  int remaining = 3;
  std::function<void()> tick = [&] {
    if (--remaining > 0) scene.scheduler.Invoke(owner, "Countdown", 1.0f, tick);
  };
  scene.scheduler.Invoke(owner, "Countdown", 1.0f, tick);
  scene.Run(2.5f, 0.1f);
  EXPECT_EQ(remaining, 1);
  scene.Run(1.0f, 0.1f);
  EXPECT_EQ(remaining, 0);
  EXPECT_FALSE(scene.scheduler.IsInvoking(owner, "Countdown"));
}

}  // namespace
