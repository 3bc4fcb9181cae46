// The data folder and whole-file reads and atomic writes.
#include "engine/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using engine::DataFolder;

namespace {

// Each test works in a fresh temporary folder, and the fixture keeps the environment variables
// that choose the data folder and puts them back afterwards. The tests cover three things: where
// the data folder lies and when it is created, whole-file reads and replacing writes, and the lock
// that keeps a folder to one holder. DataFolder keeps its path in static state, so TearDown also
// resets it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so after this call the string
    // holds the path of the new folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
      if (const char* v = getenv(name)) savedEnv_.emplace_back(name, v);
  }
  void TearDown() override {
    // A test may have set this where it was not set before. It is removed first and comes back
    // below only if a value was saved.
    unsetenv("XDG_DATA_HOME");
    for (const auto& [name, value] : savedEnv_) setenv(name.c_str(), value.c_str(), 1);
    DataFolder::SetPath("");
    fs::remove_all(dir_);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
  std::vector<std::pair<std::string, std::string>> savedEnv_;
};

TEST_F(FilesTest, DefaultPathFollowsXdgDataHomeThenHome) {
  setenv("HOME", (dir_ / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  EXPECT_EQ(DataFolder::DefaultPath(), (dir_ / "xdg" / "farmtoshelf").string());
  // An empty value counts as not set, so the path falls back to the one under HOME.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DataFolder::DefaultPath(), (dir_ / "home/.local/share/farmtoshelf").string());
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // not an absolute path: ignored
  EXPECT_EQ(DataFolder::DefaultPath(), (dir_ / "home/.local/share/farmtoshelf").string());
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataFolder::DefaultPath(), (dir_ / "home/.local/share/farmtoshelf").string());
}

TEST_F(FilesTest, ThePathIsCreatedOnFirstUse) {
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  DataFolder::SetPath("");  // back to the default
  // Setting the path creates nothing; the folder appears with the call to Path below, so this
  // check has to come first.
  EXPECT_FALSE(fs::exists(dir_ / "xdg"));
  EXPECT_EQ(DataFolder::Path(), (dir_ / "xdg" / "farmtoshelf").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "farmtoshelf"));

  const std::string chosen = (dir_ / "a" / "b" / "c").string();
  DataFolder::SetPath(chosen);
  EXPECT_EQ(DataFolder::Path(), chosen);
  // All three nested levels were missing and are created together.
  EXPECT_TRUE(fs::is_directory(chosen));
}

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesLeavingNoTemporaryFile) {
  const std::string path = (dir_ / "TaskData0.json").string();
  ASSERT_TRUE(engine::WriteFileAtomic(path, "{\"curCount\":1}"));
  EXPECT_EQ(engine::ReadFile(path), "{\"curCount\":1}");
  ASSERT_TRUE(engine::WriteFileAtomic(path, "{}"));
  EXPECT_EQ(engine::ReadFile(path), "{}");
  // The length is given because the text holds a zero byte, at which the plain constructor would
  // stop after the first character.
  const std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(engine::WriteFileAtomic(path, binary));
  EXPECT_EQ(engine::ReadFile(path), binary);
  ASSERT_TRUE(engine::WriteFileAtomic(path, ""));
  EXPECT_EQ(engine::ReadFile(path), "");
  // The listing shows the target alone, so none of the four writes left a helper file beside it.
  EXPECT_EQ(Names(), std::vector<std::string>{"TaskData0.json"});
}

TEST_F(FilesTest, AFailedWriteReportsFalseAndLeavesTheOldState) {
  // The parent folder does not exist, and the write fails without creating it.
  EXPECT_FALSE(engine::WriteFileAtomic((dir_ / "missing" / "x.json").string(), "text"));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  // A folder in the way of the target cannot be replaced by a file.
  fs::create_directory(dir_ / "taken");
  fs::create_directory(dir_ / "taken" / "inside");
  EXPECT_FALSE(engine::WriteFileAtomic((dir_ / "taken").string(), "text"));
  EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "inside"));
  // A failed write must clear up after itself as well, so only the folder that was in the way is
  // left.
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, ReadAndExistsSeeOnlyReadableFiles) {
  const std::string file = (dir_ / "SignInData.json").string();
  ASSERT_TRUE(engine::WriteFileAtomic(file, "{\"signInCount\":2}"));
  EXPECT_TRUE(engine::FileExists(file));
  EXPECT_FALSE(engine::FileExists((dir_ / "nothing.json").string()));
  EXPECT_FALSE(engine::FileExists(dir_.string()));
  EXPECT_EQ(engine::ReadFile((dir_ / "nothing.json").string()), std::nullopt);
  // Reading a folder gives no value, which callers can tell apart from the empty string of an
  // empty file.
  EXPECT_EQ(engine::ReadFile(dir_.string()), std::nullopt);
}

// A game holds the folder; its lock file is deleted (by hand, by a clean-up tool): a
// second game still finds the folder in use, and the lock is free once the first goes.
TEST_F(FilesTest, DeletingTheLockFileDoesNotLetASecondGameIn) {
  engine::FolderLock::Outcome outcome;
  std::string why;
  // The lock lasts as long as the returned object; outcome and why are filled in by the call.
  auto first = engine::FolderLock::Take(dir_.string(), outcome, why);
  ASSERT_EQ(outcome, engine::FolderLock::Outcome::Held) << why;
  fs::remove(dir_ / engine::FolderLock::kFileName);
  // With the file name gone, a lock resting on that name alone would be granted a second time
  // here.
  EXPECT_EQ(engine::FolderLock::Take(dir_.string(), outcome, why), nullptr);
  EXPECT_EQ(outcome, engine::FolderLock::Outcome::InUse);
  first.reset();
  // The new lock is not kept, so it is released at the end of this statement.
  EXPECT_NE(engine::FolderLock::Take(dir_.string(), outcome, why), nullptr);
  EXPECT_EQ(outcome, engine::FolderLock::Outcome::Held) << why;
}

}  // namespace
