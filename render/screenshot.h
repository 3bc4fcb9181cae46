// Reading back the frame just drawn and writing it as a PNG (stb_image_write), for
// `--screenshot FILE` and the render tests. Call before swapping buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// The current framebuffer's pixels as RGBA rows, top row first (waits for the GPU).
std::vector<std::uint8_t> ReadPixels(int width, int height);

// Writes RGBA rows (top row first) as a PNG; false with the reason in *error.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);

// ReadPixels + WritePng.
bool SaveScreenshot(const std::string& path, int width, int height, std::string* error = nullptr);

}  // namespace render
