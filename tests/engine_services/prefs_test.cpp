// The preferences store: typed round trips, persistence, damaged files moved aside.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>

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

}  // namespace
