// Sprite looks drawn in code: a sprite id ("icon_sunflower", "btn_green", "panel",
// "circle", "arrow") maps by the words it contains to a few vector shapes in the image's
// rectangle; an unknown id is one rounded rectangle. Used by the UI pass.
#pragma once

#include <cstdint>
#include <string>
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
};

struct SpritePart {
  Prim prim = Prim::RoundRect;
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // in the image rectangle, 0..1, y up
  float radius = 0;                      // RoundRect/Border: corner radius as a share of half the smaller side
  float thickness = 0;                   // Ring/Border: line width as a share of half the smaller side
  float rotation = 0;                    // degrees counter-clockwise about the part's centre
  engine::Color color;                   // multiplied by the Image's colour
};

struct SpriteLook {
  std::vector<SpritePart> parts;
};

// The look of a sprite id; the same reference for the same id (cached).
const SpriteLook& LookupSprite(const std::string& id);

// What an id is drawn as, without the cache (tests, tools).
SpriteLook BuildSpriteLook(const std::string& id);

}  // namespace render
