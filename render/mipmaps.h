// The smaller copies of a picture that a texture's mipmaps hold, made on the CPU: on
// Mesa's software renderer glGenerateMipmap costs a tenth of a second for the icon atlas
// (it compiles and runs a blit program), while these take a few milliseconds on the
// decoding thread. Used by the icon atlas and its tests.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // premultiplied RGBA, top row first
};

// The next level of a picture: half the size (rounded down, at least 1) in each
// direction, each pixel the bilinear sample of the larger picture at its centre (the
// average of the 2 x 2 pixels under it when a side halves evenly).
MipLevel HalfSize(const std::uint8_t* rgba, int width, int height);

// Levels 1 onwards of a width x height picture, down to 1 x 1, as OpenGL numbers them.
std::vector<MipLevel> MipChain(const std::uint8_t* rgba, int width, int height);

}  // namespace render
