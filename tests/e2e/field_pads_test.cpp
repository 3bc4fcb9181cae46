// An employee at a field that turns one good into another (bees fed sunflowers give
// honey, sheep fed corn give wool): the field's output pad lies beside the input pad
// the employee feeds, and a pad grows while someone stands on it, so an employee who
// came in across the output pad's corner may still stand on it once it has fed the
// field. A trip for the rack that field stocks then begins on a pad the employee
// already stands on: it still takes the goods and carries them on.
#include <gtest/gtest.h>

#include <string>

#include "e2e/scene1_game.h"
#include "staff/employee.h"
#include "store/rack.h"

namespace {

using e2e::Scene1Game;

struct FieldCase {
  const char* employee;
  const char* field;  // the field with goods on its output pad
  const char* rack;   // the rack it stocks
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.employee << " at " << c.field; }

class FieldPads : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldPads, AnEmployeeStandingOnTheOutputPadWhenItsTripBeginsTakesTheGoodsToTheRack) {
  const FieldCase& c = GetParam();
  Scene1Game g;
  AreaData built;
  built.areaState = AreaState::Build;
  for (const char* area : {"CheckoutCounter0", c.rack})
    engine::Prefs::Global().SetString(std::string("Scene1/") + area, built.ToJson());
  AreaData field = built;
  field.getCount = 5;  // goods waiting on the output pad
  engine::Prefs::Global().SetString(std::string("Scene1/") + c.field, field.ToJson());
  engine::Prefs::Global().SetInt("Scene1/Novice", 5);
  Scene1Game::SaveHired(c.employee);
  g.Load();
  g.CloseSelfOpeningPanels();

  auto* employee = g.Find<Employee>(c.employee);
  auto* area = g.Find(c.field);
  auto* rack = g.Find<Rack>(c.rack);
  ASSERT_NE(employee, nullptr);
  ASSERT_NE(area, nullptr);
  ASSERT_NE(rack, nullptr);
  ASSERT_NE(area->GetPoint, nullptr);
  ASSERT_TRUE(rack->stack.empty());
  ASSERT_TRUE(employee->gameObject()->activeInHierarchy());
  // Before its next choice, the employee stands on the output pad, off its middle,
  // towards the input pad, as one who has just fed the field does.
  const engine::Vec3 out = area->GetPoint->Position(), in = area->PushPoint->Position();
  const engine::Vec3 toIn = (in - out) * (0.6f / e2e::FlatDistance(in, out));
  employee->transform()->SetPosition(out + toIn);

  // Its longest standing with no wait running: on a pad and when idle for want of
  // work a wait always runs, so standing without one is a stall.
  double stillSince = -1, longestStill = 0;
  engine::Vec3 last = employee->transform()->Position();
  g.onFrame = [&] {
    const double now = g.scene().time.time;
    const engine::Vec3 here = employee->transform()->Position();
    const bool still = e2e::FlatDistance(here, last) < 1e-4f && !employee->employeeTween.IsActive();
    last = here;
    if (!still) {
      stillSince = -1;
      return;
    }
    if (stillSince < 0) stillSince = now;
    longestStill = std::max(longestStill, now - stillSince);
  };
  const bool stocked = g.StepUntil([&] { return !rack->stack.empty(); }, 20);
  EXPECT_TRUE(stocked) << c.employee << " never brought the goods of " << c.field << " to " << c.rack
                       << "; its errand: " << (employee->tarArea ? employee->tarArea->gameObject()->name : "none");
  EXPECT_LT(longestStill, 3.0) << c.employee << " stood still for " << longestStill << " s";
}

INSTANTIATE_TEST_SUITE_P(FirstShop, FieldPads,
                         ::testing::Values(FieldCase{"Employee0", "BeeField0", "HoneyRack0"},
                                           FieldCase{"Employee1", "SheepField0", "WoolRack0"}),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.field); });

}  // namespace
