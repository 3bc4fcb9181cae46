#include "engine/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/prefs_checkpointer.h"

namespace engine {

namespace {

constexpr const char* kInMemory = ":memory:";

// Keys and values only ever travel as bound parameters of these statements. A value
// of a type number the game does not know reads as absent.
constexpr const char* kSelectSql = "SELECT type, value FROM prefs WHERE key = ?1 AND type IN (0, 1, 2)";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kAllSql =
    "SELECT key, CASE WHEN typeof(type) = 'integer' THEN type ELSE -1 END, value FROM prefs ORDER BY key";
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID";

// The writes of the frame in progress gather in one transaction per store.
int gFrameDepth = 0;
Prefs::CommitObserver gCommitObserver = nullptr;
std::vector<Prefs*>& StoresInTransaction() {
  static std::vector<Prefs*> stores;
  return stores;
}
std::vector<std::function<void()>>& WorkAfterCommit() {
  static std::vector<std::function<void()>> work;
  return work;
}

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

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : ".";
}

// Whether this process may change the file and create its side files next to it.
bool CanWrite(const std::string& path) {
  return access(path.c_str(), W_OK) == 0 && access(FolderOf(path).c_str(), W_OK) == 0;
}

// A file URI for SQLite: everything but plain path characters is percent-encoded, so a
// folder name can never add a query parameter.
std::string FileUri(const std::string& path, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(path).string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + query;
}

enum class Verdict { Sound, Damaged, Busy, Unreadable };

// What an SQLite failure says about the file: only "not a database" and "corrupt" are
// damage; busy and locked mean another connection holds it for now.
Verdict VerdictOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Verdict::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Verdict::Damaged;
    default:
      return Verdict::Unreadable;
  }
}

// A non-empty file that does not start with SQLite's header is no store. It is told
// apart before SQLite opens it, since SQLite would drop a -wal file lying next to it.
Verdict CheckHeader(const std::string& path, std::string& why) {
  static constexpr char kHeader[16] = "SQLite format 3";  // with its terminating zero
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return Verdict::Unreadable;
  }
  char head[16] = {};
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    why = "cannot be read";
    return Verdict::Unreadable;
  }
  if (n == 0 || std::memcmp(head, kHeader, sizeof head) == 0) return Verdict::Sound;
  why = "not an SQLite database";
  return Verdict::Damaged;
}

sqlite3* OpenDb(const std::string& path, int flags, int busyTimeoutMs, std::string& why) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
  }
  why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  return nullptr;
}

Verdict Failed(sqlite3* db, int rc, std::string& why) {
  why = sqlite3_errmsg(db);
  return VerdictOf(rc);
}

// The integrity check; a file that is not a database at all fails here too, since
// SQLite reads the header only on the first statement.
Verdict CheckIntegrity(sqlite3* db, std::string& why) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, why);
  rc = sqlite3_step(s);
  const std::string result = rc == SQLITE_ROW ? ColumnText(s, 0) : std::string();
  Verdict v = Verdict::Sound;
  if (rc != SQLITE_ROW) {
    v = Failed(db, rc, why);
  } else if (result != "ok") {
    why = "integrity check: " + result;
    v = Verdict::Damaged;
  }
  sqlite3_finalize(s);
  return v;
}

// The table, when there is one, must have the three columns the statements use, with
// the key as its primary key; a missing table is made by SetUp.
Verdict CheckLayout(sqlite3* db, std::string& why) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, why);
  std::string layout;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) layout += ColumnText(s, 0) + ":" + ColumnText(s, 1) + " ";
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Failed(db, rc, why);
  if (layout.empty() || layout == "key:1 type:0 value:0 ") return Verdict::Sound;
  why = "its prefs table has another layout (" + layout.substr(0, layout.size() - 1) + ")";
  return Verdict::Damaged;
}

Verdict SetUp(sqlite3* db, bool onDisk, std::string& why) {
  // locking_mode stays NORMAL: the data folder's lock keeps out a second game, and the
  // checkpoint worker and --print-save open the file beside the game's connection.
  const std::string sql = std::string(onDisk ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                               "PRAGMA wal_autocheckpoint = 0;"
                                             : "") +
                          kCreateSql;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return Verdict::Sound;
  // A name taken by something that is not this table is a layout fault too.
  const Verdict v = Failed(db, rc, why);
  return (rc & 0xff) == SQLITE_ERROR ? Verdict::Damaged : v;
}

// Copies a store into a new in-memory database; the file is opened read-only and
// nothing is created beside it (without a log file there is nothing SQLite must share
// with a writer, so it reads the file as it is).
sqlite3* ReadIntoMemory(const std::string& path, int busyTimeoutMs, Verdict& verdict, std::string& why) {
  verdict = CheckHeader(path, why);
  if (verdict != Verdict::Sound) return nullptr;
  const bool hasLog = Exists(path + "-wal");
  sqlite3* file = OpenDb(FileUri(path, hasLog ? "mode=ro" : "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         busyTimeoutMs, why);
  if (!file) {
    verdict = Verdict::Unreadable;
    return nullptr;
  }
  verdict = CheckIntegrity(file, why);
  if (verdict == Verdict::Sound) verdict = CheckLayout(file, why);
  sqlite3* memory = nullptr;
  if (verdict == Verdict::Sound) memory = OpenDb(kInMemory, SQLITE_OPEN_READWRITE, busyTimeoutMs, why);
  if (memory) {
    sqlite3_backup* copy = sqlite3_backup_init(memory, "main", file, "main");
    const int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) {
      verdict = Failed(file, rc, why);
      sqlite3_close_v2(memory);
      memory = nullptr;
    }
  }
  sqlite3_close_v2(file);
  return memory;
}

// Renames the damaged store and its side files to <path><suffix>, the suffix being
// ".damaged-<local time stamp>", with -2, -3... when an earlier damaged file already
// holds that name. Returns the suffix.
std::optional<std::string> MoveAside(const std::string& path) {
  const DateTime now = Clock::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  const std::string base = std::string(".damaged-") + stamp;
  static constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
  std::string suffix = base;
  for (int n = 2;; ++n) {
    bool taken = Exists(path + suffix);
    for (const char* side : kSideFiles) taken = taken || Exists(path + suffix + side);
    if (!taken) break;
    suffix = base + "-" + std::to_string(n);
  }
  if (std::rename(path.c_str(), (path + suffix).c_str()) != 0) return std::nullopt;
  // A leftover log next to a fresh store would be replayed into it, so it moves too.
  for (const char* side : kSideFiles)
    if (Exists(path + side)) std::rename((path + side).c_str(), (path + suffix + side).c_str());
  return suffix;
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

// Prepares the statements on `db`, which the store then owns. A statement that does
// not prepare means a table this code cannot use.
Prefs::Damage Prefs::Attach(sqlite3* db, std::string& why) {
  db_ = db;
  statements_ = std::make_unique<Statements>();
  Statements& st = *statements_;
  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } kPrepared[] = {{kSelectSql, &st.select}, {kUpsertSql, &st.upsert}, {kDeleteSql, &st.remove}, {kAllSql, &st.all}};
  for (const auto& p : kPrepared) {
    const int rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr);
    if (rc == SQLITE_OK) continue;
    why = std::string("its prefs table cannot be used: ") + sqlite3_errmsg(db);
    statements_.reset();
    db_ = nullptr;
    const Verdict v = VerdictOf(rc);
    return v == Verdict::Busy                                        ? Damage::Busy
           : v == Verdict::Unreadable && (rc & 0xff) != SQLITE_ERROR ? Damage::Unreadable
                                                                     : Damage::Damaged;
  }
  return Damage::None;
}

std::unique_ptr<Prefs> Prefs::Open(const std::string& path, std::string* error, int busyTimeoutMs) {
  std::unique_ptr<Prefs> prefs(new Prefs());
  prefs->path_ = path;
  std::string why;
  auto fresh = [&](const std::string& note) {
    // The run goes on from an empty store that is not kept.
    if (!note.empty()) Log::Write(note);
    Log::Write("Prefs: settings of this run are kept in memory only");
    std::string ignored;
    sqlite3* db = OpenDb(kInMemory, SQLITE_OPEN_READWRITE, busyTimeoutMs, ignored);
    SetUp(db, false, ignored);
    prefs->Attach(db, ignored);
    prefs->savesToDisk_ = false;
    return std::move(prefs);
  };
  auto busy = [&](const std::string& detail) -> std::unique_ptr<Prefs> {
    if (error) *error = "the save " + path + " is in use by another program (" + detail + ")";
    return nullptr;
  };

  if (path == kInMemory) {
    sqlite3* db = OpenDb(kInMemory, SQLITE_OPEN_READWRITE, busyTimeoutMs, why);
    SetUp(db, false, why);
    prefs->Attach(db, why);
    prefs->savesToDisk_ = false;
    return prefs;
  }

  if (Exists(path)) {
    Verdict verdict = CheckHeader(path, why);
    if (verdict == Verdict::Sound && !CanWrite(path)) {
      // Play from the save as it is; nothing of this run can be kept, nothing moves.
      sqlite3* memory = ReadIntoMemory(path, busyTimeoutMs, verdict, why);
      if (verdict == Verdict::Busy) return busy(why);
      if (!memory)
        return fresh("Prefs: the store " + path + " cannot be written nor used (" + why + "); it is left as it is");
      SetUp(memory, false, why);
      if (prefs->Attach(memory, why) != Damage::None) {
        sqlite3_close_v2(memory);
        return fresh("Prefs: the store " + path + " cannot be used (" + why + "); it is left as it is");
      }
      prefs->savesToDisk_ = false;  // the opener tells the player, once
      return prefs;
    }
    sqlite3* db = nullptr;
    if (verdict == Verdict::Sound) {
      db = OpenDb(path, SQLITE_OPEN_READWRITE, busyTimeoutMs, why);
      if (!db) verdict = Verdict::Unreadable;
    }
    if (db) verdict = CheckIntegrity(db, why);
    if (db && verdict == Verdict::Sound) verdict = CheckLayout(db, why);
    if (db && verdict == Verdict::Sound) verdict = SetUp(db, true, why);
    if (db && verdict == Verdict::Sound) {
      const Damage d = prefs->Attach(db, why);
      verdict = d == Damage::None         ? Verdict::Sound
                : d == Damage::Busy       ? Verdict::Busy
                : d == Damage::Unreadable ? Verdict::Unreadable
                                          : Verdict::Damaged;
    }
    if (verdict != Verdict::Sound && db) sqlite3_close_v2(db);
    if (verdict == Verdict::Busy) return busy(why);
    if (verdict == Verdict::Unreadable)
      return fresh("Prefs: the store " + path + " cannot be read (" + why + "); it is left as it is");
    if (verdict == Verdict::Damaged) {
      const std::optional<std::string> suffix = MoveAside(path);
      if (!suffix) return fresh("Prefs: the store " + path + " is damaged (" + why + ") and cannot be moved aside");
      prefs->movedAsideSuffix_ = *suffix;
      prefs->movedAside_ = path + *suffix;
      Log::Write("Prefs: the store " + path + " could not be used (" + why + "); moved it to " + *prefs->movedAside_ +
                 " and started a fresh store");
    }
  }

  if (!prefs->db_) {
    sqlite3* db = OpenDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs, why);
    Verdict verdict = db ? SetUp(db, true, why) : Verdict::Unreadable;
    if (verdict == Verdict::Sound && prefs->Attach(db, why) != Damage::None) verdict = Verdict::Unreadable;
    if (verdict != Verdict::Sound) {
      sqlite3_close_v2(db);
      if (verdict == Verdict::Busy) return busy(why);
      return fresh("Prefs: cannot open a store at " + path + " (" + why + ")");
    }
  }
  prefs->checkpointer_ = Checkpointer::Start(path, busyTimeoutMs);
  if (prefs->checkpointer_)
    prefs->checkpointer_->WatchCommitsOf(prefs->db_);
  else
    sqlite3_wal_autocheckpoint(prefs->db_, 1000);  // without the worker, in the commit as SQLite does by default
  return prefs;
}

std::unique_ptr<Prefs> Prefs::OpenReadOnly(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Prefs> {
    if (error) *error = what;
    return nullptr;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("there is no save at " + path);
  std::string why;
  Verdict verdict = Verdict::Sound;
  sqlite3* memory = ReadIntoMemory(path, kBusyTimeoutMs, verdict, why);
  if (!memory) {
    if (verdict == Verdict::Busy) return fail("the save " + path + " is in use by another program (" + why + ")");
    if (verdict == Verdict::Damaged) return fail("the save " + path + " is damaged: " + why);
    return fail("the save " + path + " cannot be read: " + why);
  }
  std::unique_ptr<Prefs> prefs(new Prefs());
  prefs->path_ = path;
  prefs->savesToDisk_ = false;
  if (SetUp(memory, false, why) != Verdict::Sound || prefs->Attach(memory, why) != Damage::None) {
    sqlite3_close_v2(memory);
    return fail("the save " + path + " cannot be used: " + why);
  }
  return prefs;
}

Prefs::~Prefs() {
  Commit();
  checkpointer_.reset();  // its connection closes first: the last one to close folds the log in
  statements_.reset();    // statements go before their connection
  sqlite3_close_v2(db_);
}

bool Prefs::HasKey(const std::string& key) const {
  if (!statements_) return false;
  Use s(statements_->select);
  BindKey(s, key);
  return sqlite3_step(s) == SQLITE_ROW;
}

void Prefs::ClampLogged(const std::string& key) const {
  if (clampedKeys_.insert(key).second)
    Log::Write("Prefs: the whole number stored under " + key + " does not fit 32 bits; read as the nearest bound");
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t fallback) const {
  if (!statements_) return fallback;
  Use s(statements_->select);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::Int) ||
      sqlite3_column_type(s, 1) != SQLITE_INTEGER)
    return fallback;
  const std::int64_t v = sqlite3_column_int64(s, 1);
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (v < kMin || v > kMax) ClampLogged(key);
  return static_cast<std::int32_t>(std::clamp(v, kMin, kMax));
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  if (!statements_) return fallback;
  Use s(statements_->select);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::Float)) return fallback;
  const int stored = sqlite3_column_type(s, 1);
  if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return fallback;
  return static_cast<float>(sqlite3_column_double(s, 1));
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  if (!statements_) return fallback;
  Use s(statements_->select);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::String)) return fallback;
  return ColumnText(s, 1);
}

void Prefs::SetInt(const std::string& key, std::int32_t value) { Write(key, Type::Int, "", value, 0.0); }
void Prefs::SetFloat(const std::string& key, float value) { Write(key, Type::Float, "", 0, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Write(key, Type::String, value, 0, 0.0); }

bool Prefs::StartTransactionIfFramed() {
  if (gFrameDepth == 0 || inTransaction_) return inTransaction_;
  // Immediate: the write lock is taken now, so a busy store shows here and not at commit.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Write("Prefs: cannot start the frame's transaction in " + path_ + ": " + sqlite3_errmsg(db_));
    return false;
  }
  inTransaction_ = true;
  StoresInTransaction().push_back(this);
  return true;
}

void Prefs::Write(const std::string& key, Type type, const std::string& text, std::int64_t i, double f) {
  if (!statements_) return;
  StartTransactionIfFramed();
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
    default:
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
  }
  if (sqlite3_step(s) != SQLITE_DONE) Log::Write("Prefs: could not store " + key + ": " + sqlite3_errmsg(db_));
}

void Prefs::DeleteKey(const std::string& key) {
  if (!statements_) return;
  StartTransactionIfFramed();
  Use s(statements_->remove);
  BindKey(s, key);
  if (sqlite3_step(s) != SQLITE_DONE) Log::Write("Prefs: could not delete " + key + ": " + sqlite3_errmsg(db_));
}

void Prefs::ObserveCommits(CommitObserver observer) { gCommitObserver = observer; }

void Prefs::Commit() {
  if (!inTransaction_) return;
  const auto start = gCommitObserver ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (gCommitObserver) gCommitObserver(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  // A busy commit keeps the transaction open; the next frame's end tries again.
  if ((rc & 0xff) == SQLITE_BUSY && gFrameDepth > 0) return;
  if (rc != SQLITE_OK) {
    Log::Write("Prefs: the frame's writes to " + path_ + " could not be committed: " + sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  inTransaction_ = false;
  auto& stores = StoresInTransaction();
  stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

void Prefs::BeginFrame() { ++gFrameDepth; }

void Prefs::EndFrame() {
  if (gFrameDepth == 0 || --gFrameDepth > 0) return;
  // Commit removes the store from the list, so work on a copy.
  const std::vector<Prefs*> stores = StoresInTransaction();
  for (Prefs* p : stores) p->Commit();
  // Outside the frame now: work these add runs at once.
  std::vector<std::function<void()>> work;
  work.swap(WorkAfterCommit());
  for (auto& w : work) w();
}

void Prefs::AfterFrameCommit(std::function<void()> work) {
  if (gFrameDepth == 0) {
    work();
    return;
  }
  WorkAfterCommit().push_back(std::move(work));
}

int Prefs::checkpointsDone() const { return checkpointer_ ? checkpointer_->done() : 0; }

std::vector<Prefs::Entry> Prefs::AllEntries() const {
  std::vector<Entry> entries;
  if (!statements_) return entries;
  Use s(statements_->all);
  while (sqlite3_step(s) == SQLITE_ROW) {
    Entry e{ColumnText(s, 0), static_cast<Type>(sqlite3_column_int(s, 1)), ""};
    const int stored = sqlite3_column_type(s, 2);
    if (e.type == Type::Int && stored == SQLITE_INTEGER)
      e.value = std::to_string(sqlite3_column_int64(s, 2));  // as stored, never wrapped
    else if (e.type == Type::Float && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER))
      e.value = FloatText(static_cast<float>(sqlite3_column_double(s, 2)));
    else
      e.value = ColumnText(s, 2);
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
