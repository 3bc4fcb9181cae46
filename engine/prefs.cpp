#include "engine/prefs.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/clock.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kInMemory = ":memory:";

// Keys and values only ever travel as bound parameters of these statements.
constexpr const char* kSelectSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kAllSql = "SELECT key, type, value FROM prefs ORDER BY key";

// Resets a statement for its next use when the current use ends, however it ends.
class Use {
 public:
  explicit Use(sqlite3_stmt* s) : s_(s) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  operator sqlite3_stmt*() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

void BindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// The shortest text that reads back as the same float.
std::string FloatText(float f) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

sqlite3* OpenDb(const std::string& path, int flags, std::string& why) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) return db;
  why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  return nullptr;
}

// True when the file reads as a sound SQLite database; a file that is not a database
// at all fails here too, since SQLite reads the header only on the first statement.
bool IsSound(sqlite3* db, std::string& why) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    return false;
  }
  const int rc = sqlite3_step(s);
  const std::string result = rc == SQLITE_ROW ? ColumnText(s, 0) : std::string();
  if (rc != SQLITE_ROW) why = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  if (rc == SQLITE_ROW && result != "ok") why = "integrity check: " + result;
  return result == "ok";
}

bool SetUp(sqlite3* db, std::string& why) {
  const char* sql =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;";
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  why = sqlite3_errmsg(db);
  return false;
}

// A non-empty file that does not start with SQLite's header is no store. It is told
// apart before SQLite opens it, since SQLite would drop a -wal file lying next to it.
bool HasSqliteHeader(const std::string& path, std::string& why) {
  static constexpr char kHeader[16] = "SQLite format 3";  // with its terminating zero
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = "cannot be read";
    return false;
  }
  char head[16] = {};
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (n == 0 || std::memcmp(head, kHeader, sizeof head) == 0) return true;
  why = "not an SQLite database";
  return false;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Renames the damaged store and its side files to <path>.damaged-<local time stamp>,
// adding -2, -3... when an earlier damaged file already holds that name.
std::optional<std::string> MoveAside(const std::string& path) {
  const DateTime now = Clock::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  const std::string base = path + ".damaged-" + stamp;
  static constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
  std::string target = base;
  for (int n = 2;; ++n) {
    bool taken = Exists(target);
    for (const char* side : kSideFiles) taken = taken || Exists(target + side);
    if (!taken) break;
    target = base + "-" + std::to_string(n);
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
  // A leftover log next to a fresh store would be replayed into it, so it moves too.
  for (const char* side : kSideFiles)
    if (Exists(path + side)) std::rename((path + side).c_str(), (target + side).c_str());
  return target;
}

}  // namespace

struct Prefs::Statements {
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* all = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {select, upsert, remove, all}) sqlite3_finalize(s);
  }
};

std::unique_ptr<Prefs> Prefs::Open(const std::string& path) {
  std::unique_ptr<Prefs> prefs(new Prefs());
  prefs->path_ = path;
  std::string why;
  bool usable = true;

  if (path != kInMemory && Exists(path)) {
    if (HasSqliteHeader(path, why)) prefs->db_ = OpenDb(path, SQLITE_OPEN_READWRITE, why);
    if (prefs->db_ && !IsSound(prefs->db_, why)) {
      sqlite3_close_v2(prefs->db_);
      prefs->db_ = nullptr;
    }
    if (!prefs->db_) {
      prefs->movedAside_ = MoveAside(path);
      if (prefs->movedAside_) {
        Log::Write("Prefs: the store " + path + " could not be used (" + why + "); moved it to " + *prefs->movedAside_ +
                   " and started a fresh store");
      } else {
        Log::Write("Prefs: the store " + path + " could not be used (" + why + ") nor moved aside");
        usable = false;
      }
    }
  }
  if (usable && !prefs->db_) prefs->db_ = OpenDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
  if (prefs->db_ && !SetUp(prefs->db_, why)) {
    sqlite3_close_v2(prefs->db_);
    prefs->db_ = nullptr;
  }
  if (!prefs->db_) {
    if (usable) Log::Write("Prefs: cannot open a store at " + path + " (" + why + ")");
    Log::Write("Prefs: settings of this run are kept in memory only");
    prefs->db_ = OpenDb(kInMemory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    SetUp(prefs->db_, why);
  }

  prefs->statements_ = std::make_unique<Statements>();
  Statements& st = *prefs->statements_;
  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } kPrepared[] = {{kSelectSql, &st.select}, {kUpsertSql, &st.upsert}, {kDeleteSql, &st.remove}, {kAllSql, &st.all}};
  for (const auto& p : kPrepared)
    if (sqlite3_prepare_v3(prefs->db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr) != SQLITE_OK)
      Log::Write("Prefs: the store at " + path + " has an unexpected layout: " + sqlite3_errmsg(prefs->db_));
  return prefs;
}

Prefs::~Prefs() {
  statements_.reset();  // statements go before their connection
  sqlite3_close_v2(db_);
}

bool Prefs::HasKey(const std::string& key) const {
  Use s(statements_->select);
  BindKey(s, key);
  return sqlite3_step(s) == SQLITE_ROW;
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t fallback) const {
  Use s(statements_->select);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::Int)) return fallback;
  return static_cast<std::int32_t>(sqlite3_column_int64(s, 1));
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  Use s(statements_->select);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::Float)) return fallback;
  return static_cast<float>(sqlite3_column_double(s, 1));
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  Use s(statements_->select);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::String)) return fallback;
  return ColumnText(s, 1);
}

void Prefs::SetInt(const std::string& key, std::int32_t value) { Write(key, Type::Int, "", value, 0.0); }
void Prefs::SetFloat(const std::string& key, float value) { Write(key, Type::Float, "", 0, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Write(key, Type::String, value, 0, 0.0); }

void Prefs::Write(const std::string& key, Type type, const std::string& text, std::int64_t i, double f) {
  // Outside an explicit transaction each statement is its own committed transaction.
  Use s(statements_->upsert);
  BindKey(s, key);
  sqlite3_bind_int(s, 2, static_cast<int>(type));
  switch (type) {
    case Type::Int:
      sqlite3_bind_int64(s, 3, i);
      break;
    case Type::Float:
      sqlite3_bind_double(s, 3, f);
      break;
    case Type::String:
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
  }
  if (sqlite3_step(s) != SQLITE_DONE) Log::Write("Prefs: could not store " + key + ": " + sqlite3_errmsg(db_));
}

void Prefs::DeleteKey(const std::string& key) {
  Use s(statements_->remove);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_DONE) Log::Write("Prefs: could not delete " + key + ": " + sqlite3_errmsg(db_));
}

std::vector<Prefs::Entry> Prefs::AllEntries() const {
  std::vector<Entry> entries;
  Use s(statements_->all);
  while (sqlite3_step(s) == SQLITE_ROW) {
    Entry e{ColumnText(s, 0), static_cast<Type>(sqlite3_column_int(s, 1)), ""};
    switch (e.type) {
      case Type::Int:
        e.value = std::to_string(static_cast<std::int32_t>(sqlite3_column_int64(s, 2)));
        break;
      case Type::Float:
        e.value = FloatText(static_cast<float>(sqlite3_column_double(s, 2)));
        break;
      default:
        e.value = ColumnText(s, 2);
        break;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

namespace {
std::unique_ptr<Prefs>& GlobalStore() {
  static std::unique_ptr<Prefs> store;
  return store;
}
}  // namespace

Prefs& Prefs::Global() {
  std::unique_ptr<Prefs>& store = GlobalStore();
  if (!store) store = Open(kInMemory);
  return *store;
}

void Prefs::SetGlobal(std::unique_ptr<Prefs> prefs) { GlobalStore() = std::move(prefs); }

}  // namespace engine
