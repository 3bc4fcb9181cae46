// Text through SDL2_ttf and the Noto fonts: layout (colour spans, wrapping, script runs,
// right-to-left order), rasterizing to premultiplied RGBA, and atlas pages keyed by
// text, size, colours, font, wrap and alignment. Used by the UI pass.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "render/text_runs.h"

typedef struct _TTF_Font TTF_Font;

namespace render {

struct TextStyle {
  int pixelSize = 20;
  engine::Color color;                     // rgb used; alpha is applied when drawn
  engine::Color outlineColor{0, 0, 0, 0};  // outlined when alpha > 0
  engine::TextAlign align = engine::TextAlign::Center;
  bool bold = false;
  int wrapWidth = 0;  // pixels; 0 keeps every line whole
};

// A text's place in an atlas page, and its size in pixels.
struct TextImage {
  int page = -1;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
};

// One font that can draw a face: its regular and bold files (the bold may be missing:
// the regular is then made bold), the face's index in a collection, and the Debian
// package it comes with (named when it cannot be opened).
struct FontFile {
  std::string regular, bold;
  long index = 0;
  std::string package;
};
// For each FontFace, the fonts to try in order: the first that opens and holds the
// face's letters draws it.
using FontTable = std::array<std::vector<FontFile>, kFontFaceCount>;
// The Noto fonts, then the other packaged fonts that can stand in for them.
FontTable SystemFonts();

class TextRenderer {
 public:
  // With useGl false nothing is uploaded (Rasterize only; tests without a display).
  // A face whose first font cannot be used is reported once in the log, with the font
  // that draws it instead, or that its texts cannot be shown.
  explicit TextRenderer(bool useGl = true, FontTable fonts = SystemFonts());
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool hasFonts() const { return hasFonts_; }
  // Picks the CJK face for Han characters: "Japanese", "Korean", "ChineseTraditional",
  // anything else Simplified Chinese.
  void SetLanguageHint(std::string_view language);
  // Call once per frame before Get(); old atlas space is reclaimed over time.
  void BeginFrame();
  // The atlas image of a text, rendered on first use; null when there is nothing to show.
  const TextImage* Get(std::string_view text, const TextStyle& style);
  unsigned int PageTexture(int page) const;

  // Lays out and rasterizes into premultiplied RGBA rows (top row first).
  bool Rasterize(std::string_view text, const TextStyle& style, std::vector<std::uint8_t>& rgba, int& width,
                 int& height);
  // Width in pixels of one line as shaped (no wrapping).
  int MeasureLine(std::string_view text, const TextStyle& style);

  int rasterizedThisFrame() const { return rasterizedThisFrame_; }
  // Pages are taken as texts need them: the software renderer keeps every page whole in
  // memory from the start, so half-height pages halve what a start holds for its texts
  // (the first minutes of play fill about one), with the same room in all.
  static constexpr int kPageWidth = 2048;
  static constexpr int kPageHeight = 1024;
  static constexpr int kMaxPages = 6;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    std::uint32_t color = 0, outline = 0;
    int wrap = 0;
    std::uint8_t align = 0, bold = 0, cjk = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    TextImage image;
    int generation = 0;
    long long lastUsed = 0;
  };
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    unsigned int texture = 0;
    int generation = 0;
    std::vector<Shelf> shelves;
    int nextY = 0;
    long long lastUsed = 0;
  };

  TTF_Font* Font(FontFace face, bool bold, int pixelSize, int outline);
  // The font of fonts_[face] that draws the face, chosen (and reported) on first use; null when none can.
  const FontFile* Chosen(FontFace face);
  bool HasGlyph(FontFace face, char32_t cp);
  int MeasureSpans(const std::vector<ColorSpan>& line, const TextStyle& style);
  std::vector<std::vector<ColorSpan>> Wrap(const std::vector<ColorSpan>& line, const TextStyle& style);
  bool Allocate(int w, int h, int& page, int& x, int& y);
  bool Fits(Page& p, int w, int h, int& x, int& y);

  bool useGl_;
  FontTable table_;
  std::array<int, kFontFaceCount> chosen_;  // index into table_[face]; -1 none, -2 not looked at yet
  bool hasFonts_ = false;
  std::string languageHint_;
  FontFace cjkFace_ = FontFace::ChineseSimplified;
  // One open font per face, weight and outline, set to each size as it is asked for:
  // every open font holds its own copy of the file's tables and shaping data.
  struct OpenFont {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
  };
  std::map<std::uint32_t, OpenFont> fonts_;
  std::unordered_map<Key, Entry, KeyHash> cache_;
  Key scratch_;
  std::vector<Page> pages_;
  std::vector<std::uint8_t> pixels_, padded_;
  long long frame_ = 0;
  int rasterizedThisFrame_ = 0;
};

}  // namespace render
