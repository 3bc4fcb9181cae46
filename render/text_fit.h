// The pixel size a UI text is drawn at under the player's text size (engine::Text::
// sizeScale): its own size times the scale, brought back down in eighths of its own
// size until it fits its rectangle (wrapped to the rectangle's width with no word
// wider, and no taller than its height); below its own size only for a text too long
// for its rectangle even there, and never below five eighths of it. Used by the UI pass and the test
// that checks every panel's texts at the largest size.
#pragma once

#include <functional>

namespace render {

// `measure` lays the text out at a pixel size (width and height in pixels); false when
// there is nothing to show. A zero width or height limit does not limit.
int FittedPixelSize(int basePixelSize, float scale, int wrapWidth, int maxHeight,
                    const std::function<bool(int pixelSize, int& width, int& height)>& measure);

}  // namespace render
