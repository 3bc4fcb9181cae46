// Numbers as text the same way on every platform: the shortest float text reads back
// as the same float, and a plain decimal parses only when it is all of the text.
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

TEST(NumberText, ShortestFloatTextIsTheShortestThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"},         {1.5f, "1.5"},       {-3.0f, "-3"},
               {0.0f, "0"},           {1e10f, "1e+10"},    {1.0f / 3, "0.33333334"},
               {123456.0f, "123456"}, {2.5e-6f, "2.5e-06"}};
  for (const auto& c : cases) EXPECT_EQ(engine::ShortestFloatText(c.value), c.text) << c.text;
}

TEST(NumberText, EveryFloatTextReadsBackAsTheSameFloat) {
  for (float v : {3.14159265f, 1e-30f, 7e37f, -0.0625f, 100.25f, std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::denorm_min()}) {
    const std::string text = engine::ShortestFloatText(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
}

TEST(NumberText, ParseDecimalTakesOnlyAWholeNumberText) {
  double out = 0;
  EXPECT_TRUE(engine::ParseDecimal("12.25", out));
  EXPECT_DOUBLE_EQ(out, 12.25);
  EXPECT_TRUE(engine::ParseDecimal("7", out));
  EXPECT_DOUBLE_EQ(out, 7);
  for (const char* bad : {"", "12x", "1.5 ", "abc"}) EXPECT_FALSE(engine::ParseDecimal(bad, out)) << bad;
}

}  // namespace
