// The preferences store when saving fails: a full disk (a file layer that refuses
// every write, so no root is needed), a lock another program holds during play and at
// opening, and places SQLite cannot open. Nothing stored before is lost, no frame
// waits, a frame's writes land whole or not at all, and the cause is named.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// A file layer over the system's that fails every write with "disk full" while `full`
// is set, as a disk with no room left does.
struct FullDisk {
  static inline std::atomic<bool> full{false};
  static inline sqlite3_vfs* system = nullptr;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static void Install() {
    system = sqlite3_vfs_find(nullptr);
    vfs = *system;
    vfs.zName = "fulldisk";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + system->szOsFile;
    vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
      File* file = reinterpret_cast<File*>(f);
      file->real = reinterpret_cast<sqlite3_file*>(file + 1);
      const int rc = system->xOpen(system, name, file->real, flags, outFlags);
      file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &methods : nullptr;
      return rc;
    };
    methods = sqlite3_io_methods{};
    methods.iVersion = 3;
    methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
      return Real(f)->pMethods->xRead(Real(f), p, n, at);
    };
    methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, at);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); };
    methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    methods.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
    methods.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
      return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
      return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
      return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    };
    sqlite3_vfs_register(&vfs, 1);
  }
  static void Remove() {
    full = false;
    sqlite3_vfs_register(system, 1);
    sqlite3_vfs_unregister(&vfs);
  }
};

class PrefsFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-fault-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/prefs.sqlite";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // What the file holds under `key`, read by a connection of its own.
  std::string OnDisk(const std::string& key) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string out = "(none)";
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
  }
  static void Frames(int n, Prefs& prefs, int& money) {
    for (int i = 0; i < n; ++i) {
      Prefs::BeginFrame();
      prefs.SetInt("Scene1/moneyCount", ++money);
      prefs.SetString("Scene1/Rack0", "{\"getCount\":" + std::to_string(money) + "}");
      Prefs::EndFrame();
    }
  }
  std::string dir_, path_;
};

// Frames on a full disk: each save fails, nothing of it is stored, the game reads
// its own writes, the player is told once, and the work after the save (the task
// files) waits. When room comes back the next try stores the latest state whole.
TEST_F(PrefsFaultTest, AFullDiskKeepsTheStoredSaveAndSavesAgainWhenThereIsRoom) {
  FullDisk::Install();
  auto prefs = Prefs::Open(path_);
  ASSERT_TRUE(prefs && prefs->savesToDisk());
  int money = 0;
  Frames(5, *prefs, money);
  ASSERT_EQ(OnDisk("Scene1/moneyCount"), "5");

  engine::Log::Capture log;
  FullDisk::full = true;
  bool fileWritten = false;
  Prefs::BeginFrame();
  prefs->SetInt("Scene1/moneyCount", ++money);
  Prefs::AfterFrameCommit([&] { fileWritten = true; });
  Prefs::EndFrame();
  Frames(Prefs::kRetryFrames * (Prefs::kTriesBeforeNotice + 1), *prefs, money);
  // The checkpoint worker folds the log on the first failure for space; a retry that
  // meets it at work finds the store busy for that moment, and the next names the disk.
  for (int retry = 0; retry < 50 && prefs->saveTrouble().find("full") == std::string::npos; ++retry) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frames(Prefs::kRetryFrames, *prefs, money);
  }
  EXPECT_EQ(OnDisk("Scene1/moneyCount"), "5") << "a frame was stored in part, or the store lost its state";
  EXPECT_EQ(OnDisk("Scene1/Rack0"), "{\"getCount\":5}");
  EXPECT_EQ(prefs->GetInt("Scene1/moneyCount"), money);
  EXPECT_FALSE(fileWritten) << "a file was written ahead of the save";
  EXPECT_NE(prefs->saveTrouble().find("full"), std::string::npos) << prefs->saveTrouble();
  int notices = 0;
  for (const std::string& line : log.lines()) notices += line.find("cannot be saved") != std::string::npos;
  EXPECT_EQ(notices, 1);

  FullDisk::full = false;
  Frames(Prefs::kRetryFrames + 1, *prefs, money);
  // The worker may still be folding the log on another core: the retries give it time.
  for (int retry = 0; retry < 50 && !prefs->saveTrouble().empty(); ++retry) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frames(Prefs::kRetryFrames, *prefs, money);
  }
  EXPECT_EQ(OnDisk("Scene1/moneyCount"), std::to_string(money));
  EXPECT_EQ(OnDisk("Scene1/Rack0"), "{\"getCount\":" + std::to_string(money) + "}");
  EXPECT_TRUE(prefs->saveTrouble().empty()) << prefs->saveTrouble();
  EXPECT_TRUE(fileWritten);
  prefs.reset();
  FullDisk::Remove();
  EXPECT_EQ(Prefs::Open(path_)->GetInt("Scene1/moneyCount"), money);
}

// A full disk at quit: what could not be saved is reported, the file keeps the last
// state that was stored.
TEST_F(PrefsFaultTest, WritesThatCannotBeSavedAtQuitAreReportedAndTheFileKeepsItsState) {
  FullDisk::Install();
  {
    auto prefs = Prefs::Open(path_);
    prefs->SetInt("Scene1/moneyCount", 70);
    FullDisk::full = true;
    engine::Log::Capture log;
    prefs->SetInt("Scene1/moneyCount", 80);
    prefs.reset();
    EXPECT_TRUE(log.Contains("could not be saved")) << (log.lines().empty() ? "" : log.lines().back());
  }
  FullDisk::Remove();
  EXPECT_EQ(Prefs::Open(path_)->GetInt("Scene1/moneyCount"), 70);
}

// Another program takes the write lock during play: no frame waits for it (the busy
// timeout here is far longer than the test), the frames' writes wait in memory, the
// player is told, and once the lock is gone each frame's writes land together.
TEST_F(PrefsFaultTest, ALockTakenDuringPlayNeverHoldsAFrameAndLosesNothing) {
  auto prefs = Prefs::Open(path_, nullptr, 600000);
  ASSERT_TRUE(prefs && prefs->savesToDisk());
  int money = 0;
  Frames(2, *prefs, money);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto start = std::chrono::steady_clock::now();
  Frames(Prefs::kRetryFrames * (Prefs::kTriesBeforeNotice + 1), *prefs, money);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "a frame waited for the lock";
  EXPECT_EQ(OnDisk("Scene1/moneyCount"), "2");
  EXPECT_EQ(prefs->GetInt("Scene1/moneyCount"), money);
  EXPECT_NE(prefs->saveTrouble().find("in use"), std::string::npos) << prefs->saveTrouble();

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  for (int i = 0; i <= Prefs::kRetryFrames; ++i) {
    Frames(1, *prefs, money);
    const std::string stored = OnDisk("Scene1/moneyCount");
    EXPECT_EQ(OnDisk("Scene1/Rack0"), "{\"getCount\":" + stored + "}") << "a frame landed in part";
  }
  EXPECT_EQ(OnDisk("Scene1/moneyCount"), std::to_string(money));
  EXPECT_TRUE(prefs->saveTrouble().empty());
}

// A store in WAL mode whose write lock another program holds reads well, so opening
// takes the lock for a moment to find out: it waits, then reports the store in use.
TEST_F(PrefsFaultTest, AWalStoreWhoseWriteLockIsHeldIsReportedInUseAtOpening) {
  Prefs::Open(path_)->SetInt("Scene1/moneyCount", 31);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string error;
  EXPECT_EQ(Prefs::Open(path_, &error, 100), nullptr);
  EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(Prefs::Open(path_)->GetInt("Scene1/moneyCount"), 31);
}

// Places SQLite cannot open: the run goes on in memory, the cause is named, and
// nothing in the folder is made, moved or changed.
TEST_F(PrefsFaultTest, AStoreThatCannotBeOpenedNamesTheCause) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    const char* cause;
  } kCases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
      {"a dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, "which does not exist"},
      {"a folder as its log",
       [](const std::string& p) {
         Prefs::Open(p)->SetInt("Scene1/moneyCount", 3);
         fs::create_directory(p + "-wal");
       },
       "-wal is a folder"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(path_);
    std::vector<std::string> before;
    for (const auto& e : fs::directory_iterator(dir_)) before.push_back(e.path().filename().string());
    engine::Log::Capture log;
    auto prefs = Prefs::Open(path_);
    ASSERT_NE(prefs, nullptr);
    EXPECT_FALSE(prefs->savesToDisk());
    EXPECT_NE(prefs->saveTrouble().find(c.cause), std::string::npos) << prefs->saveTrouble();
    prefs->SetInt("Scene1/moneyCount", 9);
    EXPECT_EQ(prefs->GetInt("Scene1/moneyCount"), 9);
    prefs.reset();
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(dir_)) after.push_back(e.path().filename().string());
    EXPECT_EQ(after, before);
  }
  std::string deep = dir_;
  while (deep.size() < 520) deep += "/" + std::string(60, 'd');
  fs::create_directories(deep);
  auto prefs = Prefs::Open(deep + "/prefs.sqlite");
  EXPECT_FALSE(prefs->savesToDisk());
  EXPECT_NE(prefs->saveTrouble().find("too long"), std::string::npos) << prefs->saveTrouble();
  EXPECT_FALSE(fs::exists(deep + "/prefs.sqlite"));
}

}  // namespace
