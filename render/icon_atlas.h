// Colour icons from the Noto colour emoji font: every icon the sprite table names is
// rendered once through SDL2_ttf into one premultiplied RGBA atlas texture, then drawn
// scaled by the UI pass. Used by the UI pass and the render tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render {

// An icon's place in the atlas and its size in pixels.
struct IconCell {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
};

class IconAtlas {
 public:
  // With useGl false nothing is uploaded (tests without a display).
  explicit IconAtlas(bool useGl = true) : useGl_(useGl) {}
  ~IconAtlas();
  IconAtlas(const IconAtlas&) = delete;
  IconAtlas& operator=(const IconAtlas&) = delete;

  // Renders `icons` (UTF-8 emoji). False, with the reason in *error, when the font is
  // missing or an icon does not render; the icons that did render stay usable.
  bool Build(const std::vector<std::string>& icons, std::string* error);
  const IconCell* Find(std::string_view icon) const;
  unsigned int texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The atlas pixels, premultiplied RGBA, top row first (kept for tests).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  static const char* FontPath();

 private:
  bool useGl_;
  unsigned int texture_ = 0;
  int width_ = 0, height_ = 0;
  std::unordered_map<std::string, IconCell> cells_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace render
