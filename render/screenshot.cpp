/*
 * Copies the lower left width x height pixels of the current framebuffer into top-down RGBA bytes
 * and writes them as a PNG. SaveScreenshot chains the two steps, which needs a current GL context;
 * an empty read comes back as the "no pixels" error.
 */
#include "render/screenshot.h"

#include "render/gl.h"
#include <stb_image_write.h>

#include <cstring>

namespace render {

std::vector<std::uint8_t> ReadPixels(int width, int height) {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
  if (rows.empty()) return rows;
  glFinish();
  // Rows of four-byte pixels then carry no padding, as the stride below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL reads bottom-up; flip to the usual top-down order.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(stride);
  // With an odd height the middle row stays put: 5 rows swap 0 with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &rows[static_cast<std::size_t>(y) * stride];
    std::uint8_t* b = &rows[static_cast<std::size_t>(height - 1 - y) * stride];
    std::memcpy(swap.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, swap.data(), stride);
  }
  for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;  // the picture is opaque
  return rows;
}

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error) {
  // The sign tests come first because a negative size would turn huge in the unsigned product.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    if (error) *error = "no pixels";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& path, int width, int height, std::string* error) {
  return WritePng(path, ReadPixels(width, height), width, height, error);
}

}  // namespace render
