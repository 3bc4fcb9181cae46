// The preferences store: typed round trips, persistence, damaged files moved aside,
// busy stores left alone, reads that never wrap, read-only places, frame transactions.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override {
    engine::Clock::UseSystem();
    fs::remove_all(dir_);
  }
  // Asks SQLite itself, bypassing the store, what the file holds.
  std::string RawQuery(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
  }
  // Runs SQL on the file through a connection of its own; false when SQLite refuses.
  bool RawExec(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }
  // The names in the store's folder, sorted.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void WriteGarbage(const std::string& path, std::size_t bytes) const {
    std::mt19937 gen(42);
    std::string junk(bytes, '\0');
    for (char& c : junk) c = static_cast<char>(gen());
    std::ofstream(path, std::ios::binary) << junk;
  }

  fs::path dir_;
  std::string path_;
};

TEST(PrefsTest, EachTypeRoundTripsAndMissingKeysReadAsFallback) {
  auto prefs = Prefs::Open(":memory:");
  const std::int32_t ints[] = {0, 1, -7, INT32_MAX, INT32_MIN};
  for (std::int32_t v : ints) {
    prefs->SetInt("i", v);
    EXPECT_EQ(prefs->GetInt("i", 99), v);
  }
  const float floats[] = {0.0f, 0.1f, -3.25f, 1e-30f, 3.4e38f};
  for (float v : floats) {
    prefs->SetFloat("f", v);
    EXPECT_EQ(prefs->GetFloat("f", 99.0f), v);
  }
  const std::string strings[] = {"", "Scene1", "2024-03-05T13:45:12.5+08:00", "中文 ünï", std::string("a\0b", 3)};
  for (const std::string& v : strings) {
    prefs->SetString("s", v);
    EXPECT_EQ(prefs->GetString("s", "fallback"), v);
  }
  EXPECT_FALSE(prefs->HasKey("missing"));
  EXPECT_EQ(prefs->GetInt("missing", 10), 10);
  EXPECT_EQ(prefs->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(prefs->GetString("missing", "none"), "none");
  EXPECT_EQ(prefs->GetInt("missing"), 0);
}

TEST(PrefsTest, ReadingAnotherTypeGivesTheFallback) {
  auto prefs = Prefs::Open(":memory:");
  prefs->SetInt("i", 5);
  prefs->SetFloat("f", 1.5f);
  prefs->SetString("s", "7");
  EXPECT_EQ(prefs->GetInt("f", -1), -1);
  EXPECT_EQ(prefs->GetInt("s", -1), -1);
  EXPECT_EQ(prefs->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(prefs->GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(prefs->GetString("i", "x"), "x");
  EXPECT_EQ(prefs->GetString("f", "x"), "x");
}

TEST(PrefsTest, OverwriteReplacesValueAndTypeAndDeleteRemoves) {
  auto prefs = Prefs::Open(":memory:");
  prefs->SetInt("moneyCount", 10);
  prefs->SetInt("moneyCount", 25);
  EXPECT_EQ(prefs->GetInt("moneyCount"), 25);
  prefs->SetString("moneyCount", "lots");
  EXPECT_EQ(prefs->GetString("moneyCount"), "lots");
  EXPECT_EQ(prefs->GetInt("moneyCount", -1), -1);
  ASSERT_EQ(prefs->AllEntries().size(), 1u);
  prefs->DeleteKey("moneyCount");
  EXPECT_FALSE(prefs->HasKey("moneyCount"));
  EXPECT_TRUE(prefs->AllEntries().empty());
}

TEST(PrefsTest, AllEntriesAreSortedByKeyWithValuesAsText) {
  auto prefs = Prefs::Open(":memory:");
  prefs->SetString("c", "text");
  prefs->SetInt("b", -42);
  prefs->SetFloat("a", 0.1f);
  const auto entries = prefs->AllEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].type, Prefs::Type::Float);
  EXPECT_EQ(entries[0].value, "0.1");
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[1].type, Prefs::Type::Int);
  EXPECT_EQ(entries[1].value, "-42");
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(entries[2].type, Prefs::Type::String);
  EXPECT_EQ(entries[2].value, "text");
}

TEST(PrefsTest, GlobalIsAnInMemoryStoreUntilOneIsSet) {
  Prefs::SetGlobal(nullptr);
  EXPECT_EQ(Prefs::Global().path(), ":memory:");
  Prefs::Global().SetInt("Language", 3);
  auto replacement = Prefs::Open(":memory:");
  replacement->SetString("Language", "German");
  Prefs::SetGlobal(std::move(replacement));
  EXPECT_EQ(Prefs::Global().GetString("Language"), "German");
  Prefs::SetGlobal(nullptr);
  EXPECT_FALSE(Prefs::Global().HasKey("Language"));
}

TEST_F(PrefsFileTest, ValuesPersistAcrossReopenInAWalFileWithNativeColumnTypes) {
  {
    auto prefs = Prefs::Open(path_);
    EXPECT_FALSE(prefs->movedAsideTo());
    prefs->SetInt("Scene1/moneyCount", 1234);
    prefs->SetFloat("Scene1/volume", 0.75f);
    prefs->SetString("taskTime", "3/5/2024 1:45:12 PM");
    // Each set is committed at once: another connection sees it while the store is open.
    EXPECT_EQ(RawQuery("SELECT value FROM prefs WHERE key = 'Scene1/moneyCount'"), "1234");
  }
  EXPECT_EQ(RawQuery("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(RawQuery("SELECT typeof(value) FROM prefs WHERE key = 'Scene1/moneyCount'"), "integer");
  EXPECT_EQ(RawQuery("SELECT typeof(value) FROM prefs WHERE key = 'Scene1/volume'"), "real");
  EXPECT_EQ(RawQuery("SELECT typeof(value) FROM prefs WHERE key = 'taskTime'"), "text");

  auto reopened = Prefs::Open(path_);
  EXPECT_FALSE(reopened->movedAsideTo());
  EXPECT_EQ(reopened->GetInt("Scene1/moneyCount"), 1234);
  EXPECT_EQ(reopened->GetFloat("Scene1/volume"), 0.75f);
  EXPECT_EQ(reopened->GetString("taskTime"), "3/5/2024 1:45:12 PM");
}

TEST_F(PrefsFileTest, KeysAndValuesWithQuotesAndSemicolonsAreStoredLiterally) {
  const std::string keys[] = {"it's", "say \"hi\"", "a; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --", "%_*"};
  {
    auto prefs = Prefs::Open(path_);
    for (const std::string& k : keys) prefs->SetString(k, k + "'\";");
  }
  auto prefs = Prefs::Open(path_);
  const auto entries = prefs->AllEntries();
  ASSERT_EQ(entries.size(), std::size(keys));
  for (const std::string& k : keys) EXPECT_EQ(prefs->GetString(k), k + "'\";") << k;
  EXPECT_FALSE(prefs->HasKey("it"));
}

TEST_F(PrefsFileTest, AGarbageFileIsMovedAsideAndAFreshStoreStarts) {
  WriteGarbage(path_, 4096);
  WriteGarbage(path_ + "-wal", 100);
  const std::string garbage = *engine::ReadFile(path_);
  engine::Clock::SetFixed(*engine::DateTime::ParseIso("2024-03-05T13:45:12"));

  engine::Log::Capture log;
  auto prefs = Prefs::Open(path_);
  const std::string expected = path_ + ".damaged-20240305-134512";
  ASSERT_TRUE(prefs->movedAsideTo());
  EXPECT_EQ(*prefs->movedAsideTo(), expected);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(path_ + " "));
  EXPECT_TRUE(log.Contains(expected));
  EXPECT_EQ(engine::ReadFile(expected), garbage);
  EXPECT_TRUE(fs::exists(expected + "-wal"));

  // The fresh store works and is kept.
  EXPECT_TRUE(prefs->AllEntries().empty());
  prefs->SetInt("moneyCount", 10);
  prefs.reset();
  EXPECT_EQ(Prefs::Open(path_)->GetInt("moneyCount"), 10);
}

TEST_F(PrefsFileTest, ASecondDamagedFileInTheSameSecondKeepsTheFirst) {
  engine::Clock::SetFixed(*engine::DateTime::ParseIso("2024-03-05T13:45:12"));
  engine::Log::Capture log;
  WriteGarbage(path_, 512);
  const auto first = Prefs::Open(path_)->movedAsideTo();
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << "not a database either, but longer than a header....";
  const auto second = Prefs::Open(path_)->movedAsideTo();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*second, *first + "-2");
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(fs::file_size(*first), 512u);
  EXPECT_EQ(engine::ReadFile(*second)->substr(0, 14), "not a database");
}

TEST_F(PrefsFileTest, AFileThatFailsTheIntegrityCheckIsMovedAside) {
  {
    auto prefs = Prefs::Open(path_);
    for (int i = 0; i < 400; ++i) prefs->SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  // Overwrite the middle of the file: the header still says SQLite, the pages do not.
  {
    std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(fs::file_size(path_) / 2));
    f << std::string(8192, '\x5a');
  }
  engine::Log::Capture log;
  auto prefs = Prefs::Open(path_);
  ASSERT_TRUE(prefs->movedAsideTo());
  EXPECT_TRUE(fs::exists(*prefs->movedAsideTo()));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(prefs->HasKey("key0"));
}

TEST_F(PrefsFileTest, AStoreThatCannotBeCreatedKeepsTheRunInMemory) {
  engine::Log::Capture log;
  auto prefs = Prefs::Open((dir_ / "no-such-folder" / "prefs.db").string());
  EXPECT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.Contains("no-such-folder"));
  prefs->SetInt("moneyCount", 10);
  EXPECT_EQ(prefs->GetInt("moneyCount"), 10);
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

// A store another connection holds locked is sound: it is never moved aside. Opening
// waits out the busy timeout, then reports the store in use and touches nothing.
TEST_F(PrefsFileTest, AStoreLockedByAnotherConnectionIsReportedInUseAndLeftAlone) {
  ASSERT_TRUE(
      RawExec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
              "INSERT INTO prefs VALUES('Scene1/moneyCount', 0, 4321);"));
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto before = FolderNames();

  engine::Log::Capture log;
  std::string error;
  auto prefs = Prefs::Open(path_, &error, 100);
  EXPECT_EQ(prefs, nullptr);
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  EXPECT_NE(error.find(path_), std::string::npos) << error;
  EXPECT_EQ(FolderNames(), before) << "nothing was moved aside or made";

  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  auto reopened = Prefs::Open(path_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(reopened->movedAsideTo());
  EXPECT_EQ(reopened->GetInt("Scene1/moneyCount"), 4321);
}

// A write that meets another connection's short write waits for it instead of failing.
TEST_F(PrefsFileTest, AWriteWaitsForAnotherConnectionsShortWrite) {
  auto prefs = Prefs::Open(path_);
  prefs->SetInt("Scene1/moneyCount", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('x', 0, 1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  engine::Log::Capture log;
  prefs->SetInt("Scene1/moneyCount", 2);
  release.join();
  sqlite3_close(other);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(prefs->GetInt("Scene1/moneyCount"), 2);
  EXPECT_EQ(RawQuery("SELECT value FROM prefs WHERE key = 'Scene1/moneyCount'"), "2");
}

// Sound SQLite files that are no store of ours: the game moves them aside and starts
// fresh (never a crash); --print-save's read-only open reports them and changes nothing.
TEST_F(PrefsFileTest, SoundFilesWithAnotherLayoutAreMovedAsideOrReportedReadOnly) {
  const struct {
    const char* what;
    const char* sql;
  } kStores[] = {
      {"two columns", "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('a', 'b');"},
      {"no primary key", "CREATE TABLE prefs(key TEXT, type INTEGER, value); INSERT INTO prefs VALUES('a', 0, 1);"},
      {"an extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value, extra NOT NULL);"},
      {"a view", "CREATE TABLE t(key, type, value); CREATE VIEW prefs AS SELECT * FROM t;"},
  };
  for (const auto& store : kStores) {
    SCOPED_TRACE(store.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(RawExec(store.sql));
    const std::string original = *engine::ReadFile(path_);
    const auto before = FolderNames();

    std::string error;
    EXPECT_EQ(Prefs::OpenReadOnly(path_, &error), nullptr);
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_EQ(FolderNames(), before);

    engine::Log::Capture log;
    auto prefs = Prefs::Open(path_);
    ASSERT_NE(prefs, nullptr);
    ASSERT_TRUE(prefs->movedAsideTo());
    EXPECT_EQ(engine::ReadFile(*prefs->movedAsideTo()), original);
    EXPECT_TRUE(prefs->savesToDisk());
    prefs->SetInt("Scene1/moneyCount", 12);
    EXPECT_EQ(prefs->GetInt("Scene1/moneyCount"), 12);
    prefs->AllEntries();
  }
}

TEST_F(PrefsFileTest, WholeNumbersOutside32BitsAreClampedWithOneLogLineNamingTheKey) {
  ASSERT_TRUE(
      RawExec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
              "INSERT INTO prefs VALUES('big', 0, 2147483648), ('wraps', 0, 4294967396),"
              "('low', 0, -2147483649), ('max', 0, 2147483647), ('min', 0, -2147483648);"));
  auto prefs = Prefs::Open(path_);
  engine::Log::Capture log;
  EXPECT_EQ(prefs->GetInt("big"), INT32_MAX);
  EXPECT_EQ(prefs->GetInt("wraps"), INT32_MAX);
  EXPECT_EQ(prefs->GetInt("low"), INT32_MIN);
  EXPECT_EQ(prefs->GetInt("max"), INT32_MAX);
  EXPECT_EQ(prefs->GetInt("min"), INT32_MIN);
  EXPECT_EQ(prefs->GetInt("big"), INT32_MAX);  // read again: no second line
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.Contains("big"));
  EXPECT_TRUE(log.Contains("wraps"));
  EXPECT_TRUE(log.Contains("low"));
  // Listed as stored.
  const auto entries = prefs->AllEntries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[4].key, "wraps");
  EXPECT_EQ(entries[4].value, "4294967396");
}

TEST_F(PrefsFileTest, AValueOfAnUnknownTypeReadsAsAbsentAndIsListedWithItsNumber) {
  ASSERT_TRUE(
      RawExec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
              "INSERT INTO prefs VALUES('odd', 7, 'x'), ('Scene1/moneyCount', 99, 5), ('texty', 'abc', 1);"));
  auto prefs = Prefs::Open(path_);
  EXPECT_FALSE(prefs->HasKey("odd"));
  EXPECT_FALSE(prefs->HasKey("Scene1/moneyCount"));
  EXPECT_EQ(prefs->GetInt("Scene1/moneyCount", 10), 10);
  EXPECT_EQ(prefs->GetString("odd", "none"), "none");
  EXPECT_FALSE(prefs->HasKey("texty"));
  const auto entries = prefs->AllEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(static_cast<int>(entries[0].type), 99);
  EXPECT_EQ(static_cast<int>(entries[1].type), 7);
  EXPECT_EQ(entries[1].value, "x");
  EXPECT_EQ(static_cast<int>(entries[2].type), -1);
  // Writing the key again makes it the game's own.
  prefs->SetInt("Scene1/moneyCount", 20);
  EXPECT_EQ(prefs->GetInt("Scene1/moneyCount", 10), 20);
}

// The read-only open of --print-save makes nothing: no -wal, no -shm, no folder.
TEST_F(PrefsFileTest, TheReadOnlyOpenCreatesNothing) {
  {
    auto prefs = Prefs::Open(path_);
    prefs->SetInt("Scene1/moneyCount", 77);
  }
  const auto before = FolderNames();
  std::string error;
  auto reader = Prefs::OpenReadOnly(path_, &error);
  ASSERT_NE(reader, nullptr) << error;
  EXPECT_EQ(reader->GetInt("Scene1/moneyCount"), 77);
  EXPECT_FALSE(reader->savesToDisk());
  reader.reset();
  EXPECT_EQ(FolderNames(), before);

  const std::string missing = (dir_ / "nothing" / "prefs.sqlite").string();
  EXPECT_EQ(Prefs::OpenReadOnly(missing, &error), nullptr);
  EXPECT_NE(error.find("no save"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "nothing"));
}

// A sound save in a folder this process cannot write: the run plays from it, keeps
// nothing, and moves nothing. Root may write anywhere, so then the check runs in a
// child process under an unprivileged user.
TEST_F(PrefsFileTest, ASaveInAFolderThatCannotBeWrittenIsPlayedFromAndLeftAsItIs) {
  {
    auto prefs = Prefs::Open(path_);
    prefs->SetInt("Scene1/moneyCount", 555);
  }
  const std::string saved = *engine::ReadFile(path_);
  const auto before = FolderNames();
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    engine::Log::Capture log;
    auto prefs = Prefs::Open(path_);
    if (!prefs || prefs->movedAsideTo()) _exit(11);
    if (prefs->savesToDisk()) _exit(12);
    if (prefs->GetInt("Scene1/moneyCount") != 555) _exit(13);
    prefs->SetInt("Scene1/moneyCount", 556);  // kept for this run only
    if (prefs->GetInt("Scene1/moneyCount") != 556) _exit(14);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  chmod(dir_.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's check that failed (see the _exit codes)";
  EXPECT_EQ(FolderNames(), before);
  EXPECT_EQ(engine::ReadFile(path_), saved);
}

// The writes of a frame are committed together when it ends: another connection sees
// none of them before and all of them after; a process killed inside a frame leaves
// the store as the last whole frame left it.
TEST_F(PrefsFileTest, TheWritesOfAFrameLandTogetherAtItsEnd) {
  auto prefs = Prefs::Open(path_);
  prefs->SetInt("Scene1/moneyCount", 10);
  Prefs::BeginFrame();
  prefs->SetInt("Scene1/moneyCount", 40);
  prefs->SetString("Scene1/CheckoutCounter0", "{\"getCount\":0}");
  EXPECT_EQ(prefs->GetInt("Scene1/moneyCount"), 40) << "the game reads its own writes at once";
  EXPECT_EQ(RawQuery("SELECT value FROM prefs WHERE key = 'Scene1/moneyCount'"), "10");
  EXPECT_EQ(RawQuery("SELECT count(*) FROM prefs"), "1");
  Prefs::EndFrame();
  EXPECT_EQ(RawQuery("SELECT value FROM prefs WHERE key = 'Scene1/moneyCount'"), "40");
  EXPECT_EQ(RawQuery("SELECT count(*) FROM prefs"), "2");

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A connection of its own: a connection must not be used across fork.
    auto store = Prefs::Open(path_);
    if (!store) _exit(1);
    Prefs::BeginFrame();
    store->SetInt("Scene1/moneyCount", 1000);
    store->SetString("Scene1/CheckoutCounter0", "{\"getCount\":99}");
    _exit(0);  // killed inside the frame: no destructor, no commit
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  prefs.reset();
  auto reopened = Prefs::Open(path_);
  EXPECT_EQ(reopened->GetInt("Scene1/moneyCount"), 40);
  EXPECT_EQ(reopened->GetString("Scene1/CheckoutCounter0"), "{\"getCount\":0}");
}

// Work asked for after the commit runs at once outside a frame; inside one it waits
// for the frame's end and then sees the frame's writes committed.
TEST_F(PrefsFileTest, WorkAfterTheCommitRunsOnceTheFrameIsStored) {
  auto prefs = Prefs::Open(path_);
  std::vector<std::string> seen;
  Prefs::AfterFrameCommit([&] { seen.push_back("outside"); });
  EXPECT_EQ(seen, std::vector<std::string>{"outside"});
  Prefs::BeginFrame();
  prefs->SetInt("Scene1/moneyCount", 55);
  Prefs::AfterFrameCommit([&] { seen.push_back(RawQuery("SELECT value FROM prefs WHERE key = 'Scene1/moneyCount'")); });
  Prefs::AfterFrameCommit([&] { seen.push_back("second"); });
  EXPECT_EQ(seen.size(), 1u) << "work ran inside the frame";
  Prefs::EndFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"outside", "55", "second"}));
  Prefs::BeginFrame();
  Prefs::EndFrame();
  EXPECT_EQ(seen.size(), 3u) << "work ran twice";
}

// Checkpoints run on the worker: the game's own connection never folds the log into
// the file (its automatic checkpoints are off), yet after many frames of writes the
// file itself, read without the log, holds what the frames wrote.
TEST_F(PrefsFileTest, CheckpointsRunOffTheFrameOnTheWorker) {
  auto prefs = Prefs::Open(path_);
  const std::string record(300, 'r');
  for (int frame = 0; frame < 1000; ++frame) {
    Prefs::BeginFrame();
    prefs->SetInt("Scene1/moneyCount", frame);
    prefs->SetString("Scene1/Rack" + std::to_string(frame % 7), record + std::to_string(frame));
    Prefs::EndFrame();
  }
  for (int i = 0; i < 300 && prefs->checkpointsDone() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(prefs->checkpointsDone(), 0);
  // The worker may still be folding the last frames in: wait until it has done no new
  // checkpoint for a while, as the file is read behind its back.
  for (int quiet = 0, seen = prefs->checkpointsDone(); quiet < 10;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int now = prefs->checkpointsDone();
    quiet = now == seen ? quiet + 1 : 0;
    seen = now;
  }
  // The file without its log (immutable: SQLite reads only the main file). A read that
  // meets a checkpoint half written is tried again.
  std::optional<int> inFile;
  for (int attempt = 0; attempt < 50 && !inFile; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(("file:" + path_ + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Scene1/moneyCount'", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      inFile = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  ASSERT_TRUE(inFile) << "the file alone holds no wallet";
  EXPECT_GT(*inFile, 0);
  EXPECT_EQ(RawQuery("SELECT value FROM prefs WHERE key = 'Scene1/moneyCount'"), "999");
}

}  // namespace
