// The notice the player sees while the progress of a run is not being saved: another
// program takes the store's write lock while Scene1 plays. No frame waits for it, a
// plate under the money counter names the cause, and once the lock is gone the plate
// goes and the store holds the wallet as the game has it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "e2e/scene1_game.h"

namespace {

using e2e::Scene1Game;

TEST(SaveNotice, ThePlayerIsToldWhileTheSaveIsHeldAndNothingIsLost) {
  Scene1Game g;
  g.Load();
  g.CloseSelfOpeningPanels();
  engine::GameObject* plate = g.FindAny("SaveNoticePlate");
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(plate->activeInHierarchy());

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((g.dataDir() + "/prefs.sqlite").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::int32_t before = g.wallet()->moneyCount;
  g.wallet()->UpdateAndSaveMoneyData(50);
  g.Step(3.0f);
  EXPECT_TRUE(plate->activeInHierarchy()) << "the player was not told";
  auto* text = plate->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->DisplayText().find("in use by another program"), std::string::npos) << text->DisplayText();

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  g.Step(1.0f);
  EXPECT_FALSE(plate->activeInHierarchy());
  const std::int32_t money = g.wallet()->moneyCount;
  EXPECT_GE(money, before + 50);
  g.Kill();
  EXPECT_EQ(Scene1Game::SavedMoney(), money);
}

}  // namespace
