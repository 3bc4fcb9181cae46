// A damaged save loaded by the real Scene1: every area whose record lost one member
// stays built, the claimed quests that can still be read stay claimed, money stored
// below zero reads as empty, and each mend is logged under its key and stored mended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/area.h"
#include "areas/build_area.h"
#include "core/main_manager.h"
#include "e2e/scene1_game.h"
#include "engine/log.h"
#include "progression/main_quests.h"

namespace {

using e2e::Scene1Game;

// One member of a built record spoiled in the ways a save gets damaged.
const char* const kDamagedBuiltRecords[] = {
    R"({"areaState":2,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":1099511627776})",
    R"({"areaState":2,"needMoney":0.5,"pushCount":0,"pushCount1":0,"getCount":1.5})",
    R"({"areaState":2,"needMoney":NaN,"pushCount":0,"pushCount1":0,"getCount":0})",
    R"({"areaState":2,"needMoney":0,"pushCount":[3],"pushCount1":0,"getCount":0})",
    R"({"areaState":2.5,"needMoney":0,"pushCount":0,"pushCount1":0,"getCount":0})",
    R"({"areaState":2,"needMoney":0,"pushCount":0,"getCount":0})",
};

Area* AreaWithKey(Scene1Game& g, const std::string& key) {
  for (const auto& o : g.scene().objects())
    if (Area* a = o->isDestroyed() ? nullptr : o->GetComponent<Area>(); a && a->SaveKey() == key) return a;
  return nullptr;
}

TEST(DamagedSave, EachDamagedMemberCostsOnlyItselfAndIsLogged) {
  Scene1Game g;
  Scene1Game::SaveEveryAreaBuilt();
  std::vector<std::string> damaged;
  std::size_t next = 0;
  for (const AreaDescription& a : Scene1Game::Description().areas) {
    // Racks and fields: the first areas of each kind the quests count.
    if (next == std::size(kDamagedBuiltRecords)) break;
    if (a.Key().find("RecycleCan") != std::string::npos) continue;
    engine::Prefs::Global().SetString("Scene1/" + a.Key(), kDamagedBuiltRecords[next++]);
    damaged.push_back(a.Key());
  }
  ASSERT_EQ(damaged.size(), std::size(kDamagedBuiltRecords));
  // 23 quests; this list is cut short after its eighth entry, and its fifth is no flag.
  engine::Prefs::Global().SetString("Scene1/" + MainQuests::SaveKey(), R"([true,true,true,true,"yes",true,true,fal)");
  engine::Prefs::Global().SetInt("Scene1/moneyCount", -500);

  engine::Log::Capture log;
  g.Load();
  g.Step(0.5f);

  for (const std::string& key : damaged) {
    Area* area = AreaWithKey(g, key);
    ASSERT_NE(area, nullptr) << key;
    EXPECT_EQ(area->areaData.areaState, AreaState::Build) << key << " was unbuilt for one bad member";
    EXPECT_EQ(area->areaData.needMoney, 0) << key;
    EXPECT_FALSE(area->buildArea && area->buildArea->gameObject()->activeInHierarchy()) << key << " is for sale again";
    EXPECT_TRUE(log.Contains("Scene1/" + key)) << "no word of the mend of " << key;
    // Stored mended, so the next start reads it clean.
    const auto stored = Scene1Game::SavedArea(key);
    ASSERT_TRUE(stored.has_value()) << key;
    std::vector<std::string> mended;
    AreaData::FromJson(engine::Prefs::Global().GetString("Scene1/" + key), 0, &mended);
    EXPECT_TRUE(mended.empty()) << key << " stored as " << engine::Prefs::Global().GetString("Scene1/" + key);
  }

  MainQuests* quests = MainQuests::InstanceIfExists();
  ASSERT_NE(quests, nullptr);
  const std::vector<bool> claimed(quests->questAcquireStateList.begin(), quests->questAcquireStateList.begin() + 8);
  EXPECT_EQ(claimed, (std::vector<bool>{true, true, true, true, false, true, true, false}));
  EXPECT_TRUE(log.Contains("Scene1/" + MainQuests::SaveKey()));

  EXPECT_EQ(g.wallet()->moneyCount, 0);
  EXPECT_EQ(Scene1Game::SavedMoney(), 0);
  EXPECT_TRUE(log.Contains("Scene1/moneyCount"));
}

}  // namespace
