// The atlas goes into the program with its mipmaps in one block (render/picture_levels.h):
// what is packed comes back level for level, the atlas the build baked is such a block,
// and bytes that are not one give no levels instead of a picture read past its end.
#if defined(FTS_HAVE_RENDER)
#include "render/picture_levels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/baked_icons.h"
#include "render/icon_atlas.h"
#include "render/sprites.h"

namespace {

// A 5 x 3 picture whose every byte is its own index, and its levels down to 1 x 1.
struct Packed {
  std::vector<std::uint8_t> pixels;
  std::vector<render::MipLevel> mips;
  std::vector<std::uint8_t> block;
};

Packed MakePacked() {
  Packed p;
  for (int i = 0; i < 5 * 3 * 4; ++i) p.pixels.push_back(static_cast<std::uint8_t>(i));
  p.mips = render::MipChain(p.pixels.data(), 5, 3);
  p.block = render::PackLevels(p.pixels.data(), 5, 3, p.mips);
  return p;
}

TEST(PictureLevels, APackedPictureComesBackLevelForLevel) {
  const Packed p = MakePacked();
  const std::vector<render::PictureLevel> levels = render::UnpackLevels(p.block.data(), p.block.size());
  ASSERT_EQ(levels.size(), p.mips.size() + 1);  // 5 x 3, 2 x 1, 1 x 1
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].width, 5);
  EXPECT_EQ(levels[0].height, 3);
  EXPECT_EQ(std::memcmp(levels[0].rgba, p.pixels.data(), p.pixels.size()), 0);
  for (std::size_t i = 0; i < p.mips.size(); ++i) {
    const render::PictureLevel& l = levels[i + 1];
    EXPECT_EQ(l.width, p.mips[i].width) << "level " << i + 1;
    EXPECT_EQ(l.height, p.mips[i].height) << "level " << i + 1;
    EXPECT_EQ(std::memcmp(l.rgba, p.mips[i].rgba.data(), p.mips[i].rgba.size()), 0) << "level " << i + 1;
  }
}

TEST(PictureLevels, BytesThatAreNotABlockGiveNoLevels) {
  const Packed good = MakePacked();
  struct Case {
    std::string what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"nothing", {}});
  cases.push_back({"the header cut short", {good.block.begin(), good.block.begin() + 10}});
  cases.push_back({"the last level cut short", {good.block.begin(), good.block.end() - 1}});
  std::vector<std::uint8_t> longer = good.block;
  longer.push_back(0);
  cases.push_back({"a byte too many", longer});
  std::vector<std::uint8_t> tag = good.block;
  tag[0] = 'X';
  cases.push_back({"another tag", tag});
  std::vector<std::uint8_t> zero = good.block;
  std::memset(zero.data() + 8, 0, 4);
  cases.push_back({"a width of 0", zero});
  std::vector<std::uint8_t> huge = good.block;
  std::memset(huge.data() + 12, 0xFF, 4);
  cases.push_back({"a height past any texture", huge});
  std::vector<std::uint8_t> wider = good.block;
  wider[8] = 6;  // the levels of a 6 x 3 picture need more bytes than are there
  cases.push_back({"a width the bytes do not hold", wider});
  for (const Case& c : cases) EXPECT_TRUE(render::UnpackLevels(c.bytes.data(), c.bytes.size()).empty()) << c.what;
  EXPECT_TRUE(render::UnpackLevels(nullptr, 64).empty());
}

// The program's baked atlas is a whole block whose level 0 is the atlas the icons are
// found in, with every level down to 1 x 1.
TEST(PictureLevels, TheBakedAtlasIsABlockOfEveryLevel) {
  if (!render::IconAtlas::HasBaked()) GTEST_SKIP() << "built without a baked atlas";
  const render::BakedIconAtlas& baked = render::BakedIcons();
  const std::vector<render::PictureLevel> levels = render::UnpackLevels(baked.levels, baked.levelsSize);
  ASSERT_FALSE(levels.empty());
  render::IconAtlas atlas(false);
  std::string error;
  ASSERT_TRUE(atlas.Build(render::SpriteIcons(), &error)) << error;
  ASSERT_TRUE(atlas.baked());
  EXPECT_EQ(levels[0].width, atlas.width());
  EXPECT_EQ(levels[0].height, atlas.height());
  EXPECT_EQ(levels.back().width, 1);
  EXPECT_EQ(levels.back().height, 1);
  ASSERT_EQ(atlas.pixels().size(), static_cast<std::size_t>(atlas.width()) * atlas.height() * 4);
  EXPECT_EQ(std::memcmp(levels[0].rgba, atlas.pixels().data(), atlas.pixels().size()), 0);
}

}  // namespace
#endif
