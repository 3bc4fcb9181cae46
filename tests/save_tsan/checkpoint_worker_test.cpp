// The save's checkpoint worker under ThreadSanitizer (scripts/tsan_check.sh): frames of
// writes on the main thread while the worker folds the log into the file, and stores
// opened and closed while a checkpoint may be running.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/prefs.h"

namespace {

class CheckpointWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "fts-ckpt-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path() const { return dir_ + "/prefs.sqlite"; }
  std::string dir_;
};

TEST_F(CheckpointWorker, FramesOfWritesRunBesideTheWorkersCheckpoints) {
  auto prefs = engine::Prefs::Open(path());
  ASSERT_NE(prefs, nullptr);
  const std::string record(400, 'x');
  for (int frame = 0; frame < 2000; ++frame) {
    engine::Prefs::BeginFrame();
    prefs->SetInt("Scene1/moneyCount", frame);
    prefs->SetString("Scene1/Area" + std::to_string(frame % 11), record);
    engine::Prefs::EndFrame();
  }
  for (int i = 0; i < 300 && prefs->checkpointsDone() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(prefs->checkpointsDone(), 0);
  prefs.reset();
  EXPECT_EQ(engine::Prefs::Open(path())->GetInt("Scene1/moneyCount"), 1999);
}

TEST_F(CheckpointWorker, StoresCloseCleanlyWhileTheWorkerMayBeBusy) {
  const std::string record(2000, 'y');
  for (int round = 0; round < 20; ++round) {
    auto prefs = engine::Prefs::Open(path());
    ASSERT_NE(prefs, nullptr);
    for (int frame = 0; frame < 150; ++frame) {
      engine::Prefs::BeginFrame();
      prefs->SetString("Scene1/Area" + std::to_string(frame), record);
      prefs->SetInt("round", round);
      engine::Prefs::EndFrame();
    }
  }  // each store stops its worker, perhaps mid-checkpoint
  EXPECT_EQ(engine::Prefs::Open(path())->GetInt("round"), 19);
}

}  // namespace
