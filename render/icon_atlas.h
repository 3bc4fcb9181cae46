// Colour icons from the Noto colour emoji font: every icon the sprite table names, in
// one premultiplied RGBA atlas texture drawn scaled by the UI pass. The build bakes the
// atlas once (render/tools/bake_icons.cpp renders the icons through SDL2_ttf, and the
// atlas goes into the program with its mipmaps, as the texture takes them), so a start
// only uploads it and never opens the 11 MB font; a build without the baked atlas (the
// web page) renders the icons from the font at start. Used by the UI pass, the baker and the render tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render {

struct PictureLevel;

// An icon's place in the atlas and its size in pixels.
struct IconCell {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int x = 0, y = 0;  // top left corner in the atlas, pixels
  int width = 0, height = 0;
};

class IconAtlas {
 public:
  // With useGl false nothing is uploaded (tests without a display).
  explicit IconAtlas(bool useGl = true) : useGl_(useGl) {}
  ~IconAtlas();
  IconAtlas(const IconAtlas&) = delete;
  IconAtlas& operator=(const IconAtlas&) = delete;

  // Takes `icons` (UTF-8 emoji) from the baked atlas when the program holds one with
  // all of them, else renders them from the font. False, with the reason in *error,
  // when the font is missing or an icon does not render; the icons that did render
  // stay usable.
  bool Build(const std::vector<std::string>& icons, std::string* error);
  // Renders `icons` from the font (what the baker does).
  bool BuildFromFont(const std::vector<std::string>& icons, std::string* error);
  // True once the icons came from the baked atlas.
  bool baked() const { return baked_; }
  // Whether this program holds a baked atlas.
  static bool HasBaked();
  const IconCell* Find(std::string_view icon) const;
  unsigned int texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The atlas pixels, premultiplied RGBA, top row first (kept without GL, for the
  // baker and the tests; with GL they go once uploaded).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Every icon's cell, by icon.
  const std::unordered_map<std::string, IconCell>& cells() const { return cells_; }

  static const char* FontPath();

 private:
  bool FromBaked(const std::vector<std::string>& icons);
  void Upload();  // pixels_ into the texture, then let go
  // Level 0 and the smaller levels made from it (render/picture_levels.h).
  void UploadLevels(const std::vector<PictureLevel>& levels);

  bool useGl_;
  bool baked_ = false;
  unsigned int texture_ = 0;
  int width_ = 0, height_ = 0;
  std::unordered_map<std::string, IconCell> cells_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace render
