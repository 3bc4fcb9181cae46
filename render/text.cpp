/*
 * Turns styled text into images on atlas textures. Text is parsed into coloured spans, wrapped,
 * split into runs by font face, drawn with SDL_ttf into premultiplied RGBA rows and uploaded to a
 * page with free room. Get does this on a cache miss and otherwise returns the remembered place.
 * Fonts are opened on first need, one per face, weight and outline, and resized in place, so a
 * font pointer has the size of the latest request. BeginFrame must advance the frame count,
 * because page reuse and cache clean-up judge age by it.
 */
#include "render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/log.h"
#include "render/gl.h"

namespace render {

namespace {

constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* kCjkSerifRegular = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc";
constexpr const char* kCjkSerifBold = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// The face's name in a report, and a letter it must hold to draw the face.
struct FaceInfo {
  const char* name;
  char32_t probe;
};
// The probe letter lets Chosen tell a usable font from one that opens but lacks the script.
FaceInfo InfoOf(FontFace face) {
  switch (face) {
    case FontFace::Latin:
      return {"Latin", U'A'};
    case FontFace::Arabic:
      return {"Arabic", U'\u0627'};
    case FontFace::Devanagari:
      return {"Devanagari", U'\u0915'};
    case FontFace::Japanese:
      return {"Japanese", U'\u3042'};
    case FontFace::Korean:
      return {"Korean", U'\uAC00'};
    case FontFace::ChineseSimplified:
      return {"Simplified Chinese", U'\u4E2D'};
    case FontFace::ChineseTraditional:
      return {"Traditional Chinese", U'\u4E2D'};
  }
  return {"Latin", U'A'};
}

}  // namespace

FontTable SystemFonts() {
  const auto noto = [](const char* regular, const char* bold) {
    return FontFile{std::string(kNoto) + regular, std::string(kNoto) + bold, 0, "fonts-noto-core"};
  };
  const FontFile dejaVu{std::string(kDejaVu) + "DejaVuSans.ttf", std::string(kDejaVu) + "DejaVuSans-Bold.ttf", 0,
                        "fonts-dejavu-core"};
  // The CJK collections hold Japanese, Korean, Simplified and Traditional Chinese as faces 0 to 3.
  const auto cjk = [](long index) { return FontFile{kCjkRegular, kCjkBold, index, "fonts-noto-cjk"}; };
  const auto cjkSerif = [](long index) { return FontFile{kCjkSerifRegular, kCjkSerifBold, index, "fonts-noto-cjk"}; };
  FontTable t;
  // The CJK fonts hold Latin letters and digits too: the last resort for every text.
  t[static_cast<int>(FontFace::Latin)] = {noto("NotoSans-Regular.ttf", "NotoSans-Bold.ttf"),
                                          noto("NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf"), dejaVu, cjk(2)};
  t[static_cast<int>(FontFace::Arabic)] = {noto("NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"),
                                           noto("NotoKufiArabic-Regular.ttf", "NotoKufiArabic-Bold.ttf"), dejaVu};
  t[static_cast<int>(FontFace::Devanagari)] = {noto("NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"),
                                               noto("NotoSerifDevanagari-Regular.ttf", "NotoSerifDevanagari-Bold.ttf")};
  // The order must match the face numbers in the collection, because the loop index serves as
  // both: 0 is Japanese, 3 Traditional Chinese.
  const FontFace cjkFaces[] = {FontFace::Japanese, FontFace::Korean, FontFace::ChineseSimplified,
                               FontFace::ChineseTraditional};
  for (long i = 0; i < 4; ++i) t[static_cast<int>(cjkFaces[i])] = {cjk(i), cjkSerif(i)};
  return t;
}

namespace {

std::uint32_t PackColor(const engine::Color& c, bool withAlpha) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(engine::Clamp01(v) * 255.0f + 0.5f); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | (withAlpha ? byte(c.a) : 255u);
}

// Alpha is fixed at 255, matching the cache key, so texts that differ only in alpha share one
// image.
SDL_Color ToSdl(const engine::Color& c) {
  auto byte = [](float v) { return static_cast<Uint8>(engine::Clamp01(v) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// The open font of a face, weight and outline.
std::uint32_t FontKey(FontFace face, bool bold, int outline) {
  // Bits 0 to 2 hold the face, bit 3 bold and the rest the outline: face 2, bold, outline 3 gives
  // 2 + 8 + 48 = 58. A face value of 8 or more would clash with bold. The size is left out because
  // Font resizes the open font.
  return static_cast<std::uint32_t>(face) | (bold ? 8u : 0u) | static_cast<std::uint32_t>(outline) << 4;
}

void PrepareRun(TTF_Font* font, const TextRun& run) {
  // These settings stay on the shared font, so they are set again right before each run is
  // measured or drawn.
  TTF_SetFontDirection(font, run.rightToLeft() ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, run.script);
}

bool IsBreakableCjk(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

// The spans of bytes [from, to) of the line read as one string.
std::vector<ColorSpan> Slice(const std::vector<ColorSpan>& line, std::size_t from, std::size_t to) {
  std::vector<ColorSpan> out;
  std::size_t offset = 0;
  for (const ColorSpan& s : line) {
    // Overlap of the span with the range, in line offsets. For "ab" + "cde" and the range 1 to 4,
    // the first gives "b" and the second "cd", each with its own span's colour.
    const std::size_t b = std::max(from, offset), e = std::min(to, offset + s.text.size());
    if (b < e) {
      ColorSpan piece = s;
      piece.text = s.text.substr(b - offset, e - b);
      out.push_back(std::move(piece));
    }
    offset += s.text.size();
  }
  return out;
}

// Premultiplied "over" of an SDL_ttf surface (straight alpha) into RGBA rows.
void Blit(SDL_Surface* src, std::vector<std::uint8_t>& dst, int dstW, int dstH, int dx, int dy) {
  SDL_Surface* s = src;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const int ty = dy + y;
    if (ty < 0 || ty >= dstH) continue;
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= dstW) continue;
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      if (a == 0) continue;
      const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      std::uint8_t* d = &dst[(static_cast<std::size_t>(ty) * dstW + tx) * 4];
      const std::uint32_t inv = 255 - a;
      // Colour is multiplied by alpha as it is laid down: r 200 at a 128 over an empty pixel gives
      // 100. The sum is at most 255 * 255 before dividing, so a byte holds the result.
      d[0] = static_cast<std::uint8_t>((r * a + d[0] * inv) / 255);
      d[1] = static_cast<std::uint8_t>((g * a + d[1] * inv) / 255);
      d[2] = static_cast<std::uint8_t>((b * a + d[2] * inv) / 255);
      d[3] = static_cast<std::uint8_t>(a + d[3] * inv / 255);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (s != src) SDL_FreeSurface(s);
}

}  // namespace

std::size_t TextRenderer::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string>()(k.text);
  auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::uint64_t>(k.pixelSize));
  mix(k.color);
  mix(k.outline);
  mix(static_cast<std::uint64_t>(k.wrap));
  mix(static_cast<std::uint64_t>(k.align) | static_cast<std::uint64_t>(k.bold) << 8 |
      static_cast<std::uint64_t>(k.cjk) << 16);
  return h;
}

TextRenderer::TextRenderer(bool useGl, FontTable fonts) : useGl_(useGl), table_(std::move(fonts)) {
  // -2 means not tried yet, -1 no usable font, and 0 or more an index into the face's list.
  chosen_.fill(-2);
  if (TTF_Init() != 0) {
    engine::Log::Write(std::string("text: the font library did not start: ") + TTF_GetError() + "; no text is shown");
    return;
  }
  // Opening a Latin font decides whether the renderer works at all: Get and Rasterize give nothing
  // without one.
  hasFonts_ = Font(FontFace::Latin, false, 16, 0) != nullptr;
  scratch_.text.reserve(256);
}

TextRenderer::~TextRenderer() {
  // Fonts are closed before TTF_Quit, and failed opens are stored as null. Deleting the textures
  // needs the GL context still current.
  for (auto& [key, open] : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  if (useGl_)
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  TTF_Quit();
}

void TextRenderer::SetLanguageHint(std::string_view language) {
  if (language == languageHint_) return;
  languageHint_ = std::string(language);
  // Part of the cache key, so text drawn for another CJK face is not reused after a language
  // change.
  cjkFace_ = CjkFaceForLanguage(language);
}

TTF_Font* TextRenderer::Font(FontFace face, bool bold, int pixelSize, int outline) {
  pixelSize = std::clamp(pixelSize, 4, 1000);
  outline = std::clamp(outline, 0, 60);
  const auto sized = [pixelSize](OpenFont& open) {
    if (open.font && open.pixelSize != pixelSize && TTF_SetFontSize(open.font, pixelSize) == 0)
      open.pixelSize = pixelSize;
    return open.font;
  };
  auto it = fonts_.find(FontKey(face, bold, outline));
  if (it != fonts_.end()) return sized(it->second);
  const FontFile* file = Chosen(face);
  // Choosing keeps the font it tried as the face's regular one.
  it = fonts_.find(FontKey(face, bold, outline));
  if (it != fonts_.end()) return sized(it->second);
  TTF_Font* font = file && bold ? TTF_OpenFontIndex(file->bold.c_str(), pixelSize, file->index) : nullptr;
  if (file && !font) {
    font = TTF_OpenFontIndex(file->regular.c_str(), pixelSize, file->index);
    // No bold file: the regular face made bold by the rasterizer.
    if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // The outline belongs to the open font, so each thickness has its own entry and the fill font
  // stays plain.
  if (font && outline > 0) TTF_SetFontOutline(font, outline);
  fonts_.emplace(FontKey(face, bold, outline),
                 OpenFont{font, pixelSize});  // a missing font is remembered too, so it is tried once
  return font;
}

const FontFile* TextRenderer::Chosen(FontFace face) {
  const auto f = static_cast<std::size_t>(face);
  if (chosen_[f] == -2) {
    // Set before the search, so a face without a usable font is searched and reported once.
    chosen_[f] = -1;
    const FaceInfo info = InfoOf(face);
    const std::vector<FontFile>& files = table_[f];
    std::string failed;  // the fonts that could not be used, for the report
    for (std::size_t i = 0; i < files.size() && chosen_[f] < 0; ++i) {
      // A damaged file either does not open or holds none of the face's letters.
      TTF_Font* probe = TTF_OpenFontIndex(files[i].regular.c_str(), 16, files[i].index);
      const bool draws = probe && TTF_GlyphIsProvided32(probe, static_cast<Uint32>(info.probe));
      if (draws) {
        chosen_[f] = static_cast<int>(i);
        // Kept as the face's regular font: opening a font reads its tables and shaping data.
        if (!fonts_.emplace(FontKey(face, false, 0), OpenFont{probe, 16}).second) TTF_CloseFont(probe);
        break;
      }
      if (probe) TTF_CloseFont(probe);
      failed += (failed.empty() ? "" : ", ") + files[i].regular + " (Debian package " + files[i].package + ")";
    }
    if (!failed.empty()) {
      const std::string face = info.name;
      if (chosen_[f] >= 0)
        engine::Log::Write("text: cannot use " + failed + "; " + face + " text is drawn with " +
                           files[static_cast<std::size_t>(chosen_[f])].regular + " instead");
      else if (face == "Latin")
        engine::Log::Write("text: cannot use " + failed + "; no font can draw Latin text, so no text is shown");
      else
        engine::Log::Write("text: cannot use " + failed + "; no font can draw " + face + " text, which shows as boxes");
    } else if (chosen_[f] < 0) {
      engine::Log::Write(std::string("text: no font is known for ") + info.name + " text");
    }
  }
  return chosen_[f] >= 0 ? &table_[f][static_cast<std::size_t>(chosen_[f])] : nullptr;
}

bool TextRenderer::HasGlyph(FontFace face, char32_t cp) {
  // Whether a glyph is there does not depend on the size: the face's font as it is
  // (a text being laid out goes on using it at its own size).
  auto it = fonts_.find(FontKey(face, false, 0));
  TTF_Font* f = it != fonts_.end() ? it->second.font : Font(face, false, 16, 0);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

int TextRenderer::MeasureSpans(const std::vector<ColorSpan>& line, const TextStyle& style) {
  const LineRuns lr = SplitRuns(line, languageHint_, [this](FontFace f, char32_t c) { return HasGlyph(f, c); });
  // Run widths are summed, so their display order does not matter here. The outline is not
  // counted; Rasterize adds it around the finished line.
  int total = 0;
  for (const TextRun& r : lr.runs) {
    TTF_Font* font = Font(r.face, style.bold, style.pixelSize, 0);
    if (!font) font = Font(FontFace::Latin, style.bold, style.pixelSize, 0);
    if (!font) continue;
    PrepareRun(font, r);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, r.text.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

int TextRenderer::MeasureLine(std::string_view text, const TextStyle& style) {
  return MeasureSpans(ParseRichText(text), style);
}

// Fills each line greedily: the furthest break that fits is remembered in lastFit, and the line is
// cut there when a later break no longer fits. With room for 5 equally wide characters, "aa bb cc"
// has breaks at 3, 6 and 8; the first two fit, 8 does not, so "aa bb" is emitted and "cc" goes out
// after the loop.
std::vector<std::vector<ColorSpan>> TextRenderer::Wrap(const std::vector<ColorSpan>& line, const TextStyle& style) {
  std::string flat;
  for (const ColorSpan& s : line) flat += s.text;
  // Break chances: after a space, and before and after a CJK character.
  std::vector<std::size_t> breaks;
  for (std::size_t i = 0; i < flat.size();) {
    const std::size_t b = i;
    const char32_t cp = NextCodePoint(flat, i);
    if (cp == ' ') breaks.push_back(i);
    if (IsBreakableCjk(cp)) {
      if (b > 0) breaks.push_back(b);
      breaks.push_back(i);
    }
  }
  breaks.push_back(flat.size());
  // Two ideographs of 3 bytes each give 3, 3, 6, 6, which becomes 3, 6. The offsets never
  // decrease, so comparing neighbours is enough to remove the repeats.
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());

  // Trailing spaces neither count towards the width nor get drawn, so a word fits even when the
  // space after it would not.
  auto trimmedEnd = [&](std::size_t from, std::size_t to) {
    while (to > from && flat[to - 1] == ' ') --to;
    return to;
  };
  auto width = [&](std::size_t from, std::size_t to) {
    return MeasureSpans(Slice(line, from, trimmedEnd(from, to)), style);
  };

  std::vector<std::vector<ColorSpan>> out;
  std::size_t start = 0, lastFit = 0;
  auto emit = [&](std::size_t to) {
    out.push_back(Slice(line, start, trimmedEnd(start, to)));
    // start passes any spaces after the cut, so it can move beyond the break being looked at; the
    // c > start checks below guard against that.
    start = to;
    while (start < flat.size() && flat[start] == ' ') ++start;
    lastFit = start;
  };
  for (std::size_t c : breaks) {
    if (c <= start) continue;
    if (width(start, c) <= style.wrapWidth) {
      lastFit = c;
      continue;
    }
    if (lastFit > start) {
      emit(lastFit);
      if (c > start && width(start, c) <= style.wrapWidth)
        lastFit = c;
      else if (c > start)
        emit(c);  // one word wider than the line: it overflows alone
    } else {
      emit(c);
    }
  }
  if (start < flat.size()) out.push_back(Slice(line, start, trimmedEnd(start, flat.size())));
  // A line without text still yields one empty line, so it keeps its height.
  if (out.empty()) out.emplace_back();
  return out;
}

// Lays out the lines first, since the pixel buffer needs their full size, then draws them. rgba is
// written only when there is something to draw; otherwise the size is 0 and the result false.
bool TextRenderer::Rasterize(std::string_view text, const TextStyle& style, std::vector<std::uint8_t>& rgba, int& width,
                             int& height) {
  width = height = 0;
  if (!hasFonts_ || text.empty()) return false;
  const bool outlined = style.outlineColor.a > 0.01f;
  // About a twelfth of the size, at least 1: size 24 gives 30 / 12 = 2, and size 4 gives 0, raised
  // to 1.
  const int outline = outlined ? std::max(1, (style.pixelSize + 6) / 12) : 0;

  std::vector<std::vector<ColorSpan>> lines;
  for (const auto& logical : SplitLines(ParseRichText(text))) {
    if (style.wrapWidth > 0 && !logical.empty())
      for (auto& l : Wrap(logical, style)) lines.push_back(std::move(l));
    else
      lines.push_back(logical);
  }

  // Does not free its surfaces itself: the loop at the end does, so a return added in between
  // would leak them.
  struct Piece {
    SDL_Surface* fill = nullptr;
    SDL_Surface* edge = nullptr;
    int ascent = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, height = 0;
  };
  std::vector<Line> laid;
  TTF_Font* latin = Font(FontFace::Latin, style.bold, style.pixelSize, 0);
  for (const auto& spans : lines) {
    Line line;
    int descent = 0;
    // The Latin font sets the least height, so blank lines take up room and lines in other scripts
    // keep similar spacing.
    if (latin) {
      line.ascent = TTF_FontAscent(latin);
      descent = -TTF_FontDescent(latin);
    }
    LineRuns lr = SplitRuns(spans, languageHint_, [this](FontFace f, char32_t c) { return HasGlyph(f, c); });
    // Pieces are placed from left to right below, so right-to-left text must be in display order
    // by now.
    ToDisplayOrder(lr.runs);
    for (const TextRun& run : lr.runs) {
      TTF_Font* font = Font(run.face, style.bold, style.pixelSize, 0);
      if (!font) font = latin;
      if (!font) continue;
      PrepareRun(font, run);
      Piece p;
      p.fill = TTF_RenderUTF8_Blended(font, run.text.c_str(), ToSdl(run.hasColor ? run.color : style.color));
      if (!p.fill) continue;
      if (outlined)
        if (TTF_Font* of = Font(run.face, style.bold, style.pixelSize, outline)) {
          PrepareRun(of, run);
          p.edge = TTF_RenderUTF8_Blended(of, run.text.c_str(), ToSdl(style.outlineColor));
        }
      p.ascent = TTF_FontAscent(font);
      line.ascent = std::max(line.ascent, p.ascent);
      descent = std::max(descent, -TTF_FontDescent(font));
      line.width += p.fill->w;
      line.pieces.push_back(p);
    }
    line.height = line.ascent + descent + 2 * outline;
    line.width += 2 * outline;
    laid.push_back(std::move(line));
  }
  for (const Line& l : laid) {
    width = std::max(width, l.width);
    height += l.height;
  }
  const bool any = std::any_of(laid.begin(), laid.end(), [](const Line& l) { return !l.pieces.empty(); });
  if (any && width > 0 && height > 0) {
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    int top = 0;
    for (const Line& l : laid) {
      int x0 = (width - l.width) / 2;
      if (style.align == engine::TextAlign::Left) x0 = 0;
      if (style.align == engine::TextAlign::Right) x0 = width - l.width;
      x0 += outline;
      const int y0 = top + outline;
      // Outlines of the whole line first, so no outline covers a neighbouring glyph's fill.
      int x = x0;
      for (const Piece& p : l.pieces) {
        // Pieces with a smaller ascent are moved down so that baselines meet.
        const int y = y0 + (l.ascent - p.ascent);
        // The outlined glyphs are larger by the border on each side. Half the difference centres
        // them on the fill: 54 against 50 wide starts 2 to the left.
        if (p.edge) Blit(p.edge, rgba, width, height, x - (p.edge->w - p.fill->w) / 2, y - (p.edge->h - p.fill->h) / 2);
        x += p.fill->w;
      }
      x = x0;
      for (const Piece& p : l.pieces) {
        Blit(p.fill, rgba, width, height, x, y0 + (l.ascent - p.ascent));
        x += p.fill->w;
      }
      top += l.height;
    }
  } else {
    width = height = 0;
  }
  for (Line& l : laid)
    for (Piece& p : l.pieces) {
      SDL_FreeSurface(p.fill);
      if (p.edge) SDL_FreeSurface(p.edge);
    }
  return width > 0;
}

// ---- atlas ----

bool TextRenderer::Fits(Page& p, int w, int h, int& x, int& y) {
  // A shelf is a strip of the page filled from the left. Text goes on one only if it uses at least
  // 60% of the height, so a shelf of 40 takes heights 24 to 40 and small text does not waste tall
  // strips. Success also reserves the space.
  for (Shelf& s : p.shelves)
    if (h <= s.height && h * 10 >= s.height * 6 && s.x + w <= kPageWidth) {
      x = s.x;
      y = s.y;
      s.x += w;
      return true;
    }
  if (p.nextY + h > kPageHeight || w > kPageWidth) return false;
  p.shelves.push_back({p.nextY, h, w});
  x = 0;
  y = p.nextY;
  p.nextY += h;
  return true;
}

bool TextRenderer::Allocate(int w, int h, int& page, int& x, int& y) {
  // An image larger than a page could not fit even after a page is cleared, so no page is given up
  // for it.
  if (w > kPageWidth || h > kPageHeight) return false;
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (Fits(pages_[i], w, h, x, y)) {
      page = static_cast<int>(i);
      return true;
    }
  if (static_cast<int>(pages_.size()) < kMaxPages) {
    Page p;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageWidth, kPageHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(std::move(p));
    page = static_cast<int>(pages_.size()) - 1;
    return Fits(pages_.back(), w, h, x, y);
  }
  // Every page is full: start over on the page used longest ago, unless it is in use this frame.
  auto lru = std::min_element(pages_.begin(), pages_.end(),
                              [](const Page& a, const Page& b) { return a.lastUsed < b.lastUsed; });
  // Images handed out this frame may still be waiting to be drawn from this page, so it must keep
  // its contents.
  if (lru->lastUsed >= frame_) return false;
  // Entries still pointing here keep the old number, and Get sees the mismatch and draws them
  // again; the cache need not be searched.
  ++lru->generation;
  lru->shelves.clear();
  lru->nextY = 0;
  page = static_cast<int>(lru - pages_.begin());
  return Fits(*lru, w, h, x, y);
}

void TextRenderer::BeginFrame() {
  ++frame_;
  rasterizedThisFrame_ = 0;
  // Clean-up runs once in 600 frames and only for a large cache. It drops entries unused for more
  // than 600 frames and those whose page was cleared. A pointer from Get may dangle after this, so
  // it should not be kept across frames.
  if (frame_ % 600 == 0 && cache_.size() > 1024)
    std::erase_if(cache_, [this](const auto& kv) {
      const Entry& e = kv.second;
      return e.lastUsed < frame_ - 600 ||
             (e.image.page >= 0 && e.generation != pages_[static_cast<std::size_t>(e.image.page)].generation);
    });
}

unsigned int TextRenderer::PageTexture(int page) const {
  return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(page)].texture : 0;
}

const TextImage* TextRenderer::Get(std::string_view text, const TextStyle& style) {
  if (text.empty() || !hasFonts_) return nullptr;
  scratch_.text.assign(text.data(), text.size());
  scratch_.pixelSize = style.pixelSize;
  scratch_.color = PackColor(style.color, false);
  // A real outline has 255 in its low byte, so 0 can stand for none.
  scratch_.outline = style.outlineColor.a > 0.01f ? PackColor(style.outlineColor, false) : 0;
  scratch_.wrap = style.wrapWidth;
  scratch_.align = static_cast<std::uint8_t>(style.align);
  scratch_.bold = style.bold ? 1 : 0;
  scratch_.cjk = static_cast<std::uint8_t>(cjkFace_);
  auto it = cache_.find(scratch_);
  if (it != cache_.end()) {
    Entry& e = it->second;
    if (e.image.page < 0) {
      e.lastUsed = frame_;
      return nullptr;
    }
    Page& p = pages_[static_cast<std::size_t>(e.image.page)];
    // A mismatch means the page was cleared since; the code falls through, draws the text anew and
    // replaces the old entry.
    if (e.generation == p.generation) {
      e.lastUsed = frame_;
      p.lastUsed = frame_;
      return &e.image;
    }
  }
  Entry entry;
  entry.lastUsed = frame_;
  int w = 0, h = 0;
  ++rasterizedThisFrame_;
  int page = -1, x = 0, y = 0;
  // The order matters: Rasterize gives the size that Allocate needs, and no room is reserved when
  // there is nothing to draw. The 2 extra pixels are the border.
  if (useGl_ && Rasterize(text, style, pixels_, w, h) && Allocate(w + 2, h + 2, page, x, y)) {
    // One transparent pixel around the text keeps filtering from bleeding between entries.
    const int pw = w + 2, ph = h + 2;
    padded_.assign(static_cast<std::size_t>(pw) * ph * 4, 0);
    for (int row = 0; row < h; ++row)
      std::memcpy(&padded_[(static_cast<std::size_t>(row + 1) * pw + 1) * 4],
                  &pixels_[static_cast<std::size_t>(row) * w * 4], static_cast<std::size_t>(w) * 4);
    Page& p = pages_[static_cast<std::size_t>(page)];
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded_.data());
    p.lastUsed = frame_;
    entry.generation = p.generation;
    entry.image.page = page;
    const float invW = 1.0f / kPageWidth, invH = 1.0f / kPageHeight;
    // The coordinates skip the border: at x 0 and width 50 they run from pixel 1 to 51.
    entry.image.u0 = static_cast<float>(x + 1) * invW;
    entry.image.v0 = static_cast<float>(y + 1) * invH;
    entry.image.u1 = static_cast<float>(x + 1 + w) * invW;
    entry.image.v1 = static_cast<float>(y + 1 + h) * invH;
    entry.image.width = w;
    entry.image.height = h;
  }
  // Stores a copy of the key, as scratch_ is refilled by the next call.
  auto [pos, inserted] = cache_.insert_or_assign(scratch_, entry);
  (void)inserted;
  return pos->second.image.page >= 0 ? &pos->second.image : nullptr;
}

}  // namespace render
