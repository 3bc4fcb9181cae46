// Rich-text colour spans, script runs and right-to-left ordering (no fonts needed).
#if defined(FTS_HAVE_RENDER)
#include "render/text_runs.h"

#include <gtest/gtest.h>

namespace {

using render::FontFace;

// Runs the parser and the splitter on one line and keeps only the runs. Tests that need the line's
// direction call SplitRuns themselves.
std::vector<render::TextRun> Runs(const std::string& text, const std::string& hint = "") {
  return render::SplitRuns(render::ParseRichText(text), hint).runs;
}

TEST(RichText, ColorSpansGetTheirColour) {
  const auto spans = render::ParseRichText("Sold <color=#87EB48>+1</color> sunflower");
  // The spaces around the tags stay in the outer spans, so putting the spans together gives back
  // the visible text exactly.
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].text, "Sold ");
  EXPECT_FALSE(spans[0].hasColor);
  EXPECT_EQ(spans[1].text, "+1");
  ASSERT_TRUE(spans[1].hasColor);
  EXPECT_EQ(spans[1].color, engine::Color::FromBytes(0x87, 0xEB, 0x48));
  EXPECT_EQ(spans[2].text, " sunflower");
  EXPECT_FALSE(spans[2].hasColor);
}

TEST(RichText, NestingAlphaNamesAndDroppedTags) {
  const auto spans = render::ParseRichText("<b>A</b><color=#FF000080>B<color=yellow>C</color>D</color>");
  // The bold tags disappear without leaving text. Eight hex digits carry alpha in the last pair,
  // and closing the inner colour brings back the outer one, so D looks like B.
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].text, "A");
  EXPECT_EQ(spans[1].color, engine::Color::FromBytes(255, 0, 0, 0x80));
  EXPECT_EQ(spans[2].color, engine::Color::FromBytes(255, 255, 0));
  EXPECT_EQ(spans[3].text, "D");
  EXPECT_EQ(spans[3].color, spans[1].color);
}

TEST(RichText, StrayBracketsStayText) {
  const auto spans = render::ParseRichText("a < b <color=nonsense>c</color> > d</color>");
  ASSERT_EQ(spans.size(), 1u);
  // An opening tag with an unknown colour stays as plain text, while both closing tags are
  // dropped. With no colour change left, everything is one span.
  EXPECT_EQ(spans[0].text, "a < b <color=nonsense>c > d");
}

TEST(RichText, LinesSplitAtNewlinesKeepingColours) {
  const auto lines = render::SplitLines(render::ParseRichText("one <color=#00FF00>two\nthree</color>\n\nfour"));
  // The newlines themselves are removed, and two in a row leave an empty line between them, so the
  // vertical spacing is kept.
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[0][1].text, "two");
  ASSERT_EQ(lines[1].size(), 1u);
  EXPECT_EQ(lines[1][0].text, "three");
  // The colour opened on the first line is still in force after the newline.
  EXPECT_TRUE(lines[1][0].hasColor);
  EXPECT_TRUE(lines[2].empty());
  EXPECT_EQ(lines[3][0].text, "four");
}

TEST(ScriptRuns, OneFacePerScript) {
  struct Case {
    std::string text, hint;
    std::vector<FontFace> faces;
  };
  // The hint settles which face draws Han characters, which Chinese and Japanese share. Kana can
  // only be Japanese and win over a hint that says otherwise.
  const Case cases[] = {
      {"Farm to Shelf 100", "", {FontFace::Latin}},
      {"Привет, мир", "", {FontFace::Latin}},
      {"खेत से दुकान", "", {FontFace::Devanagari}},
      {"农场到货架", "ChineseSimplified", {FontFace::ChineseSimplified}},
      {"農場到貨架", "ChineseTraditional", {FontFace::ChineseTraditional}},
      {"漢字", "Japanese", {FontFace::Japanese}},
      {"ひまわり畑", "ChineseSimplified", {FontFace::Japanese}},  // kana decide the face
      {"해바라기 밭", "", {FontFace::Korean}},
      {"Lv.3 升级", "ChineseSimplified", {FontFace::Latin, FontFace::ChineseSimplified}},
  };
  for (const Case& c : cases) {
    const auto runs = Runs(c.text, c.hint);
    ASSERT_EQ(runs.size(), c.faces.size()) << c.text;
    std::string joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].face, c.faces[i]) << c.text << " run " << i;
      EXPECT_FALSE(runs[i].rightToLeft()) << c.text;
      joined += runs[i].text;
    }
    // Joining the runs must give the input back, so no character, space or punctuation mark is
    // lost or doubled at a boundary.
    EXPECT_EQ(joined, c.text);
  }
}

// These are the four-letter ISO 15924 script codes. They are separate from the face: Hira and Hani
// text can both be drawn with the Japanese one.
TEST(ScriptRuns, ShaperScriptNames) {
  EXPECT_STREQ(Runs("مرحبا")[0].script, "Arab");
  EXPECT_STREQ(Runs("नमस्ते")[0].script, "Deva");
  EXPECT_STREQ(Runs("ひらがな")[0].script, "Hira");
  EXPECT_STREQ(Runs("한국어")[0].script, "Hang");
  EXPECT_STREQ(Runs("汉字")[0].script, "Hani");
}

TEST(ScriptRuns, NumbersInArabicReadLeftToRight) {
  // "You have 100 $": the number and the sign are their own left-to-right runs.
  const render::LineRuns line = render::SplitRuns(render::ParseRichText("لديك 100 $"), "");
  // The first letter with a direction is Arabic, and it sets the direction of the whole line.
  EXPECT_TRUE(line.rightToLeft);
  ASSERT_EQ(line.runs.size(), 3u);
  EXPECT_EQ(line.runs[0].text, "لديك ");
  EXPECT_EQ(line.runs[0].face, FontFace::Arabic);
  EXPECT_TRUE(line.runs[0].rightToLeft());
  EXPECT_EQ(line.runs[1].text, "100");
  EXPECT_FALSE(line.runs[1].rightToLeft());
  // A space parts the sign from the number, so it takes the direction of the line instead of
  // joining the run of 100.
  EXPECT_EQ(line.runs[2].text, " $");
  EXPECT_TRUE(line.runs[2].rightToLeft());
}

TEST(ScriptRuns, CurrencySignsStickToTheirNumber) {
  const render::LineRuns line = render::SplitRuns(render::ParseRichText("السعر $1,500 الآن"), "");
  ASSERT_EQ(line.runs.size(), 3u);
  // A sign that touches its digits joins their left-to-right run, and so does the comma between
  // digits. Otherwise the price would be torn apart on screen.
  EXPECT_EQ(line.runs[1].text, "$1,500");
  EXPECT_EQ(line.runs[1].face, FontFace::Latin);
  EXPECT_FALSE(line.runs[1].rightToLeft());
}

TEST(ScriptRuns, ColourSpansSplitRuns) {
  const auto runs = Runs("Get <color=#87EB48>+1</color> now");
  // Face and direction are the same throughout, so the colour alone causes the two splits.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "+1");
  EXPECT_TRUE(runs[1].hasColor);
  EXPECT_FALSE(runs[0].hasColor);
}

TEST(ScriptRuns, NeutralsFallBackWhenTheFaceLacksTheGlyph) {
  // A face without '!' leaves it to NotoSans.
  const render::GlyphCheck noBang = [](FontFace f, char32_t c) { return !(f == FontFace::Devanagari && c == '!'); };
  // The check answers whether a face has a glyph, and here it refuses only '!' in the Devanagari
  // face. The mark then gets a run of its own in the Latin face.
  const auto runs = render::SplitRuns(render::ParseRichText("नमस्ते!"), "", noBang).runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].text, "!");
  EXPECT_EQ(runs[1].face, FontFace::Latin);
}

TEST(DisplayOrder, RightToLeftLinesReverseTheirRuns) {
  render::LineRuns line = render::SplitRuns(render::ParseRichText("لديك 100 $"), "");
  // Reorders the runs in place, from reading order to left-to-right screen order. The text inside
  // each run stays in reading order.
  render::ToDisplayOrder(line.runs);
  ASSERT_EQ(line.runs.size(), 3u);
  EXPECT_EQ(line.runs[0].text, " $");  // leftmost on screen
  EXPECT_EQ(line.runs[1].text, "100");
  EXPECT_EQ(line.runs[2].text, "لديك ");
}

TEST(DisplayOrder, LatinInsideArabicKeepsItsOwnOrder) {
  // Arabic, then "Lv 3" (letters and a number at level 2), then Arabic; the spaces
  // between the two directions belong to the Arabic words.
  render::LineRuns line = render::SplitRuns(render::ParseRichText("مستوى Lv 3 جديد"), "");
  ASSERT_EQ(line.runs.size(), 3u);
  // Even levels read left to right and odd ones right to left. The Arabic around it is at level 1,
  // so Latin inside it is raised to 2.
  EXPECT_EQ(line.runs[1].level, 2);
  render::ToDisplayOrder(line.runs);
  std::string visual;
  for (const auto& r : line.runs) visual += "[" + r.text + "]";
  EXPECT_EQ(visual, "[ جديد][Lv 3][مستوى ]");
}

TEST(DisplayOrder, LeftToRightLinesKeepTheirOrder) {
  render::LineRuns line = render::SplitRuns(render::ParseRichText("Hello مرحبا world"), "");
  EXPECT_FALSE(line.rightToLeft);
  render::ToDisplayOrder(line.runs);
  // Only the Arabic run has an odd level, and reversing a single run does not move it among its
  // neighbours.
  ASSERT_EQ(line.runs.size(), 3u);
  EXPECT_EQ(line.runs[0].text, "Hello ");
  EXPECT_EQ(line.runs[1].face, FontFace::Arabic);
  EXPECT_TRUE(line.runs[1].rightToLeft());
  EXPECT_EQ(line.runs[2].text, " world");
}

TEST(Utf8, BadBytesReadAsReplacement) {
  // The literal is in two pieces because a hex escape takes every hex digit that follows: joined
  // up, the b would become part of \xFF.
  const std::string s =
      "a\xC3\xA9\xFF"
      "b";
  std::size_t i = 0;
  EXPECT_EQ(render::NextCodePoint(s, i), U'a');
  EXPECT_EQ(render::NextCodePoint(s, i), U'\u00E9');
  // 0xFF can never occur in UTF-8. It uses up exactly one byte, so reading picks up again at b and
  // i goes 1, 3, 4, 5.
  EXPECT_EQ(render::NextCodePoint(s, i), U'\uFFFD');
  EXPECT_EQ(render::NextCodePoint(s, i), U'b');
  EXPECT_EQ(i, s.size());
}

}  // namespace
#endif
