// A built shop left to its staff: two employees carry goods and two cashiers sell,
// with no player input, for ten minutes of game time.
#include <gtest/gtest.h>

#include "e2e/scene1_game.h"
#include "production/bread_machine.h"
#include "store/rack.h"

namespace {

using e2e::Scene1Game;

// Counts the rises and falls of a pile between frames.
struct PileWatch {
  int last = 0;
  int added = 0, removed = 0;
  std::vector<double> addedAt;  // when goods arrived (once per rise)
  void Observe(std::size_t count, double now) {
    const int n = static_cast<int>(count);
    if (n > last) {
      added += n - last;
      addedAt.push_back(now);
    }
    if (n < last) removed += last - n;
    last = n;
  }
};

TEST(ShopProduction, TwoEmployeesKeepTheRacksStockedAndBreadIsMadeAndSoldForTenMinutes) {
  Scene1Game g;
  Scene1Game::SaveEveryAreaBuilt();
  Scene1Game::SaveAllStaffHired();
  g.frameLength = 1.0f / 30;
  g.Load();
  g.CloseSelfOpeningPanels();

  auto* breadMachine = g.Find<BreadMachine>("BreadMachine0");
  ASSERT_NE(breadMachine, nullptr);
  std::vector<Rack*> racks = g.scene().FindObjectsOfType<Rack>();
  ASSERT_EQ(racks.size(), 7u);
  std::vector<CheckoutCounter*> counters = g.scene().FindObjectsOfType<CheckoutCounter>();
  ASSERT_EQ(counters.size(), 2u);

  PileWatch honey, flour, bread;
  std::map<Rack*, PileWatch> shelves;
  std::vector<e2e::SaleWatch> sales;
  for (CheckoutCounter* c : counters) sales.emplace_back(c);
  int cycles = 0;  // honey and corn flour leaving the machine together: one bread begun
  g.onFrame = [&] {
    const double now = g.scene().time.time;
    const int honeyBefore = honey.last, flourBefore = flour.last;
    honey.Observe(breadMachine->honeyStack.size(), now);
    flour.Observe(breadMachine->cornFlourStack.size(), now);
    if (honey.last < honeyBefore && flour.last < flourBefore) ++cycles;
    bread.Observe(breadMachine->breadStack.size(), now);
    for (Rack* r : racks) shelves[r].Observe(r->stack.size(), now);
    for (auto& s : sales) s.Observe();
  };
  const double start = g.scene().time.time;
  g.Step(600);
  const double end = g.scene().time.time;
  EXPECT_GE(end - start, 599.0) << "the game stood still";

  // Bread is made from one honey and one corn flour each.
  EXPECT_GT(honey.added, 0) << "no honey reached the bread machine";
  EXPECT_GT(flour.added, 0) << "no corn flour reached the bread machine";
  EXPECT_GT(bread.added, 0) << "no bread was made";
  EXPECT_GE(cycles, bread.added);
  EXPECT_LE(cycles, bread.added + 1);

  Rack* breadRack = g.Find<Rack>("BreadRack0");
  ASSERT_NE(breadRack, nullptr);
  EXPECT_GT(shelves[breadRack].added, 0) << "no bread reached the bread rack";
  EXPECT_GT(shelves[breadRack].removed, 0) << "no customer took bread";
  // Every rack is stocked, and stocking goes on to the end: deliveries in every two minutes.
  constexpr int kSpans = 5;
  std::vector<int> deliveries(kSpans, 0);
  for (Rack* r : racks) {
    EXPECT_GT(shelves[r].added, 0) << r->gameObject()->name << " was never stocked";
    for (double t : shelves[r].addedAt) deliveries[std::min(kSpans - 1, static_cast<int>((t - start) / 120))] += 1;
  }
  for (int i = 0; i < kSpans; ++i)
    EXPECT_GT(deliveries[i], 0) << "no rack was stocked from minute " << 2 * i << " to minute " << 2 * i + 2;

  // Customers pay for bread at the tills, and each sale adds its price to the till
  // (thieves may empty a till in between, so totals are compared sale by sale).
  int breadSold = 0, salesMade = 0, checked = 0;
  for (auto& s : sales) {
    breadSold += s.sold[ItemType::Bread];
    salesMade += s.sales;
    checked += s.matched;
    EXPECT_EQ(s.mismatched, 0) << "a sale did not add its price to the till";
  }
  EXPECT_GT(salesMade, 10);
  EXPECT_GT(checked, 0);
  EXPECT_GT(breadSold, 0) << "no bread was sold";
}

}  // namespace
