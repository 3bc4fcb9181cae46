// Sprite looks: one explicit table from every sprite id the game uses to its drawing,
// made of vector shapes (rounded boxes, circles, triangles, stars) and colour icons
// (emoji glyphs from the icon atlas). An id missing from the table has no drawing: it
// shows as a striped warning box, and the sprite-table test fails on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace render {

// Also the shape codes of the UI shader (render/ui_pass.cpp).
enum class Prim : std::uint8_t {
  Textured = 0,
  RoundRect = 1,
  Ellipse = 2,
  Triangle = 3,  // pointing to +y
  Ring = 4,
  RoundRectBorder = 5,
  Star = 6,
  Icon = 7,  // a colour icon of the atlas, fitted into the part's rectangle
};

struct SpritePart {
  Prim prim = Prim::RoundRect;
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // in the image rectangle, 0..1, y up
  float radius = 0;                      // RoundRect/Border: corner radius as a share of half the smaller side
  float thickness = 0;                   // Ring/Border: line width as a share of half the smaller side
  float rotation = 0;                    // degrees counter-clockwise about the part's centre
  engine::Color color;                   // multiplied by the Image's colour (icons: by its alpha only)
  const char* icon = nullptr;            // Icon: the emoji, UTF-8
};

struct SpriteLook {
  std::vector<SpritePart> parts;
};

// The drawing of a sprite id, or null when the table has none.
const SpriteLook* FindSprite(std::string_view id);
// The drawing of an id; the warning look for an id the table lacks.
const SpriteLook& LookupSprite(std::string_view id);
// Every id of the table, and every emoji its icons use (for the atlas).
std::vector<std::string> SpriteIds();
std::vector<std::string> SpriteIcons();

}  // namespace render
