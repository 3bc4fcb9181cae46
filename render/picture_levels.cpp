/*
 * Writes a picture and its mipmaps into one byte block and finds the levels again without copying
 * pixels. Only level 0's size is stored; UnpackLevels derives the others by halving, so both sides
 * must follow MipChain's sizes and order.
 */
#include "render/picture_levels.h"

#include <algorithm>
#include <cstring>

namespace render {

namespace {

constexpr char kTag[8] = {'F', 'T', 'S', 'L', 'V', 'L', 'S', '1'};
constexpr std::size_t kHeader = sizeof kTag + 2 * sizeof(std::uint32_t);
// Larger than any texture a driver takes: a damaged size is refused, not multiplied out.
constexpr std::uint32_t kMaxSide = 1u << 15;

// Lowest byte first whatever the machine's own order, matching GetU32: 258 is stored as 2, 1, 0,
// 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::size_t Bytes(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::vector<std::uint8_t> PackLevels(const std::uint8_t* rgba, int width, int height,
                                     const std::vector<MipLevel>& mips) {
  std::vector<std::uint8_t> out(kTag, kTag + sizeof kTag);
  PutU32(out, static_cast<std::uint32_t>(width));
  PutU32(out, static_cast<std::uint32_t>(height));
  out.insert(out.end(), rgba, rgba + Bytes(width, height));
  // No size is written or checked per level, so a wrong mip list shows up only when unpacking, and
  // then only if the total length differs.
  for (const MipLevel& m : mips) out.insert(out.end(), m.rgba.begin(), m.rgba.end());
  return out;
}

// The returned levels point into data, which must outlive them.
std::vector<PictureLevel> UnpackLevels(const std::uint8_t* data, std::size_t size) {
  if (!data || size < kHeader || std::memcmp(data, kTag, sizeof kTag) != 0) return {};
  const std::uint32_t w = GetU32(data + sizeof kTag), h = GetU32(data + sizeof kTag + 4);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return {};
  std::vector<PictureLevel> levels;
  std::size_t at = kHeader;
  int width = static_cast<int>(w), height = static_cast<int>(h);
  // The sizes halve as MipChain's do, down to 1 x 1.
  while (true) {
    const std::size_t bytes = Bytes(width, height);
    // The offset never passes size, so this subtraction cannot wrap.
    if (size - at < bytes) return {};
    levels.push_back({width, height, data + at});
    at += bytes;
    if (width == 1 && height == 1) break;
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
  }
  // Refuses trailing bytes as well: a 4 x 2 picture needs exactly 16 + 32 + 8 + 4 = 60.
  if (at != size) return {};
  return levels;
}

}  // namespace render
