/*
 * Turns marked-up UTF-8 text into runs that each have a single font face, direction level and
 * colour. ParseRichText strips tags into colour spans, SplitLines cuts the spans at newlines,
 * SplitRuns gives each character of one line a face and a level and groups them, and
 * ToDisplayOrder moves the runs from reading order to left-to-right screen order. Levels are a
 * reduced form of the Unicode bidirectional scheme: 0 and 2 read left to right, 1 right to left.
 * No state is kept between calls.
 */
#include "render/text_runs.h"

#include <algorithm>
#include <cstdlib>

namespace render {

namespace {

// Takes six digits, or eight with alpha last; without alpha the colour is opaque. "ff8000" gives
// 255, 128, 0, 255. `out` is written only on success.
bool ParseHexColor(std::string_view hex, engine::Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  int v[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    int byte = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = hex[i * 2 + k];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) return false;
      // The high digit comes first: "80" is 8, then 8 * 16 + 0 = 128.
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = engine::Color::FromBytes(v[0], v[1], v[2], v[3]);
  return true;
}

// Strips at most one quote from each end, and the two need not match. Names are compared exactly,
// so "Red" is refused although the tag word itself may be in any case. On false the caller keeps
// the whole tag as visible text.
bool ParseColorValue(std::string_view value, engine::Color& out) {
  if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value = value.substr(1);
  if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
  if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1), out);
  struct Named {
    const char* name;
    int r, g, b;
  };
  static const Named kNames[] = {{"red", 255, 0, 0},       {"green", 0, 128, 0},    {"blue", 0, 0, 255},
                                 {"white", 255, 255, 255}, {"black", 0, 0, 0},      {"yellow", 255, 255, 0},
                                 {"orange", 255, 165, 0},  {"grey", 128, 128, 128}, {"gray", 128, 128, 128},
                                 {"lime", 0, 255, 0},      {"cyan", 0, 255, 255},   {"purple", 128, 0, 128}};
  for (const Named& n : kNames)
    if (value == n.name) {
      out = engine::Color::FromBytes(n.r, n.g, n.b);
      return true;
    }
  return false;
}

// `tag` must be given in lower case, since only `s` is lowered. The cast matters because UTF-8
// bytes can be negative as char, which tolower does not accept.
bool StartsWithTag(std::string_view s, std::string_view tag) {
  if (s.size() < tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != tag[i]) return false;
  return true;
}

// ---- character classes ----

enum class Group { Latin, Arabic, Devanagari, Cjk, Digit, Neutral };

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// A single hit makes SplitRuns draw all the CJK text of the line with the Japanese face, so
// widening these ranges also changes how neighbouring Han characters look.
bool IsKana(char32_t c) {
  return InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9F);
}
bool IsHangul(char32_t c) {
  return InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F);
}

// The order of the tests matters. Arabic-Indic digits lie inside the Arabic block and must be
// caught before it, and ASCII left over after digits and letters is neutral before any wider range
// is tried.
Group Classify(char32_t c) {
  if (c >= '0' && c <= '9') return Group::Digit;
  if (InRange(c, 0x0660, 0x0669) || InRange(c, 0x06F0, 0x06F9)) return Group::Digit;  // Arabic-Indic digits
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Group::Latin;
  if (c < 0x80) return Group::Neutral;
  if (InRange(c, 0x0600, 0x06FF) || InRange(c, 0x0750, 0x077F) || InRange(c, 0x08A0, 0x08FF) ||
      InRange(c, 0xFB50, 0xFDFF) || InRange(c, 0xFE70, 0xFEFF))
    return Group::Arabic;
  if (InRange(c, 0x0900, 0x097F) || InRange(c, 0xA8E0, 0xA8FF)) return Group::Devanagari;
  if (IsKana(c) || IsHangul(c) || InRange(c, 0x2E80, 0x2FDF) || InRange(c, 0x3000, 0x303F) ||
      InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) ||
      InRange(c, 0xFF00, 0xFF65) || InRange(c, 0xFFE0, 0xFFEF) || c >= 0x20000)
    return Group::Cjk;
  // General punctuation, currency signs, arrows and other symbols take their neighbours' font.
  if (InRange(c, 0x00A0, 0x00BF) || InRange(c, 0x2000, 0x2BFF) || c == 0x00D7 || c == 0x00F7) return Group::Neutral;
  return Group::Latin;  // Latin extensions, Greek, Cyrillic and the rest: NotoSans
}

// Signs that belong to an adjacent number ("$100", "+1", "1,000.5", "-5%").
bool IsNumberSign(char32_t c) {
  return c == '$' || c == '%' || c == '+' || c == '-' || c == '.' || c == ',' || c == ':' || c == '/' || c == 0x066B ||
         c == 0x066C || c == 0x20AC || c == 0x00A3 || c == 0x00A5;
}

// One decoded character while SplitRuns works on it. `resolved` means face and level are settled,
// and later passes skip such characters. `span` is an index into the line, and the byte offsets
// count within that span's text alone.
struct Char {
  char32_t cp;
  Group group;
  std::size_t begin, end;  // bytes in the span text
  int span;
  int level = 0;
  bool strongRtl = false;  // R for neutral resolution (Arabic letters, numbers after Arabic)
  FontFace face = FontFace::Latin;
  bool resolved = false;
};

// Gives the four-letter ISO 15924 script code for a face. It follows the face, not the characters,
// so Han text in a Japanese line is tagged "Hira" too.
const char* ScriptFor(FontFace face) {
  switch (face) {
    case FontFace::Latin:
      return "Latn";
    case FontFace::Arabic:
      return "Arab";
    case FontFace::Devanagari:
      return "Deva";
    case FontFace::Japanese:
      return "Hira";
    case FontFace::Korean:
      return "Hang";
    case FontFace::ChineseSimplified:
    case FontFace::ChineseTraditional:
      return "Hani";
  }
  return "Latn";
}

}  // namespace

// Needs i < s.size(), and moves `i` on by at least one byte, so loops over it end. A malformed or
// cut-off sequence yields U+FFFD and consumes one byte, letting decoding pick up again at the next
// one.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length; 0 marks a byte that cannot start a character. E2 82
  // AC has length 3: 0x2, then 0x82, then 0x20AC, the euro sign.
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  return cp;
}

// Colours nest through a stack, and one left unclosed lasts to the end of the text. Bold, italic
// and size tags are dropped while their contents stay; unrecognized tags remain as text.
// "a<color=red>b</color>c" gives three spans, the middle one red.
std::vector<ColorSpan> ParseRichText(std::string_view text) {
  std::vector<ColorSpan> spans;
  std::vector<engine::Color> stack;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    ColorSpan s;
    s.text = std::move(current);
    s.hasColor = !stack.empty();
    if (s.hasColor) s.color = stack.back();
    // Neighbouring pieces of the same colour stay one span.
    if (!spans.empty() && spans.back().hasColor == s.hasColor && (!s.hasColor || spans.back().color == s.color))
      spans.back().text += s.text;
    else
      spans.push_back(std::move(s));
    // A moved-from string has unspecified contents, so it must be cleared before more text is
    // added.
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        engine::Color c;
        if (StartsWithTag(tag, "color=") && ParseColorValue(tag.substr(6), c)) {
          // Text gathered so far belongs to the old colour, and flush reads the top of the stack,
          // so it has to run before the push. The same holds for the pop below.
          flush();
          stack.push_back(c);
          i = close + 1;
          continue;
        }
        if (StartsWithTag(tag, "/color") && tag.size() == 6) {
          flush();
          // A closing tag with nothing open is still removed from the text.
          if (!stack.empty()) stack.pop_back();
          i = close + 1;
          continue;
        }
        if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || StartsWithTag(tag, "size=")) {
          i = close + 1;
          continue;
        }
      }
    }
    // A '<' that opens no known tag lands here and only that one byte is taken, so a real tag
    // further along is still found: in "1 < 2 <b>x" the first '<' stays and "<b>" goes.
    current += text[i++];
  }
  flush();
  return spans;
}

// Returns at least one line, and blank lines are kept as empty entries: "a\n\nb" gives three, the
// middle one empty. A line can hold pieces of several spans, each keeping its colour.
std::vector<std::vector<ColorSpan>> SplitLines(const std::vector<ColorSpan>& spans) {
  std::vector<std::vector<ColorSpan>> lines(1);
  for (const ColorSpan& s : spans) {
    std::size_t start = 0;
    while (true) {
      const std::size_t nl = s.text.find('\n', start);
      ColorSpan piece = s;
      piece.text = s.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      // Handles "\r\n" endings. A '\r' at the very end of a span is dropped too, even when the
      // newline is in the next span.
      if (!piece.text.empty() && piece.text.back() == '\r') piece.text.pop_back();
      if (!piece.text.empty()) lines.back().push_back(std::move(piece));
      if (nl == std::string::npos) break;
      lines.emplace_back();
      start = nl + 1;
    }
  }
  return lines;
}

FontFace CjkFaceForLanguage(std::string_view language) {
  if (language == "Japanese") return FontFace::Japanese;
  if (language == "Korean") return FontFace::Korean;
  if (language == "ChineseTraditional") return FontFace::ChineseTraditional;
  return FontFace::ChineseSimplified;
}

// Works in passes that rely on each other's `resolved` marks: letters, digits, number signs,
// neutrals, then grouping. Runs come out in reading order and together hold all the line's bytes;
// an empty line gives none.
LineRuns SplitRuns(const std::vector<ColorSpan>& line, std::string_view languageHint, const GlyphCheck& hasGlyph) {
  LineRuns out;
  std::vector<Char> chars;
  bool anyKana = false, anyHangul = false;
  for (std::size_t s = 0; s < line.size(); ++s) {
    const std::string& t = line[s].text;
    std::size_t i = 0;
    while (i < t.size()) {
      const std::size_t begin = i;
      const char32_t cp = NextCodePoint(t, i);
      anyKana |= IsKana(cp);
      anyHangul |= IsHangul(cp);
      chars.push_back({cp, Classify(cp), begin, i, static_cast<int>(s)});
    }
  }
  if (chars.empty()) return out;

  // The CJK face of the whole line: kana say Japanese, hangul Korean, else the hint.
  const FontFace cjkFace = anyKana     ? FontFace::Japanese
                           : anyHangul ? FontFace::Korean
                                       : CjkFaceForLanguage(languageHint);
  // With no glyph check supplied, every face counts as having every character.
  auto glyphOk = [&](FontFace f, char32_t cp) { return !hasGlyph || hasGlyph(f, cp); };

  // The first letter decides the line's direction; digits and neutrals before it are passed over,
  // so "12 abc" follows the 'a'.
  for (const Char& c : chars)
    if (c.group != Group::Digit && c.group != Group::Neutral) {
      out.rightToLeft = c.group == Group::Arabic;
      break;
    }
  // Left-to-right text in a right-to-left line needs an even level above 1: ToDisplayOrder then
  // reverses it twice, which restores its own order.
  const int ltrLevel = out.rightToLeft ? 2 : 0;

  // Strong letters.
  for (Char& c : chars) {
    switch (c.group) {
      case Group::Latin:
        c.face = FontFace::Latin;
        break;
      case Group::Arabic:
        c.face = FontFace::Arabic;
        break;
      case Group::Devanagari:
        c.face = FontFace::Devanagari;
        break;
      case Group::Cjk:
        c.face = cjkFace;
        break;
      default:
        continue;
    }
    c.level = c.group == Group::Arabic ? 1 : ltrLevel;
    c.strongRtl = c.group == Group::Arabic;
    c.resolved = true;
  }

  // Digits: after Arabic (or at the start of a right-to-left line) a number reads left
  // to right inside the right-to-left flow; after other letters it is part of them.
  const int n = static_cast<int>(chars.size());
  for (int i = 0; i < n; ++i) {
    if (chars[i].group != Group::Digit) continue;
    int prevStrong = -1;
    // Looks back to the nearest letter. Neutrals are still unresolved here, but earlier digits are
    // not, hence the group test.
    for (int k = i - 1; k >= 0; --k)
      if (chars[k].resolved && chars[k].group != Group::Digit) {
        prevStrong = k;
        break;
      }
    const bool afterArabic = prevStrong >= 0 ? chars[prevStrong].group == Group::Arabic : out.rightToLeft;
    Char& c = chars[i];
    c.resolved = true;
    if (afterArabic) {
      c.level = 2;         // a left-to-right number inside right-to-left text
      c.strongRtl = true;  // numbers count as right-to-left when resolving neutrals
      c.face = c.cp >= 0x0660 ? FontFace::Arabic : FontFace::Latin;
    } else {
      c.level = ltrLevel;
      // Using the preceding letter's face keeps a number after a CJK word in the same run, unless
      // that face lacks the digit.
      c.face = prevStrong >= 0 && glyphOk(chars[prevStrong].face, c.cp) ? chars[prevStrong].face : FontFace::Latin;
    }
  }
  // Number signs touching a number join it ("$100", "1,000", "+5%").
  for (bool changed = true; changed;) {
    // A sign that joins becomes a digit itself and can pull in the next one, so passes repeat
    // until nothing changes. In "+$5" after Arabic, '$' joins in the first pass and '+' in the
    // second.
    changed = false;
    for (int i = 0; i < n; ++i) {
      Char& c = chars[i];
      if (c.resolved || !IsNumberSign(c.cp)) continue;
      for (int k : {i - 1, i + 1}) {
        if (k < 0 || k >= n || !chars[k].resolved || chars[k].group != Group::Digit) continue;
        if (!chars[k].strongRtl) continue;  // left-to-right context: plain neutral rules do
        c.level = chars[k].level;
        c.strongRtl = true;
        c.face = glyphOk(chars[k].face, c.cp) ? chars[k].face : FontFace::Latin;
        c.group = Group::Digit;
        c.resolved = true;
        changed = true;
        break;
      }
    }
  }

  // Neutrals: both neighbours' directions agree -> that direction, else the line's.
  for (int i = 0; i < n;) {
    if (chars[i].resolved) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && !chars[j].resolved) ++j;
    // The line's start and end count as having the line's own direction.
    const bool prevRtl = i > 0 ? chars[i - 1].strongRtl : out.rightToLeft;
    const bool nextRtl = j < n ? chars[j].strongRtl : out.rightToLeft;
    // In a right-to-left line, a space between two Latin words gets level 2 and keeps them
    // together, while one between Arabic and Latin gets level 1.
    const bool rtl = prevRtl == nextRtl ? prevRtl : out.rightToLeft;
    const int level = rtl ? 1 : ltrLevel;
    // The face is chosen per character, from the resolved characters on either side of the whole
    // stretch, so one missing glyph does not change the font of the neutrals after it. The CJK
    // face is the last resort, used only when it has the glyph and Latin does not.
    for (int k = i; k < j; ++k) {
      Char& c = chars[k];
      c.level = level;
      c.strongRtl = rtl;
      c.resolved = true;
      // Take the font of a neighbour on the same level that has the glyph.
      if (i > 0 && chars[i - 1].level == level && glyphOk(chars[i - 1].face, c.cp))
        c.face = chars[i - 1].face;
      else if (j < n && chars[j].level == level && glyphOk(chars[j].face, c.cp))
        c.face = chars[j].face;
      else if (glyphOk(FontFace::Latin, c.cp) || !glyphOk(cjkFace, c.cp))
        c.face = FontFace::Latin;
      else
        c.face = cjkFace;
    }
    i = j;
  }

  // Runs: neighbouring characters of one face, level and span.
  for (const Char& c : chars) {
    const ColorSpan& span = line[c.span];
    const std::string_view bytes = std::string_view(span.text).substr(c.begin, c.end - c.begin);
    if (!out.runs.empty()) {
      TextRun& last = out.runs.back();
      // Colours are compared, not span numbers, so adjacent spans that look the same can share a
      // run.
      const bool sameSpan = last.hasColor == span.hasColor && (!span.hasColor || last.color == span.color);
      if (last.face == c.face && last.level == c.level && sameSpan) {
        last.text += bytes;
        continue;
      }
    }
    TextRun r;
    r.text = std::string(bytes);
    r.face = c.face;
    r.level = c.level;
    r.script = ScriptFor(c.face);
    r.hasColor = span.hasColor;
    r.color = span.color;
    out.runs.push_back(std::move(r));
  }
  return out;
}

// From the highest level down to 1, reverses each stretch of runs at or above that level. Levels
// 1, 2, 2, 1 for A b c D become A c b D, then D b c A: read from the right, with "b c" still left
// to right. Text inside a run is not touched, and a line all at level 0 stays as it is.
void ToDisplayOrder(std::vector<TextRun>& runs) {
  int maxLevel = 0;
  for (const TextRun& r : runs) maxLevel = std::max(maxLevel, r.level);
  for (int k = maxLevel; k >= 1; --k) {
    std::size_t i = 0;
    while (i < runs.size()) {
      if (runs[i].level < k) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= k) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

}  // namespace render
