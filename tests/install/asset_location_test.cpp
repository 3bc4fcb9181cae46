// Which assets folder the start-up picks: the environment, the installed share folder
// beside the binary, or the source folder of the build.
#include "app/asset_location.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(AssetLocation, EnvironmentThenInstalledFolderThenBuiltIn) {
  std::string pattern = (fs::temp_directory_path() / "fts-assets-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share/farmtoshelf/scenes");
  fs::create_directories(root / "empty/bin");
  const std::string bin = (root / "bin").string(), emptyBin = (root / "empty/bin").string();
  const std::string rel = "../share/farmtoshelf";
  struct Case {
    const char* env;
    std::string exeDir;
    std::string expected;
  } cases[] = {
      {"/from/env", bin, "/from/env"},                        // the environment wins
      {"", bin, (root / "share/farmtoshelf").string()},       // empty counts as unset
      {nullptr, bin, (root / "share/farmtoshelf").string()},  // an install
      {nullptr, emptyBin, "/built/in"},                       // no share folder beside it
      {nullptr, "", "/built/in"},                             // the binary's folder is unknown
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseAssetsDir(c.env, c.exeDir, rel, "/built/in"), c.expected) << c.exeDir;
  // A share folder without scenes/ is not taken for an install.
  fs::remove(root / "share/farmtoshelf/scenes");
  EXPECT_EQ(ChooseAssetsDir(nullptr, bin, rel, "/built/in"), "/built/in");
  std::error_code ec;
  fs::remove_all(root, ec);
}

TEST(AssetLocation, TheExecutableFolderHoldsThisTestProgram) {
  const std::string dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(fs::path(dir) / "test_install"));
}

}  // namespace
