// The rewarded-ad buttons with no ad network at all (every load fails): the offline
// bonus, the money man, the event trigger, the task skip and the blind-box redraw are
// usable and pay at once, as a request without a loaded ad is granted (isNotAd).
// Played through the real Scene1 by taps and the joystick only.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/ads_manager.h"
#include "e2e/scene1_game.h"
#include "engine/ads_sdk.h"
#include "progression/blind_box.h"
#include "progression/money_man.h"
#include "progression/random_event.h"
#include "progression/task.h"
#include "progression/task_grid.h"

namespace {

bool Usable(const engine::GameObject* button) {
  const auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
  return b && b->interactable && button->activeInHierarchy();
}

class AdButtonsWithoutAds : public ::testing::Test {
 protected:
  AdButtonsWithoutAds() {
    engine::AdsSdk::Configure({});  // no network: every load fails
    // A shop with every spot built (so the offline pay counts seven goods), money for
    // the blind box, and three hours away since the last stamp.
    e2e::Scene1Game::SaveEveryAreaBuilt();
    engine::Prefs::Global().SetInt("Scene1/moneyCount", 1000);
    engine::Prefs::Global().SetString("Scene1/onlineTime", e2e::StartDate().AddSeconds(-3 * 3600).ToLocaleText());
    game.Load();
  }
  ~AdButtonsWithoutAds() override { engine::AdsSdk::Configure({}); }
  int Money() const { return game.wallet()->moneyCount; }
  e2e::Scene1Game game;
};

TEST_F(AdButtonsWithoutAds, EveryAdButtonIsUsableAndPaysAtOnce) {
  game.Step(0.5f);
  ASSERT_GT(engine::AdsSdk::LoadRequestCount(), 0);
  ASSERT_FALSE(AdsManager::Instance->rewardIsLoaded);

  // The offline bonus: half as much again as the plain collection.
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Offline);
  engine::GameObject* bonus = game.Child("OfflinePanel", "BonusBtn");
  ASSERT_TRUE(Usable(bonus));
  int before = Money();
  game.Tap(bonus);
  game.Step(2.0f);
  EXPECT_EQ(Money(), before + 3 * 7 * 2 * 3 / 2);
  game.CloseSelfOpeningPanels();

  // The money man, once his button comes up.
  MoneyMan* man = MoneyMan::InstanceIfExists();
  ASSERT_NE(man, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return man->isOffered(); }, 20));
  game.Step(1.0f);
  game.Tap(man->MoneyManBtn->gameObject());
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::MoneyMan);
  engine::GameObject* acquire = game.Child("MoneyManPanel", "AcquireBtn");
  ASSERT_TRUE(Usable(acquire));
  before = Money();
  const int gift = man->rewardCount;
  game.Tap(acquire);
  game.Step(2.0f);
  EXPECT_EQ(Money(), before + gift);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);

  // A daily task skipped: its reward becomes claimable.
  game.Tap(game.FindAny("TaskBtn"));
  game.Step(0.5f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  TaskGrid* row = nullptr;
  for (TaskGrid* grid : Task::instance->taskGrids)
    if (grid && grid->skipBtn && grid->skipBtn->activeInHierarchy()) row = grid;
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Usable(row->skipBtn));
  const TaskData* skipped = row->taskData;
  ASSERT_LT(skipped->curCount, skipped->requestCount);
  game.Tap(row->skipBtn);
  game.Step(0.5f);
  EXPECT_EQ(skipped->curCount, skipped->requestCount);
  game.CloseSelfOpeningPanels();

  // A random event, taken from its pop-up button.
  RandomEvent* events = RandomEvent::InstanceIfExists();
  ASSERT_NE(events, nullptr);
  ASSERT_TRUE(game.TapTheEventButton());
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Event);
  engine::GameObject* trigger = game.Child("EventPanel", "TriggerBtn");
  ASSERT_TRUE(Usable(trigger));
  game.Tap(trigger);
  game.Step(1.0f);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_TRUE(events->isSpinach || events->isShopping || events->isFitness || events->isJet || events->isPatrol ||
              events->isMusic);

  // The blind box: one paid draw, then a redraw, which draws again.
  // The box opens as soon as the player steps on its pad's edge.
  engine::GameObject* pad = game.FindAny("BlindBoxPad");
  ASSERT_NE(pad, nullptr);
  std::vector<engine::Vec3> route = game.Route(pad->transform.Position(), {pad});
  std::size_t next = 0;
  const bool opened = game.StepUntil(
      [&] {
        if (MainManager::curUIPanel == UIPanel::BlindBox) return true;
        while (next + 1 < route.size() && e2e::FlatDistance(game.playerPos(), route[next]) < 0.25f) ++next;
        if (next < route.size()) game.Steer(route[next] - game.playerPos());
        return false;
      },
      40);
  game.Release();
  ASSERT_TRUE(opened);
  game.Step(0.5f);
  BlindBox* box = BlindBox::InstanceIfExists();
  ASSERT_NE(box, nullptr);
  game.Tap(game.Child("BlindPanel", "BlindWindow/DrawBtn"));
  ASSERT_TRUE(game.StepUntil([&] { return box->resultWindow->activeSelf(); }, 20));
  game.Step(0.5f);
  engine::GameObject* redraw = game.Child("BlindPanel", "ResultWindow/RedrawBtn");
  ASSERT_TRUE(Usable(redraw));
  before = Money();
  game.Tap(redraw);
  EXPECT_EQ(box->blindPanel->transform.localScale().x, 0.0f);  // drawing again
  game.Step(0.5f);
  ASSERT_TRUE(game.StepUntil([&] { return box->blindPanel->transform.localScale().x > 0.5f; }, 20));
  game.Step(0.5f);
  const int prize = box->rewardCount;
  game.Tap(game.Child("BlindPanel", "ResultWindow/TakeBtn"));
  game.Step(2.0f);
  EXPECT_EQ(Money(), before + prize);  // the redraw cost nothing
}

// While an ad loads, the hourglass on each ad button (the task skips, the sign-in days,
// the event trigger, the blind-box redraw, the offline bonus, the money man's claim)
// stands on the button, clear of the label in its middle.
TEST(AdButtonWaitMarks, EachHourglassStandsOnItsButtonClearOfTheLabel) {
  e2e::Scene1Game game;
  game.Load();
  game.Step(0.5f);
  int marks = 0;
  for (const auto& o : game.scene().objects()) {
    if (o->isDestroyed() || o->name != "ADWaitImg") continue;
    ++marks;
    const engine::Transform* button = o->transform.parent();
    ASSERT_NE(button, nullptr);
    const auto* buttonRect = button->gameObject()->GetComponent<engine::UIRect>();
    const auto* markRect = o->GetComponent<engine::UIRect>();
    ASSERT_TRUE(buttonRect && markRect) << button->gameObject()->name;
    const engine::Vec3 at = o->transform.localPosition();
    const engine::Vec2 half{buttonRect->size.x / 2, buttonRect->size.y / 2};
    EXPECT_TRUE(std::fabs(at.x) <= half.x && std::fabs(at.y) <= half.y)
        << "the hourglass of " << button->gameObject()->name << " is off its button";
    EXPECT_GE(std::fabs(at.x) - markRect->size.x / 2, 0.1f * buttonRect->size.x)
        << "the hourglass of " << button->gameObject()->name << " covers the label in its middle";
  }
  EXPECT_GE(marks, 3 + 7 + 4);  // three task skips, seven days, four panel buttons
}

}  // namespace
