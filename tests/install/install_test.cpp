// `cmake --install` into a temporary prefix, then the installed binary run headless
// from another working folder: it must find the assets installed beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) r.output += buffer.data();
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// One install per test program: every test reads the same prefix.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "fts-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    prefix = root / "prefix";
    const RunResult install = RunCommand(std::string("'") + FTS_CMAKE_COMMAND + "' --install '" + FTS_BUILD_DIR +
                                         "' --prefix " + Quoted(prefix));
    installOutput = install.output;
    installed = install.exitCode == 0;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void SetUp() override { ASSERT_TRUE(installed) << installOutput; }

  // Runs the binary under `binPrefix` headless from a fresh folder that is neither the
  // build nor the prefix, with a data folder of its own.
  static RunResult RunHeadless(const fs::path& binPrefix, const std::string& name, const std::string& env = "") {
    const fs::path cwd = root / ("cwd-" + name), data = root / ("data-" + name);
    fs::create_directories(cwd);
    return RunCommand("cd " + Quoted(cwd) + " && env -u FTS_ASSETS_DIR " + env + " " +
                      Quoted(binPrefix / "bin/farmtoshelf") + " --headless --seconds 5 --ads none --data-dir " +
                      Quoted(data));
  }

  static inline fs::path root, prefix;
  static inline bool installed = false;
  static inline std::string installOutput;
};

TEST_F(Installed, PutsTheBinaryAssetsLauncherIconAndMetainfoUnderThePrefix) {
  const char* files[] = {
      "bin/farmtoshelf",
      "share/farmtoshelf/scenes/Scene1.json",
      "share/farmtoshelf/i18n/English.json",
      "share/farmtoshelf/Data/TaskData0.json",
      "share/applications/org.farmtoshelf.FarmToShelf.desktop",
      "share/icons/hicolor/scalable/apps/org.farmtoshelf.FarmToShelf.svg",
      "share/metainfo/org.farmtoshelf.FarmToShelf.metainfo.xml",
  };
  for (const char* f : files) EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f << "\n" << installOutput;
  // The launcher starts the binary by the name the package puts on the PATH.
  std::ifstream desktop(prefix / "share/applications/org.farmtoshelf.FarmToShelf.desktop");
  const std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\nExec=farmtoshelf\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=org.farmtoshelf.FarmToShelf\n"), std::string::npos) << text;
}

TEST_F(Installed, RunsHeadlessFromAnotherFolderAndAfterTheWholePrefixMoves) {
  const RunResult run = RunHeadless(prefix, "installed");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("game seconds: 5.0"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("could not be built"), std::string::npos) << run.output;

  const fs::path moved = root / "moved";
  fs::copy(prefix, moved, fs::copy_options::recursive);
  const RunResult again = RunHeadless(moved, "moved");
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("game seconds: 5.0"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("could not be built"), std::string::npos) << again.output;
}

// A damaged scene in the copy shows that the copy is what the binary reads (the source
// folder stays intact); FTS_ASSETS_DIR still wins over it.
TEST_F(Installed, ReadsTheAssetsBesideItselfAndTheEnvironmentStillWins) {
  const fs::path copy = root / "damaged";
  fs::copy(prefix, copy, fs::copy_options::recursive);
  std::ofstream(copy / "share/farmtoshelf/scenes/Scene1.json", std::ios::trunc) << "{ not json";
  const RunResult damaged = RunHeadless(copy, "damaged");
  // The game refuses to start on it, naming the copy's file.
  EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
  EXPECT_NE(damaged.output.find((copy / "share/farmtoshelf/scenes/Scene1.json").string()), std::string::npos)
      << damaged.output;

  const RunResult overridden =
      RunHeadless(copy, "overridden", std::string("FTS_ASSETS_DIR='") + test::AssetsDir() + "'");
  EXPECT_EQ(overridden.exitCode, 0) << overridden.output;
  EXPECT_EQ(overridden.output.find("could not be built"), std::string::npos) << overridden.output;
}

}  // namespace
