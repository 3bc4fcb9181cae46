// Bakes the colour-icon atlas when the game is built: every icon the sprite table
// names, rendered once from the Noto colour emoji font into one atlas (premultiplied
// RGBA, as the texture takes it) with its mipmaps (render/picture_levels.h), and a
// table of where each icon lies, which render/baked_icons.cpp puts into the program;
// and the atlas as a PNG, to look at.
// Usage: fts_bake_icons ATLAS.png ATLAS.levels CELLS.inc
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "render/baked_icons.h"
#include "render/icon_atlas.h"
#include "render/mipmaps.h"
#include "render/picture_levels.h"
#include "render/sprites.h"

namespace {

// The icon's UTF-8 bytes as a C++ string literal, every byte escaped.
std::string Literal(const std::string& icon) {
  std::string out = "\"";
  char buf[8];
  for (unsigned char c : icon) {
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  }
  return out + "\"";
}

}  // namespace

// The baker is what makes the baked atlas: it has none yet, and renders from the font.
const render::BakedIconAtlas& render::BakedIcons() {
  static const BakedIconAtlas none;
  return none;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: fts_bake_icons ATLAS.png ATLAS.levels CELLS.inc\n";
    return 2;
  }
  render::IconAtlas atlas(false);
  std::string error;
  if (!atlas.BuildFromFont(render::SpriteIcons(), &error)) {
    std::cerr << "fts_bake_icons: " << error << "\n";
    return 1;
  }
  const std::string png = argv[1], levels = argv[2], cells = argv[3];
  if (!stbi_write_png(png.c_str(), atlas.width(), atlas.height(), 4, atlas.pixels().data(), atlas.width() * 4)) {
    std::cerr << "fts_bake_icons: cannot write " << png << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> packed =
      render::PackLevels(atlas.pixels().data(), atlas.width(), atlas.height(),
                         render::MipChain(atlas.pixels().data(), atlas.width(), atlas.height()));
  std::ofstream levelsOut(levels, std::ios::binary);
  levelsOut.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  levelsOut.close();
  if (!levelsOut) {
    std::cerr << "fts_bake_icons: cannot write " << levels << "\n";
    return 1;
  }
  std::vector<std::string> icons;
  for (const auto& [icon, cell] : atlas.cells()) icons.push_back(icon);
  std::sort(icons.begin(), icons.end());  // the same file from the same font, build after build
  std::ofstream out(cells);
  out << "// Made by fts_bake_icons: each icon's place in the atlas (x, y, width, height).\n";
  for (const std::string& icon : icons) {
    const render::IconCell& c = atlas.cells().at(icon);
    out << "{" << Literal(icon) << ", " << c.x << ", " << c.y << ", " << c.width << ", " << c.height << "},\n";
  }
  out.close();
  if (!out) {
    std::cerr << "fts_bake_icons: cannot write " << cells << "\n";
    return 1;
  }
  return 0;
}
