// Window pixels to reference units, and the keyboard direction.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include "render/reference_mapping.h"
#include "render/window.h"

namespace {

// One point in both systems. Window y grows downwards and reference y grows upwards, so the two
// run opposite ways.
struct MappingCase {
  int width, height;
  float windowX, windowY;  // pixels from the top left
  float refX, refY;
};

// The window's height spans 1920 units, so 540 x 960 gives 0.5 px per unit. At 1920 x 1080 the
// scale is 0.5625: 1080 units take 607.5 px, and the other 1312.5 px split into 656.25 on each
// side.
TEST(ReferenceMapping, FitsTheHeightAndCentresTheWidth) {
  const MappingCase cases[] = {
      {540, 960, 0, 960, 0, 0},                                             // bottom left corner
      {540, 960, 270, 480, 540, 960},                                       // centre
      {540, 960, 540, 0, 1080, 1920},                                       // top right corner
      {1080, 1920, 108, 1720, 108, 200}, {1920, 1080, 960, 540, 540, 960},  // wide window: centre stays centre
      {1920, 1080, 656.25f, 1080, 0, 0},                                    // reference x = 0 sits 656.25 px in
      {400, 960, 0, 960, 140, 0},                                           // narrow window: the sides are cut off
  };
  for (const MappingCase& c : cases) {
    const render::ReferenceMapping m = render::ReferenceMapping::ForWindow(c.width, c.height);
    const engine::Vec2 r = m.ToReference(c.windowX, c.windowY);
    EXPECT_NEAR(r.x, c.refX, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.y, c.refY, 0.01f) << c.width << "x" << c.height;
    // Starts from the computed point, not the table's, so the two conversions must undo each
    // other.
    const engine::Vec2 back = m.ToWindow(r);
    EXPECT_NEAR(back.x, c.windowX, 0.01f);
    EXPECT_NEAR(back.y, c.windowY, 0.01f);
  }
}

// The range is in reference units: 400 px at 0.5 px per unit show 800 of the 1080, losing 140 on
// each side, so 140 to 940 remain.
TEST(ReferenceMapping, VisibleRangeOfWideAndNarrowWindows) {
  const auto wide = render::ReferenceMapping::ForWindow(1920, 1080);
  EXPECT_LT(wide.visibleLeft(), 0.0f);
  EXPECT_GT(wide.visibleRight(), 1080.0f);
  const auto narrow = render::ReferenceMapping::ForWindow(400, 960);
  EXPECT_NEAR(narrow.visibleLeft(), 140.0f, 0.01f);
  EXPECT_NEAR(narrow.visibleRight(), 940.0f, 0.01f);
}

// The flags run left, right, up, down, with up as +y. Opposite keys sum to zero, which must stay
// zero although it has no direction to normalize.
TEST(KeyDirection, IsNormalizedAndCancelsOut) {
  EXPECT_EQ(render::DirectionFromKeys(false, false, false, false), (engine::Vec2{0, 0}));
  EXPECT_EQ(render::DirectionFromKeys(false, true, false, false), (engine::Vec2{1, 0}));
  EXPECT_EQ(render::DirectionFromKeys(false, false, false, true), (engine::Vec2{0, -1}));
  EXPECT_EQ(render::DirectionFromKeys(true, true, false, false), (engine::Vec2{0, 0}));
  // Left and up sum to (-1, 1), of length 1.41, which normalizing brings to about (-0.71, 0.71).
  const engine::Vec2 diag = render::DirectionFromKeys(true, false, true, false);
  EXPECT_NEAR(diag.Length(), 1.0f, 1e-5f);
  EXPECT_LT(diag.x, 0);
  EXPECT_GT(diag.y, 0);
}

}  // namespace
#endif
