// A picture with its mipmap levels in one block of bytes, laid out as a texture takes
// them: a tag, the width and height of level 0, then every level from the largest down
// to 1 x 1, each premultiplied RGBA rows top first. The build packs the colour-icon
// atlas this way (render/tools/bake_icons.cpp) and the program holds the block as it
// is, so a start uploads the levels where they lie instead of decoding a picture and
// making its mipmaps. Used by the icon atlas, its baker and their tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/mipmaps.h"

namespace render {

// One level of a packed picture, pointing into the block.
struct PictureLevel {
  int width = 0, height = 0;
  const std::uint8_t* rgba = nullptr;
};

// The block for a width x height picture and its levels 1 onwards (MipChain's).
std::vector<std::uint8_t> PackLevels(const std::uint8_t* rgba, int width, int height,
                                     const std::vector<MipLevel>& mips);

// The levels of a block, level 0 first; empty when the bytes are not such a block (no
// tag, a size of 0 or too large, or a length that is not what the levels add up to).
std::vector<PictureLevel> UnpackLevels(const std::uint8_t* data, std::size_t size);

}  // namespace render
