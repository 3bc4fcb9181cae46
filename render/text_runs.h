// Text layout without fonts: rich-text colour spans ("<color=#87EB48>+1</color>"),
// splitting a line into runs one face can shape (with bidi levels), and display order.
// Used by text.cpp; tested on its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace render {

// A piece of text in one colour; hasColor is false where the text's own colour applies.
struct ColorSpan {
  std::string text;
  bool hasColor = false;
  engine::Color color;
};

// Splits "<color=#RRGGBB>..</color>" (also #RRGGBBAA, a few colour names and nesting)
// into spans and drops <b>, <i> and <size=..> tags with their closers; any other '<'
// is kept as text.
std::vector<ColorSpan> ParseRichText(std::string_view text);

// Cuts spans at '\n' into lines of spans.
std::vector<std::vector<ColorSpan>> SplitLines(const std::vector<ColorSpan>& spans);

enum class FontFace {
  Latin,               // NotoSans: Latin, Cyrillic, Greek, digits and punctuation
  Arabic,              // NotoSansArabic, shaped right to left
  Devanagari,          // NotoSansDevanagari
  Japanese,            // NotoSansCJK face 0
  Korean,              // face 1
  ChineseSimplified,   // face 2
  ChineseTraditional,  // face 3
};
constexpr int kFontFaceCount = 7;

struct TextRun {
  std::string text;  // UTF-8, in logical order
  FontFace face = FontFace::Latin;
  int level = 0;                // bidi embedding level: odd levels are shaped right to left
  const char* script = "Latn";  // ISO 15924 script name for the shaper
  bool hasColor = false;        // from a colour span
  engine::Color color;
  bool rightToLeft() const { return (level & 1) != 0; }
};

struct LineRuns {
  std::vector<TextRun> runs;  // logical order
  bool rightToLeft = false;   // the line's base direction (its first strong letter is Arabic)
};

// Language names the app may set ("Japanese", "Korean", "ChineseSimplified",
// "ChineseTraditional") pick the CJK face for Han characters; others read as Simplified.
FontFace CjkFaceForLanguage(std::string_view language);

// Whether a face has a glyph for a code point; neutral characters only join a run whose
// face has them. The default says every face has every glyph.
using GlyphCheck = std::function<bool(FontFace, char32_t)>;

// Splits one line (no '\n') of spans into runs. Neutral characters (spaces,
// punctuation) take the direction of their neighbours and join one of them; digits and
// number signs after Arabic form left-to-right runs of their own.
LineRuns SplitRuns(const std::vector<ColorSpan>& line, std::string_view languageHint,
                   const GlyphCheck& hasGlyph = nullptr);

// Puts runs into display order, left to right, by their levels (reverses every
// stretch at level k or above, from the highest level down to 1).
void ToDisplayOrder(std::vector<TextRun>& runs);

// Decodes one UTF-8 code point at `i` and advances `i`; bad bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i);

}  // namespace render
