// The pictures of the six events: --open-panel event:KIND opens that event's own panel
// in the real Scene1, event-active:KIND takes it and leaves its countdown bar running;
// names that are not one of the six events are refused with the usage.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/panel_control.h"
#include "e2e/scene1_game.h"
#include "progression/random_event.h"
#include "progression/random_event_effect_grid.h"

namespace {

struct EventCase {
  const char* name;
  RandomEventType type;
  bool RandomEvent::*flag;
};
const EventCase kEvents[] = {{"spinach", RandomEventType::Spinach, &RandomEvent::isSpinach},
                             {"shopping", RandomEventType::Shopping, &RandomEvent::isShopping},
                             {"fitness", RandomEventType::Fitness, &RandomEvent::isFitness},
                             {"jet", RandomEventType::Jet, &RandomEvent::isJet},
                             {"patrol", RandomEventType::Patrol, &RandomEvent::isPatrol},
                             {"music", RandomEventType::Music, &RandomEvent::isMusic}};

// The sprite of the image named `child` under `obj`, or "" when there is none.
std::string SpriteOf(engine::GameObject* obj, const char* child) {
  engine::Transform* t = obj ? obj->transform.Find(child) : nullptr;
  const auto* img = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
  return img ? img->sprite : "";
}

TEST(EventPictures, NamesThatAreNotOneOfTheSixEventsAreRefused) {
  for (const char* bad : {"event:", "event:lost", "event:Jet", "event:jet ", "event-active:", "event-active:nope",
                          "eventjet", "event:spinach:jet"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(IsPanelName(bad));
    const ParseResult parsed = ParseCommandLine({"--open-panel", bad});
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_NE(parsed.error.find(std::string("unknown panel ") + bad), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find(EventKindNames()), std::string::npos) << parsed.error;
  }
  EXPECT_NE(UsageText().find("event:KIND"), std::string::npos);
}

TEST(EventPictures, EachEventOpensItsOwnPanelAndRunsItsOwnCountdown) {
  e2e::Scene1Game game;
  game.Load();
  game.CloseSelfOpeningPanels();
  RandomEvent* events = RandomEvent::InstanceIfExists();
  ASSERT_NE(events, nullptr);
  for (const EventCase& e : kEvents) {
    SCOPED_TRACE(e.name);
    const std::string icon = events->eventIcons[static_cast<std::size_t>(e.type)];
    // The panel, with its icon and its texts.
    const std::string panelName = std::string("event:") + e.name;
    ASSERT_TRUE(ParseCommandLine({"--screenshot", "event.png", "--open-panel", panelName}).options.has_value());
    ASSERT_TRUE(OpenPanelByName(panelName));
    game.Step(0.5f);
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::Event);
    engine::GameObject* panel = game.FindAny("EventPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->transform.LossyScale().x, 0.5f) << "the panel did not grow";
    EXPECT_EQ(SpriteOf(panel, "EventImg"), icon);
    EXPECT_EQ(events->eventDescribeText->termKey, RandomEvent::describeTermName().at(e.type));
    EXPECT_EQ(events->eventTriggerText->termKey, RandomEvent::triggerTermName().at(e.type));
    // Offered now, so it is no longer among the events still to come.
    EXPECT_EQ(std::count(events->randomEventTypeList.begin(), events->randomEventTypeList.end(), e.type), 0);
    game.Tap(game.CloseButtonOfOpenPanel());
    game.Step(0.5f);
    ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);

    // Taken: the panel closes and the event's own bar counts down.
    const std::string activeName = std::string("event-active:") + e.name;
    ASSERT_TRUE(ParseCommandLine({"--screenshot", "event.png", "--open-panel", activeName}).options.has_value());
    ASSERT_TRUE(OpenPanelByName(activeName));
    game.Step(2.5f);
    EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
    EXPECT_TRUE(events->*e.flag);
    RandomEventEffectGrid* bar = events->EffectGridOf(e.type);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    EXPECT_EQ(SpriteOf(bar->gameObject(), "Icon"), icon);
    EXPECT_LT(bar->remainingTime, 300);
    EXPECT_GT(bar->remainingTime, 290);
  }
  // Every event ran at once, each with its own bar.
  for (const EventCase& e : kEvents) EXPECT_TRUE(events->EffectGridOf(e.type)->gameObject()->activeInHierarchy());
}

}  // namespace
