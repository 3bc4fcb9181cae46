// Records and settings read by resource path from the assets folder.
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::Resources;

namespace {

// Gives each test a fresh temporary folder as the resource root. The root is shared by the whole
// process, so it is saved before the change and put back afterwards.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "resources-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable string and names
    // the real folder only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    savedRoot_ = Resources::Root();
    fs::create_directories(dir_ / "Data");
    fs::create_directories(dir_ / "Scene1");
    Write("Data/TaskData0.json", R"({"taskType":2,"curCount":0,"requestCount":5,"isAcquired":false})");
    Write("Data/Broken.json", R"({"taskType":)");
    Write("Scene1/Notes.txt", "plain text");
    Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    Resources::SetRoot(savedRoot_);
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // reads it. It creates no folders: the parent must already exist.
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(dir_ / rel) << text; }
  fs::path dir_;
  std::string savedRoot_;
};

TEST_F(ResourcesTest, TheRootDefaultsToAssetsAndCanBeSet) {
  // Holds only while nothing earlier in the process has left another root set.
  EXPECT_EQ(savedRoot_, "assets");
  EXPECT_EQ(Resources::Root(), dir_.string());
}

TEST_F(ResourcesTest, LoadParsesTheJsonRecordByPath) {
  const auto record = Resources::Load("Data/TaskData0");
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["taskType"], 2);
  EXPECT_EQ((*record)["requestCount"], 5);
  EXPECT_EQ((*record)["isAcquired"], false);
  EXPECT_TRUE(Resources::Exists("Data/TaskData0"));
}

TEST_F(ResourcesTest, MissingOrBrokenResourcesReadAsNothing) {
  EXPECT_FALSE(Resources::Load("Data/TaskData9"));
  EXPECT_FALSE(Resources::Exists("Data/TaskData9"));
  EXPECT_FALSE(Resources::LoadText("Data/TaskData9"));
  // Existence depends on the file alone, not on its content: the cut-off JSON exists, yet loads as
  // nothing.
  EXPECT_TRUE(Resources::Exists("Data/Broken"));
  EXPECT_FALSE(Resources::Load("Data/Broken"));
  EXPECT_FALSE(Resources::Load("Scene1/Notes"));  // text, not JSON
  EXPECT_FALSE(Resources::Exists("Data"));        // a folder is no resource
}

TEST_F(ResourcesTest, LoadTextGivesTheRawText) {
  EXPECT_EQ(Resources::LoadText("Data/Broken"), R"({"taskType":)");
  EXPECT_EQ(Resources::LoadText("Scene1/Notes"), "plain text");
  // The same file is found with its extension or without it.
  EXPECT_EQ(Resources::LoadText("Scene1/Notes.txt"), "plain text");
}

}  // namespace
