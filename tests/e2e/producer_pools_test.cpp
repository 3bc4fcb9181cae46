// The pools the real Scene1's producers draw their goods from: a newly made wool, corn
// flour or bread is asked for under "wool", "cornFlour" or "bread", a pool of its own,
// while the piles rebuilt at start use the goods' own names, as honey and oil always do.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "e2e/scene1_game.h"
#include "production/bee_field.h"
#include "production/bread_machine.h"
#include "production/corn_flour_machine.h"
#include "production/sheep_field.h"
#include "production/sunflower_oil_machine.h"

namespace {

using e2e::Scene1Game;

using Pile = const std::vector<Item*>*;
// The output pile of the producer of type T named `area` on the scene.
template <class T>
std::function<Pile(Scene1Game&)> Output(const char* area, Pile (*pile)(T&)) {
  return [area, pile](Scene1Game& g) -> Pile {
    T* producer = g.Find<T>(area);
    return producer ? pile(*producer) : nullptr;
  };
}

TEST(ProducerPools, NewWoolCornFlourAndBreadComeFromPoolsOfTheirOwn) {
  const struct {
    const char* area;
    std::function<Pile(Scene1Game&)> output;
    const char* restoredName;  // of the good rebuilt on the output pile at start
    const char* newName;       // of the good made by a cycle
  } cases[] = {
      {"SheepField0", Output<SheepField>("SheepField0", [](SheepField& p) -> Pile { return &p.woolStack; }), "Wool",
       "wool"},
      {"CornFlourMachine0",
       Output<CornFlourMachine>("CornFlourMachine0", [](CornFlourMachine& p) -> Pile { return &p.cornFlourStack; }),
       "CornFlour", "cornFlour"},
      {"BreadMachine0", Output<BreadMachine>("BreadMachine0", [](BreadMachine& p) -> Pile { return &p.breadStack; }),
       "Bread", "bread"},
      {"BeeField0", Output<BeeField>("BeeField0", [](BeeField& p) -> Pile { return &p.honeyStack; }), "Honey", "Honey"},
      {"SunflowerOilMachine0",
       Output<SunflowerOilMachine>("SunflowerOilMachine0",
                                   [](SunflowerOilMachine& p) -> Pile { return &p.sunflowerOilStack; }),
       "SunflowerOil", "SunflowerOil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    Scene1Game g;
    AreaData data;
    data.areaState = AreaState::Build;
    data.needMoney = 0;
    data.pushCount = 2;
    data.pushCount1 = 2;
    data.getCount = 1;
    engine::Prefs::Global().SetString(std::string("Scene1/") + c.area, data.ToJson());
    g.Load();
    g.CloseSelfOpeningPanels();
    Pile pile = c.output(g);
    ASSERT_NE(pile, nullptr);
    ASSERT_EQ(pile->size(), 1u) << "the saved output was not rebuilt";
    ASSERT_TRUE(g.StepUntil([&] { return pile->size() >= 2; }, 10)) << "nothing was made";
    EXPECT_EQ((*pile)[0]->gameObject()->name, c.restoredName);
    EXPECT_EQ((*pile)[1]->gameObject()->name, c.newName);
  }
}

}  // namespace
