// The real Scene1 in other languages: in Arabic the interface is laid out right to
// left (the side bar on the right, and taps land where the buttons are drawn); the
// simulated ad's overlay speaks the game's language.
#include <gtest/gtest.h>

#include "app/ad_overlay_view.h"
#include "core/config.h"
#include "e2e/scene1_game.h"
#include "engine/ads_sdk.h"
#include "ui/setting.h"

namespace {

using e2e::Scene1Game;

void UseLanguage(const char* name) {
  engine::Localization::SetLanguage(name);
  Config::UpdateLanguage();
}

float CentreX(engine::GameObject* obj) {
  engine::Vec2 mn, mx;
  obj->GetComponent<engine::UIRect>()->ScreenRect(mn, mx);
  return (mn.x + mx.x) / 2;
}

TEST(ReadingDirection, ArabicMirrorsTheLayoutAndTapsFollowIt) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();
  engine::GameObject* settings = g.FindAny("SettingBtn");
  ASSERT_NE(settings, nullptr);
  EXPECT_LT(CentreX(settings), 200.0f);  // left to right: the bar on the left
  engine::GameObject* moneyIcon = g.FindAny("MoneyCounter")->transform.Find("MoneyIcon")->gameObject();
  engine::GameObject* moneyText = g.FindAny("MoneyText");
  EXPECT_LT(CentreX(moneyIcon), CentreX(moneyText));  // the icon before the digits

  UseLanguage("Arabic");
  g.Step(0.1f);
  EXPECT_GT(CentreX(settings), engine::kReferenceWidth - 200.0f);  // the bar on the right
  EXPECT_GT(CentreX(moneyIcon), CentreX(moneyText));               // and after them, reading from the right
  g.Tap(settings);  // fails when the drawn button is not where the tap lands
  g.Step(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  // Inside the panel the rows run from the right: the switch sits left of its label.
  EXPECT_LT(CentreX(Setting::Instance->musicBtn->gameObject()), engine::kReferenceWidth / 2);
  g.Tap(g.CloseButtonOfOpenPanel());
  g.Step(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Main);
  // The joystick follows the finger, whatever the reading direction.
  const engine::Canvas* stick = g.FindAny("Gesture")->GetComponentInParent<engine::Canvas>();
  ASSERT_NE(stick, nullptr);
  EXPECT_FALSE(stick->mirrored);

  UseLanguage("English");
  g.Step(0.1f);
  EXPECT_LT(CentreX(settings), 200.0f);
}

TEST(AdOverlay, TheSimulatedAdSpeaksTheGamesLanguage) {
  e2e::UseSimulatedAds(0.3f, 5.0f);
  Scene1Game g;
  AdsManager::ConfigureDefaults({true, false, false});  // real ads only
  g.Load();
  AdOverlayView::AddTo(g.scene());
  g.CloseSelfOpeningPanels();
  UseLanguage("Japanese");
  g.Step(1.0f);
  // A task skipped through an ad, by taps.
  g.Tap(g.FindAny("TaskBtn"));
  g.Step(0.3f);
  ASSERT_EQ(MainManager::curUIPanel, UIPanel::Task);
  g.Tap(g.FindAny("SkipBtn"));
  g.Step(1.0f);
  ASSERT_TRUE(engine::AdsSdk::Overlay().isShowing);
  engine::GameObject* screen = g.FindAny("AdScreen");
  ASSERT_TRUE(screen && screen->activeInHierarchy());
  const auto* title = screen->transform.Find("Title")->gameObject()->GetComponent<engine::Text>();
  const auto* countdown = screen->transform.Find("Countdown")->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(title->DisplayText(), engine::Localization::Get("StrAdTitle"));
  EXPECT_NE(title->DisplayText().find("広告"), std::string::npos) << title->DisplayText();
  EXPECT_NE(countdown->DisplayText().find("秒"), std::string::npos) << countdown->DisplayText();
  EXPECT_EQ(countdown->DisplayText().find("{0}"), std::string::npos);
  engine::AdsSdk::Close();
  g.Step(0.3f);
  UseLanguage("English");
  engine::AdsSdk::Configure({});
  AdsManager::ConfigureDefaults(AdsManager::Settings{});
}

}  // namespace
