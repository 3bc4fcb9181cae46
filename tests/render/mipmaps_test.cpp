// The icon atlas's mipmaps are made on the CPU: each level is what the GL driver's own
// glGenerateMipmap makes of the level above (checked against it in a hidden window, on
// a picture with odd sides and on the atlas the game uploads), down to 1 x 1.
#if defined(FTS_HAVE_RENDER)
#include "render/mipmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "hidden_window.h"
#include "render/gl.h"
#include "render/icon_atlas.h"
#include "render/sprites.h"

namespace {

std::vector<std::uint8_t> Pixels(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(Mipmaps, AnEvenSideAveragesThePixelsUnderEachNewOne) {
  // 2 x 2: one pixel out of four.
  const auto square = Pixels({0, 10, 255, 255, 100, 20, 255, 255, 0, 30, 0, 0, 100, 41, 0, 0});
  const render::MipLevel one = render::HalfSize(square.data(), 2, 2);
  ASSERT_EQ(one.width, 1);
  ASSERT_EQ(one.height, 1);
  EXPECT_EQ(one.rgba, Pixels({50, 25, 128, 128}));  // 25.25 and 127.5 rounded
  // 4 x 1: two pixels, each the mean of its pair.
  const auto row = Pixels({0, 0, 0, 0, 200, 200, 200, 200, 10, 20, 30, 40, 30, 40, 50, 60});
  const render::MipLevel half = render::HalfSize(row.data(), 4, 1);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.rgba, Pixels({100, 100, 100, 100, 20, 30, 40, 50}));
}

TEST(Mipmaps, AnOddSideSamplesAtTheNewPixelsCentre) {
  // 3 x 1 to 1 x 1: the centre falls on the middle pixel.
  const auto row = Pixels({0, 0, 0, 0, 200, 100, 50, 250, 90, 90, 90, 90});
  EXPECT_EQ(render::HalfSize(row.data(), 3, 1).rgba, Pixels({200, 100, 50, 250}));
  // 5 x 1 to 2 x 1: centres at 0.75 and 3.25 of the source, between two pixels each.
  const auto five = Pixels({0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 40, 40, 40, 40, 80, 80, 80, 80});
  EXPECT_EQ(render::HalfSize(five.data(), 5, 1).rgba, Pixels({75, 75, 75, 75, 50, 50, 50, 50}));
}

TEST(Mipmaps, TheChainHalvesEachSideDownToOnePixel) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> levels;
  };
  const Case cases[] = {
      {2048,
       544,
       {{1024, 272}, {512, 136}, {256, 68}, {128, 34}, {64, 17}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {1, 4, {{1, 2}, {1, 1}}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> picture(static_cast<std::size_t>(c.width) * c.height * 4, 7);
    const std::vector<render::MipLevel> chain = render::MipChain(picture.data(), c.width, c.height);
    ASSERT_EQ(chain.size(), c.levels.size()) << c.width << " x " << c.height;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(chain[i].width, c.levels[i].first) << c.width << " x " << c.height << " level " << i + 1;
      EXPECT_EQ(chain[i].height, c.levels[i].second) << c.width << " x " << c.height << " level " << i + 1;
      EXPECT_EQ(chain[i].rgba.size(), static_cast<std::size_t>(chain[i].width) * chain[i].height * 4);
      // A flat picture stays flat at every level.
      EXPECT_TRUE(std::all_of(chain[i].rgba.begin(), chain[i].rgba.end(), [](std::uint8_t v) { return v == 7; }));
    }
  }
}

// The texture's levels, read back from GL.
std::vector<render::MipLevel> ReadLevels(unsigned int texture) {
  std::vector<render::MipLevel> levels;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int level = 0;; ++level) {
    render::MipLevel l;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
    if (l.width <= 0 || l.height <= 0) break;
    l.rgba.resize(static_cast<std::size_t>(l.width) * l.height * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
    levels.push_back(std::move(l));
    if (l.width == 1 && l.height == 1) break;
  }
  return levels;
}

// What the driver's glGenerateMipmap makes of a picture: its level 1.
render::MipLevel DriverHalf(const render::MipLevel& picture) {
  unsigned int texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  std::vector<render::MipLevel> levels = ReadLevels(texture);
  glDeleteTextures(1, &texture);
  return levels.size() > 1 ? levels[1] : render::MipLevel{};
}

// Every level after the first (a full chain, level 0 first) is what the driver makes of
// the one before, each channel within one step of its rounding.
void ExpectDriversSteps(const std::vector<render::MipLevel>& chain, const char* what) {
  ASSERT_FALSE(chain.empty()) << what;
  const render::MipLevel& last = chain.back();
  EXPECT_TRUE(last.width == 1 && last.height == 1) << what << " stops at " << last.width << " x " << last.height;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const render::MipLevel d = DriverHalf(chain[i - 1]);
    ASSERT_EQ(chain[i].width, d.width) << what << " level " << i;
    ASSERT_EQ(chain[i].height, d.height) << what << " level " << i;
    int worst = 0;
    for (std::size_t k = 0; k < d.rgba.size(); ++k) worst = std::max(worst, std::abs(chain[i].rgba[k] - d.rgba[k]));
    EXPECT_LE(worst, 1) << what << " level " << i << " (" << d.width << " x " << d.height << ")";
  }
}

TEST(Mipmaps, EachLevelIsWhatTheDriverMakes) {
  std::string error;
  auto window = render_test::OpenHiddenWindow(&error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  // Noise with soft gradients, on a picture whose sides are odd at several levels.
  const int w = 75, h = 38;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(w) * h * 4);
  std::mt19937 random(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        picture[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
            static_cast<std::uint8_t>((x * 3 + y * 5 + c * 60 + static_cast<int>(random() % 40)) % 256);
  std::vector<render::MipLevel> chain{{w, h, picture}};
  for (render::MipLevel& level : render::MipChain(picture.data(), w, h)) chain.push_back(std::move(level));
  ExpectDriversSteps(chain, "noise");

  // The atlas the game draws its icons from holds those levels too.
  render::IconAtlas atlas;
  ASSERT_TRUE(atlas.Build(render::SpriteIcons(), &error)) << error;
  const std::vector<render::MipLevel> uploaded = ReadLevels(atlas.texture());
  ASSERT_EQ(uploaded.size(), 12u);
  EXPECT_EQ(uploaded[0].width, atlas.width());
  EXPECT_EQ(uploaded[0].height, atlas.height());
  ExpectDriversSteps(uploaded, "icon atlas");
}

}  // namespace
#endif
