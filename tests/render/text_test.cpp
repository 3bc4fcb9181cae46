// Text layout and rasterizing with the Noto fonts (SDL_ttf; no display needed).
#if defined(FTS_HAVE_RENDER)
#include "render/text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace {

// Rasterizes strings into RGBA buffers in memory and checks what the pixels show (size, ink,
// colour) instead of comparing them with stored images. The first group of tests draws through one
// renderer built on the default fonts, while the fallback tests edit a font table, build their own
// renderer from it and read the captured log. Ink thresholds are loose on purpose-built strings,
// so they tell blank from drawn text and do not pin exact shapes.
class TextTest : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so no test measures text without fonts.
  void SetUp() override {
    if (!text.hasFonts()) GTEST_SKIP() << "Noto fonts are not installed";
  }
  struct Picture {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Starts at byte 3, the alpha of the first RGBA pixel, and steps by whole pixels. Faint
    // antialiased edges (alpha 128 or less) do not count as ink.
    int Covered() const {
      int n = 0;
      for (std::size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 128;
      return n;
    }
  };
  // The result of Rasterize is dropped: a Picture starts at 0 x 0 with no pixels, so a draw that
  // writes nothing reads as empty.
  Picture Draw(const std::string& s, render::TextStyle style = {}) {
    Picture p;
    text.Rasterize(s, style, p.rgba, p.w, p.h);
    return p;
  }
  render::TextRenderer text{false};
};

TEST_F(TextTest, LatinTextHasInkAndASensibleSize) {
  render::TextStyle style;
  style.pixelSize = 32;
  const Picture p = Draw("Farm to Shelf", style);
  // Thirteen characters between 150 and 400 px wide means roughly 12 to 31 px each at size 32,
  // which leaves room for differences between font releases.
  EXPECT_GT(p.w, 150);
  EXPECT_LT(p.w, 400);
  EXPECT_GE(p.h, 32);
  EXPECT_LT(p.h, 64);
  EXPECT_GT(p.Covered(), 300);
  // Measuring and drawing must agree to the pixel for a single line without wrapping.
  EXPECT_EQ(text.MeasureLine("Farm to Shelf", style), p.w);
}

TEST_F(TextTest, EmptyTextGivesNothing) {
  const Picture p = Draw("");
  EXPECT_EQ(p.w, 0);
  // Markup without content counts as empty too: the tags themselves must not be drawn.
  EXPECT_EQ(Draw("<color=#FF0000></color>").w, 0);
}

TEST_F(TextTest, WrapsAtTheWidthAndHonoursNewlines) {
  render::TextStyle style;
  style.pixelSize = 24;
  const Picture one = Draw("one line", style);
  const Picture two = Draw("one\nline", style);
  EXPECT_GT(two.h, one.h * 3 / 2);
  style.wrapWidth = 200;
  const Picture wrapped = Draw("Grow sunflowers, carry them to the rack and sell them to customers", style);
  EXPECT_LE(wrapped.w, 200 + 4);
  EXPECT_GT(wrapped.h, one.h * 3);
  // CJK breaks between characters.
  const Picture cjk = Draw("种植向日葵并把它们搬到货架上卖给顾客", style);
  EXPECT_LE(cjk.w, 200 + 4);
  // The sentence has no spaces. Its 18 full-width characters take about 432 px at size 24, so a
  // width of 200 needs at least three lines.
  EXPECT_GT(cjk.h, one.h * 2);
}

TEST_F(TextTest, ColourSpansColourTheirGlyphs) {
  render::TextStyle style;
  style.pixelSize = 40;
  style.color = {1, 1, 1, 1};
  const Picture p = Draw("AA <color=#87EB48>+1</color>", style);
  int green = 0, white = 0;
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    // Only nearly opaque pixels are judged, so blended edges count for neither colour.
    if (p.rgba[i + 3] < 250) continue;
    const int r = p.rgba[i], g = p.rgba[i + 1], b = p.rgba[i + 2];
    // Each channel may be off by up to 7. The comparison yields 0 or 1, which is added to the
    // count.
    green += std::abs(r - 0x87) < 8 && std::abs(g - 0xEB) < 8 && std::abs(b - 0x48) < 8;
    white += r > 245 && g > 245 && b > 245;
  }
  EXPECT_GT(green, 30);
  EXPECT_GT(white, 30);
}

TEST_F(TextTest, ArabicIsShapedJoined) {
  render::TextStyle style;
  style.pixelSize = 40;
  // Joined letters take their narrow middle forms; unshaped they would sit side by side.
  EXPECT_LT(text.MeasureLine("ببب", style), 3 * text.MeasureLine("ب", style) * 9 / 10);
  EXPECT_GT(Draw("لديك 100 $", style).Covered(), 100);
}

TEST_F(TextTest, DevanagariConjunctsForm) {
  render::TextStyle style;
  style.pixelSize = 40;
  // If the cluster were laid out as separate pieces, both sides would be equal and the strict
  // comparison would fail.
  EXPECT_LT(text.MeasureLine("क्ष", style), text.MeasureLine("क्", style) + text.MeasureLine("ष", style));
  EXPECT_GT(Draw("खेत से दुकान", style).Covered(), 100);
}

TEST_F(TextTest, HanFollowsTheLanguageHint) {
  render::TextStyle style;
  style.pixelSize = 48;
  text.SetLanguageHint("Japanese");
  const Picture jp = Draw("骨", style);
  text.SetLanguageHint("ChineseSimplified");
  const Picture sc = Draw("骨", style);
  // Both pictures need ink first, otherwise one blank picture would be enough to make them differ.
  ASSERT_GT(jp.Covered(), 50);
  ASSERT_GT(sc.Covered(), 50);
  EXPECT_NE(jp.rgba, sc.rgba);  // the two faces draw this character differently
  text.SetLanguageHint("Korean");
  EXPECT_GT(Draw("해바라기", style).Covered(), 50);
}

TEST_F(TextTest, OutlineGrowsTheImage) {
  render::TextStyle style;
  style.pixelSize = 36;
  const Picture plain = Draw("Play", style);
  // Only the outline changes between the two draws, so any growth comes from it.
  style.outlineColor = {0, 0, 0, 1};
  const Picture outlined = Draw("Play", style);
  EXPECT_GT(outlined.w, plain.w);
  EXPECT_GT(outlined.h, plain.h);
  EXPECT_GT(outlined.Covered(), plain.Covered());
}

// One open font serves every size: a text drawn after texts of other sizes, other
// scripts and an outline is the same picture a renderer drawing it first makes.
TEST_F(TextTest, ATextLooksTheSameWhateverSizesWereDrawnBefore) {
  struct Case {
    const char* text;
    int pixelSize;
    bool bold, outlined;
  };
  const Case cases[] = {{"Daily Sign-In", 46, false, false},
                        {"x120", 28, true, false},
                        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 $5", 36, false, true},
                        {"Shift+Tab", 17, false, false},
                        {"Upgrade", 90, true, true}};
  auto styleOf = [](const Case& c) {
    render::TextStyle style;
    style.pixelSize = c.pixelSize;
    style.bold = c.bold;
    if (c.outlined) style.outlineColor = {0, 0, 0, 0.5f};
    return style;
  };
  // Every size first, so each case is drawn by a font last set to another size.
  for (const Case& c : cases)
    for (int px : {12, 64, c.pixelSize + 1}) {
      // The pictures are thrown away; what matters is the state they leave in the shared renderer.
      // For the 46 px case the sizes are 12, 64 and 47, the last a near miss of its own size.
      render::TextStyle other = styleOf(c);
      other.pixelSize = px;
      Draw(c.text, other);
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new renderer for each case, so nothing drawn earlier can affect the reference picture.
    render::TextRenderer fresh{false};
    Picture first;
    fresh.Rasterize(c.text, styleOf(c), first.rgba, first.w, first.h);
    const Picture after = Draw(c.text, styleOf(c));
    EXPECT_EQ(after.w, first.w);
    EXPECT_EQ(after.h, first.h);
    EXPECT_TRUE(after.rgba == first.rgba);
  }
}

// The fonts to try, broken or missing in the ways an installation can be.
class FontFallback : public ::testing::Test {
 protected:
  // These two files are the working fallbacks in the tests below, so both must exist at these
  // exact paths.
  void SetUp() override {
    if (!std::filesystem::exists(kNotoSans) || !std::filesystem::exists(kCjk)) GTEST_SKIP() << "Noto fonts missing";
    // The process id keeps test processes running at the same time from sharing, or deleting, one
    // another's file.
    broken =
        (std::filesystem::temp_directory_path() / ("fts-broken-font-" + std::to_string(getpid()) + ".ttf")).string();
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // renderer tries the file.
    std::ofstream(broken) << "not a font at all";
  }
  void TearDown() override { std::filesystem::remove(broken); }
  static int Ink(render::TextRenderer& text, const std::string& s) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    text.Rasterize(s, {}, rgba, w, h);
    int n = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 128;
    return n;
  }
  // Replaces the face's whole list, so no system font for it remains as a hidden fallback. Other
  // faces keep theirs.
  static void Only(render::FontTable& t, render::FontFace face, std::vector<render::FontFile> files) {
    t[static_cast<std::size_t>(face)] = std::move(files);
  }
  static constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
  static constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  static constexpr const char* kMissing = "/nonexistent/NotoSans-Regular.ttf";
  std::string broken;
  render::FontTable fonts = render::SystemFonts();
};

TEST_F(FontFallback, ABrokenOrMissingTextFontIsReportedAndTheNextThatCanDrawTakesOver) {
  struct Case {
    std::vector<render::FontFile> latin;
    const char* drawnWith;
  };
  const Case cases[] = {
      {{{broken, "", 0, "fonts-noto-core"}, {kNotoSans, "", 0, "fonts-noto-core"}}, kNotoSans},
      {{{kMissing, "", 0, "fonts-noto-core"}, {kCjk, "", 2, "fonts-noto-cjk"}}, kCjk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latin.front().regular);
    Only(fonts, render::FontFace::Latin, c.latin);
    // Capturing starts before the renderer is built, so messages logged during its construction
    // are counted too.
    engine::Log::Capture log;
    render::TextRenderer text(false, fonts);
    EXPECT_TRUE(text.hasFonts());
    EXPECT_GT(Ink(text, "$1,250"), 20) << "the money is blank";
    // One line must carry the failed path, its package and the replacement, as the checks below
    // search the same log.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(c.latin.front().regular));
    EXPECT_TRUE(log.Contains("fonts-noto-core"));
    EXPECT_TRUE(log.Contains(std::string("drawn with ") + c.drawnWith));
  }
}

TEST_F(FontFallback, NoTextFontAtAllIsReportedOnce) {
  Only(fonts, render::FontFace::Latin, {{kMissing, "", 0, "fonts-noto-core"}, {broken, "", 0, "fonts-dejavu-core"}});
  engine::Log::Capture log;
  render::TextRenderer text(false, fonts);
  EXPECT_FALSE(text.hasFonts());
  EXPECT_EQ(Ink(text, "$10"), 0);
  // Counted after the draw, so drawing without a font must not add a second report.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(kMissing));
  EXPECT_TRUE(log.Contains(broken));
  EXPECT_TRUE(log.Contains("no text is shown"));
}

TEST_F(FontFallback, AMissingCjkFontIsReportedWhenItsTextFirstShowsAndLatinStillDraws) {
  // All four CJK faces lose their files, so none of them can stand in for another.
  for (render::FontFace f : {render::FontFace::Japanese, render::FontFace::Korean, render::FontFace::ChineseSimplified,
                             render::FontFace::ChineseTraditional})
    Only(fonts, f, {{"/nonexistent/NotoSansCJK-Regular.ttc", "", 2, "fonts-noto-cjk"}});
  engine::Log::Capture log;
  render::TextRenderer text(false, fonts);
  text.SetLanguageHint("ChineseSimplified");
  // Neither building the renderer nor choosing the language may report the missing font.
  EXPECT_TRUE(log.lines().empty()) << "reported before any such text showed";
  EXPECT_GT(Ink(text, "Farm 12"), 20);
  Ink(text, "向日葵");
  Ink(text, "玉米");
  // Two different Chinese strings were drawn, yet the report appears once.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Simplified Chinese"));
  EXPECT_TRUE(log.Contains("fonts-noto-cjk"));
  EXPECT_TRUE(log.Contains("boxes"));
}

TEST_F(FontFallback, AMissingCjkFontFallsBackToTheOtherCjkCollection) {
  const char* serif = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc";
  if (!std::filesystem::exists(serif)) GTEST_SKIP() << "no serif CJK font";
  Only(fonts, render::FontFace::Japanese,
       {{"/nonexistent/NotoSansCJK-Regular.ttc", "", 0, "fonts-noto-cjk"}, {serif, "", 0, "fonts-noto-cjk"}});
  engine::Log::Capture log;
  render::TextRenderer text(false, fonts);
  text.SetLanguageHint("Japanese");
  EXPECT_GT(Ink(text, "ひまわり"), 20);
  // The replacement draws the text, but the missing first choice is still reported.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(std::string("Japanese text is drawn with ") + serif));
}

}  // namespace
#endif
