// The staff panel: the pads' visibility, opening and closing, the hire rows and the
// upgrade rows in every state, purchases and refusals, and the hire-circle shot.
#include <gtest/gtest.h>

#include "characters/player_controller.h"
#include "core/asset_manager.h"
#include "core/common.h"
#include "core/main_manager.h"
#include "staff_scene.h"

namespace {

using test::StaffScene;

// The tests build a staff manager, add employees and their rows, run a frame so that the pads and
// rows are set up, and then open a page and press its buttons. Results are read from four places:
// the wallet, the employee's level, the panel that holds the screen in MainManager::curUIPanel,
// and the sounds and tips the scene recorded. Build has to come before rows are added, and
// SetMoney before a page is opened, as the button's look depends on the wallet. This marker is the
// text a row appends to the value that the next upgrade raises.
const std::string kMarker = " <color=#87EB48>+1</color>";

class StaffPanelTest : public ::testing::Test {
 protected:
  StaffManager* Build() {
    staff = game.Staff();
    return staff;
  }
  // Sets the real and the displayed amount together, so the two do not start a test apart.
  void SetMoney(int amount) {
    AssetManager* wallet = AssetManager::Instance();
    wallet->moneyCount = amount;
    wallet->showMoneyCount = amount;
  }

  StaffScene game;
  StaffManager* staff = nullptr;
};

// The hire pad needs somebody unlocked and somebody not hired, while the upgrade pad needs just
// somebody unlocked. An employee with level 0 who is unlocked therefore shows both, and a fully
// hired staff shows the upgrade pad alone.
struct CircleCase {
  const char* name;
  // Per employee: level and unlock flag.
  std::vector<std::pair<int, bool>> employees;
  bool hireShown;
  bool upgradeShown;
};

class StaffCircleTest : public StaffPanelTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(StaffCircleTest, PadsFollowWhoIsUnlockedAndWhoIsHired) {
  Build();
  // Employees are numbered from 0 in the order of the case, which gives each its own save key.
  int num = 0;
  for (const auto& [level, unlocked] : GetParam().employees)
    game.HireRow(staff, game.EmployeeAt(num++, level, unlocked), 100);
  game.Frame();
  EXPECT_EQ(staff->hireCircle->activeSelf(), GetParam().hireShown);
  EXPECT_EQ(staff->upgradeCircle->activeSelf(), GetParam().upgradeShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaffCircleTest,
                         ::testing::Values(CircleCase{"NoneUnlocked", {{0, false}, {0, false}}, false, false},
                                           CircleCase{"OneUnlockedNotHired", {{0, true}, {0, false}}, true, true},
                                           // the unlocked row and the unhired row need not be the same
                                           CircleCase{"OneHiredOneLocked", {{1, true}, {0, false}}, true, true},
                                           CircleCase{"AllHired", {{1, true}, {2, true}}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaffPanelTest, OpeningPausesTheGameAndGrowsThePage) {
  Build();
  game.HireRow(staff, game.EmployeeAt(0, 0, true), 100);
  game.Frame();
  // A value other than 1 shows that the page grows to the screen's scale and not to a fixed size.
  Common::UIScale_S = 0.8f;
  staff->ShowHirePanel();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
  EXPECT_EQ(game->time.timeScale, 0.0f);
  EXPECT_TRUE(staff->panelBG->activeSelf());
  EXPECT_TRUE(staff->hirePanel->activeSelf());
  EXPECT_FALSE(staff->upgradePanel->activeSelf());
  EXPECT_EQ(game.Played("click"), 1);
  // The game is paused here, yet the page reaches its full size, so its animation must not depend
  // on the scaled game time.
  game.Step(0.15f);
  EXPECT_FLOAT_EQ(staff->hirePanel->transform.localScale().x, 0.8f);

  staff->CloseBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_FALSE(staff->panelBG->activeSelf());
  EXPECT_EQ(game->time.timeScale, 0.0f);  // resumes when the shrink ends
  game.Step(0.15f);
  // The page stays active while it shrinks, although the background and the hold on the screen
  // were given up at once.
  EXPECT_FALSE(staff->hirePanel->activeSelf());
  EXPECT_EQ(game->time.timeScale, 1.0f);
}

TEST_F(StaffPanelTest, CloseButtonDoesNothingUnlessTheStaffPanelOwnsTheScreen) {
  Build();
  game.Frame();
  MainManager::curUIPanel = UIPanel::Setting;
  // The background is switched on by hand so that a wrongly accepted close would be seen to hide
  // it.
  staff->panelBG->SetActive(true);
  staff->CloseBtnOnclick();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Setting);
  EXPECT_TRUE(staff->panelBG->activeSelf());
  EXPECT_EQ(game.Played("click"), 0);
}

TEST_F(StaffPanelTest, LockedHireRowLooksUnavailableAndOnlyShowsTheUnlockTip) {
  Build();
  HireGrid* row = game.HireRow(staff, game.EmployeeAt(0, 0, false), 100);
  // Far more than the price of 100, so the lock alone can be the reason for the refusal.
  SetMoney(500);
  game.Frame();
  staff->ShowHirePanel();
  EXPECT_TRUE(row->hireBtn->gameObject()->activeSelf());
  EXPECT_EQ(row->hireBtn->gameObject()->GetComponent<engine::Image>()->sprite, "btn_locked");
  EXPECT_FALSE(row->hireImg->activeSelf());
  // The button looks locked but still takes the tap, which is how the player gets the warning
  // sound and the tip.
  row->hireBtn->Click();
  EXPECT_EQ(AssetManager::Instance()->moneyCount, 500);
  EXPECT_EQ(row->character->characterLevel, 0);
  EXPECT_EQ(game.Played("warning"), 1);
  EXPECT_EQ(game.Tips(), std::vector<std::string>{"StrTipUnlock"});
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
}

TEST_F(StaffPanelTest, HireRowShortOfMoneyShowsTheMoneyTipAndStaysOpen) {
  Build();
  HireGrid* row = game.HireRow(staff, game.EmployeeAt(0, 0, true), 100);
  // One below the price. With the exact-money test this fixes the limit: 99 is refused, 100 buys.
  SetMoney(99);
  game.Frame();
  staff->ShowHirePanel();
  // Greyed while the wallet cannot pay; a tap still explains why.
  EXPECT_EQ(row->hireBtn->gameObject()->GetComponent<engine::Image>()->sprite, "btn_locked");
  row->hireBtn->Click();
  EXPECT_EQ(AssetManager::Instance()->moneyCount, 99);
  EXPECT_EQ(game.Tips(), std::vector<std::string>{"StrTipMoney"});
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
}

TEST_F(StaffPanelTest, HireWithExactMoneyClosesThePanelAndHidesTheHirePad) {
  Build();
  HireGrid* row = game.HireRow(staff, game.EmployeeAt(0, 0, true), 100);
  // The second employee is already hired, so buying the first leaves nobody to hire and the hire
  // pad must go.
  game.HireRow(staff, game.EmployeeAt(1, 1, true), 100);
  SetMoney(100);
  game.Frame();
  ASSERT_TRUE(staff->hireCircle->activeSelf());
  staff->ShowHirePanel();
  EXPECT_EQ(row->hireBtn->gameObject()->GetComponent<engine::Image>()->sprite, "btn_green");  // affordable
  row->hireBtn->Click();
  EXPECT_EQ(AssetManager::Instance()->moneyCount, 0);
  EXPECT_EQ(row->character->characterLevel, 1);
  EXPECT_FALSE(staff->hireCircle->activeSelf());
  EXPECT_TRUE(staff->upgradeCircle->activeSelf());
  EXPECT_FALSE(staff->panelBG->activeSelf());
  // The game resumes when the page has finished shrinking, so time has to pass before the scale is
  // checked.
  game.Step(0.15f);
  EXPECT_EQ(game->time.timeScale, 1.0f);
  EXPECT_FALSE(staff->hirePanel->activeSelf());

  staff->ShowHirePanel();  // the hired row now shows its mark instead of the button
  EXPECT_FALSE(row->hireBtn->gameObject()->activeSelf());
  EXPECT_TRUE(row->hireImg->activeSelf());
}

TEST_F(StaffPanelTest, UpgradeRowOfALevel3EmployeeAndAfterItsUpgrade) {
  Build();
  Employee* employee = game.EmployeeAt(0, 3, true);
  // The price is looked up by the current level: index 3 gives 30, and after the upgrade index 4
  // gives 40.
  StaffUpgradeGrid* row = game.UpgradeRow(staff, employee, {0, 10, 20, 30, 40, 50, 60, 70});
  SetMoney(30);
  game.Frame();
  staff->ShowUpgradePanel();
  EXPECT_EQ(row->levelText->text, "Lv3");
  EXPECT_EQ(row->upgradePriceText->text, "$30");
  // From odd level 3 the next upgrade is for speed, so the speed carries the marker. At level 4
  // below, the marker has moved to the carrying value.
  EXPECT_EQ(row->speedText->text, "Speed 4.5" + kMarker);
  EXPECT_EQ(row->carryText->text, "Carry 5");
  EXPECT_FLOAT_EQ(row->levelSlider->value, 3);
  EXPECT_EQ(row->upgradeBtn->gameObject()->GetComponent<engine::Image>()->sprite, "btn_green");

  row->upgradeBtn->Click();  // money equal to the price is enough
  EXPECT_EQ(AssetManager::Instance()->moneyCount, 0);
  EXPECT_EQ(employee->characterLevel, 4);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  // Lets the page finish closing and the one-second upgrade shot end before the panel is opened
  // again.
  game.Step(1.2f);

  staff->ShowUpgradePanel();
  EXPECT_EQ(row->levelText->text, "Lv4");
  EXPECT_EQ(row->upgradePriceText->text, "$40");
  EXPECT_EQ(row->speedText->text, "Speed 5");
  EXPECT_EQ(row->carryText->text, "Carry 6" + kMarker);
}

TEST_F(StaffPanelTest, UpgradeRowAtLevel8ShowsMaxAndNoButton) {
  Build();
  // The price table ends at index 7, so there is no entry for level 8 and the row offers no
  // button.
  StaffUpgradeGrid* row = game.UpgradeRow(staff, game.EmployeeAt(0, 8, true), {0, 10, 20, 30, 40, 50, 60, 70});
  game.Frame();
  staff->ShowUpgradePanel();
  EXPECT_EQ(row->levelText->text, "Max");
  EXPECT_FALSE(row->upgradeBtn->gameObject()->activeSelf());
  EXPECT_EQ(row->speedText->text, "Speed 7");
  EXPECT_EQ(row->carryText->text, "Carry 10");
  EXPECT_FLOAT_EQ(row->levelSlider->value, 8);
}

TEST_F(StaffPanelTest, UnavailableUpgradeRowShowsLevel1AndRefusesWithTheUnlockTip) {
  Build();
  // An employee who is not hired is handled as unavailable for upgrades, even though it is
  // unlocked.
  Employee* employee = game.EmployeeAt(0, 0, true);  // unlocked, not hired
  StaffUpgradeGrid* row = game.UpgradeRow(staff, employee, {0, 10, 20, 30, 40, 50, 60, 70});
  SetMoney(500);
  game.Frame();
  staff->ShowUpgradePanel();
  EXPECT_EQ(row->levelText->text, "Lv1");
  // The row borrows level 1 for its label, price and slider, hence index 1 and a price of 10
  // rather than the 0 of level 0.
  EXPECT_EQ(row->upgradePriceText->text, "$10");
  EXPECT_EQ(row->speedText->text, "Speed 3" + kMarker);
  EXPECT_EQ(row->carryText->text, "Carry 2");
  EXPECT_FLOAT_EQ(row->levelSlider->value, 1);
  // Locked in spite of 500 in the wallet, so the greyed button here comes from the missing hire
  // and not from the price.
  EXPECT_EQ(row->upgradeBtn->gameObject()->GetComponent<engine::Image>()->sprite, "btn_locked");
  row->upgradeBtn->Click();
  EXPECT_EQ(employee->characterLevel, 0);
  EXPECT_EQ(AssetManager::Instance()->moneyCount, 500);
  EXPECT_EQ(game.Played("warning"), 1);
  EXPECT_EQ(game.Tips(), std::vector<std::string>{"StrTipUnlock"});
}

TEST_F(StaffPanelTest, UpgradeShortOfMoneyShowsTheMoneyTip) {
  Build();
  Employee* employee = game.EmployeeAt(0, 2, true);
  StaffUpgradeGrid* row = game.UpgradeRow(staff, employee, {0, 10, 20, 30, 40, 50, 60, 70});
  // Level 2 asks for 20, so this is one short. The employee is hired, which leaves money as the
  // sole reason to refuse.
  SetMoney(19);
  game.Frame();
  staff->ShowUpgradePanel();
  row->upgradeBtn->Click();
  EXPECT_EQ(employee->characterLevel, 2);
  EXPECT_EQ(AssetManager::Instance()->moneyCount, 19);
  EXPECT_EQ(game.Tips(), std::vector<std::string>{"StrTipMoney"});
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
}

TEST_F(StaffPanelTest, UnlockingAnEmployeePresentsTheHireCircleForOneSecond) {
  Build();
  Employee* employee = game.EmployeeAt(0, 0, false);
  game.HireRow(staff, employee, 100);
  game.Frame();
  ASSERT_FALSE(staff->hireCircle->activeSelf());
  employee->Unlock();
  EXPECT_TRUE(employee->isUnlock);
  // The unlock is saved under a key of its own, apart from the level under Employee0, so being
  // available and being hired are kept as separate facts.
  EXPECT_EQ(SceneData::GetInt("Employee0Unlock"), 1);
  EXPECT_TRUE(staff->hireCircle->activeSelf());
  EXPECT_TRUE(staff->staffCVC->activeSelf());
  EXPECT_TRUE(staff->unlockEffect->isPlaying());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::CVC);
  // Just past the one second of the shot, after which the screen must belong to the main view
  // again.
  game.Step(1.05f);
  EXPECT_FALSE(staff->staffCVC->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);

  employee->Unlock();  // a second unlock changes nothing
  // A repeated shot would take the screen from the player again for an employee already presented.
  EXPECT_FALSE(staff->staffCVC->activeSelf());
}

TEST_F(StaffPanelTest, UnlockingWhileAPanelHoldsTheScreenShowsTheCircleWithoutTheShot) {
  Build();
  Employee* employee = game.EmployeeAt(0, 0, false);
  game.HireRow(staff, employee, 100);
  game.Frame();
  // The staff panel is open (the game paused) when the employee becomes available.
  staff->ShowUpgradePanel();
  employee->Unlock();
  EXPECT_TRUE(staff->hireCircle->activeSelf());
  EXPECT_TRUE(staff->unlockEffect->isPlaying());
  // The shot would put CVC in curUIPanel, and the close button acts only while that says Staff.
  // The panel could then not be closed and the game would stay paused.
  EXPECT_FALSE(staff->staffCVC->activeSelf());
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
  // So the panel still closes, and the game runs on.
  staff->CloseBtnOnclick();
  // Time for the page to shrink, since the pause is lifted at the end of that animation.
  game.Step(0.3f);
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Main);
  EXPECT_GT(game.scene().time.timeScale, 0.0f);
}

TEST_F(StaffPanelTest, ThePlayerReachesThePanelThroughItsPadHooks) {
  Build();
  game.HireRow(staff, game.EmployeeAt(0, 0, true), 100);
  game.Frame();
  // Checked with ASSERT so that an unset hook ends the test here and is not called.
  ASSERT_TRUE(PlayerController::onShowUpgradePanel);
  PlayerController::onShowUpgradePanel();
  EXPECT_EQ(MainManager::curUIPanel, UIPanel::Staff);
  EXPECT_TRUE(staff->upgradePanel->activeSelf());
  ASSERT_TRUE(Character::hireCirclePoint);
  // Compares addresses: the hook must hand out the transform of the pad itself, not that of
  // another object.
  EXPECT_EQ(Character::hireCirclePoint(), &staff->hireCircle->transform);
}

}  // namespace
