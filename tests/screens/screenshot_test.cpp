// Runs the game binary to take screenshots of a fresh save and checks what they show:
// the world and the money counter after 30 s, and the settings panel drawn in Arabic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef FTS_GAME_BINARY
#include <stb_image.h>
#endif

namespace {

#ifdef FTS_GAME_BINARY

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // Average colour of a rectangle given in fractions of the picture.
  void Mean(float x0, float y0, float x1, float y1, float out[3]) const {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(y0 * static_cast<float>(h)); y < static_cast<int>(y1 * static_cast<float>(h)); ++y)
      for (int x = static_cast<int>(x0 * static_cast<float>(w)); x < static_cast<int>(x1 * static_cast<float>(w));
           ++x, ++n)
        for (int c = 0; c < 3; ++c) sum[c] += rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c];
    for (int c = 0; c < 3; ++c) out[c] = n ? static_cast<float>(sum[c] / n) : 0;
  }
  int DistinctColours() const {
    std::vector<bool> seen(1 << 15, false);
    int count = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
      int key = ((rgb[i] >> 3) << 10) | ((rgb[i + 1] >> 3) << 5) | (rgb[i + 2] >> 3);
      if (!seen[static_cast<std::size_t>(key)]) seen[static_cast<std::size_t>(key)] = true, ++count;
    }
    return count;
  }
};

bool HaveDisplayOrXvfb() { return std::getenv("DISPLAY") || std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs the game with `args` on a fresh data folder; the picture, or nothing.
bool Shoot(const std::string& name, const std::string& args, Picture& pic) {
  auto dir = std::filesystem::temp_directory_path() / ("fts-shot-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string png = (dir / "shot.png").string();
  std::string cmd = std::string(std::getenv("DISPLAY") ? "" : "xvfb-run -a -s '-screen 0 1080x1920x24' ") + "'" +
                    FTS_GAME_BINARY + "' --data-dir '" + (dir / "save").string() + "' --screenshot '" + png + "' " +
                    args + " > '" + (dir / "log.txt").string() + "' 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &pic.w, &pic.h, &channels, 3);
  if (!data) return false;
  pic.rgb.assign(data, data + static_cast<std::size_t>(pic.w) * pic.h * 3);
  stbi_image_free(data);
  std::filesystem::remove_all(dir);
  return true;
}

TEST(Screenshot, AFreshGameShowsTheWorldAndTheMoneyCounter) {
  if (!HaveDisplayOrXvfb()) GTEST_SKIP() << "no display and no xvfb-run";
  Picture pic;
  ASSERT_TRUE(Shoot("fresh", "--seconds 30 --open-panel none", pic));
  ASSERT_GT(pic.w, 100);
  // Many colours: shapes, light and text, not a blank or single-colour frame.
  EXPECT_GT(pic.DistinctColours(), 50);
  // The lower middle is the world (grass, paths, floor), not the clear colour of the sky.
  float world[3];
  pic.Mean(0.3f, 0.55f, 0.7f, 0.85f, world);
  EXPECT_FALSE(world[0] > 130 && world[0] < 155 && world[1] > 190 && world[2] > 235) << "only sky";
  // The money counter: a dark panel at the top centre with light digits on it.
  float counter[3], beside[3];
  pic.Mean(0.40f, 0.035f, 0.60f, 0.065f, counter);
  pic.Mean(0.05f, 0.035f, 0.25f, 0.065f, beside);
  float dc = counter[0] + counter[1] + counter[2], db = beside[0] + beside[1] + beside[2];
  EXPECT_GT(std::abs(dc - db), 60.0f) << "the counter does not stand out from what is beside it";
}

TEST(Screenshot, TheSettingsPanelIsDrawnInArabic) {
  if (!HaveDisplayOrXvfb()) GTEST_SKIP() << "no display and no xvfb-run";
  Picture pic;
  ASSERT_TRUE(Shoot("arabic", "--seconds 3 --language Arabic --open-panel settings", pic));
  // The panel's light cream body fills the middle of the screen.
  float middle[3];
  pic.Mean(0.3f, 0.4f, 0.7f, 0.55f, middle);
  EXPECT_GT(middle[0], 200);
  EXPECT_GT(middle[1], 190);
  EXPECT_GT(middle[2], 150);
  // Its texts and switches add detail inside it.
  Picture plain;
  ASSERT_TRUE(Shoot("arabic-plain", "--seconds 3 --language Arabic --open-panel none", plain));
  float plainMiddle[3];
  plain.Mean(0.3f, 0.4f, 0.7f, 0.55f, plainMiddle);
  EXPECT_GT(std::abs(middle[0] + middle[1] + middle[2] - plainMiddle[0] - plainMiddle[1] - plainMiddle[2]), 30.0f);
}

#else

TEST(Screenshot, NeedsTheFrontEnd) { GTEST_SKIP() << "built without the front end"; }

#endif

}  // namespace
