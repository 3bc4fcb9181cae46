#include "engine/prefs.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include "engine/number_text.h"
#include "engine/prefs_checkpointer.h"

namespace engine {

namespace {

constexpr const char* kInMemory = ":memory:";

// Keys and values only ever travel as bound parameters of these statements. A value
// of a type number the game does not know reads as absent.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kBeginSql = "BEGIN IMMEDIATE";
constexpr const char* kCommitSql = "COMMIT";
constexpr const char* kAllSql =
    "SELECT key, CASE WHEN typeof(type) = 'integer' THEN type ELSE -1 END, value FROM prefs";
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID";
// The longest path SQLite's file layer takes, in bytes: its 512, less the "-journal"
// it must be able to add.
constexpr std::size_t kLongestPath = 504;

// The frames in progress, the stores that save, and the work that waits for them.
// Never destroyed: a store may close during the process's exit.
int gFrameDepth = 0;
Prefs::CommitObserver gCommitObserver = nullptr;
std::vector<Prefs*>& SavingStores() {
  static auto* stores = new std::vector<Prefs*>();
  return *stores;
}
struct Work {
  std::string key;
  std::function<void()> run;
};
std::vector<Work>& WorkAfterSave() {
  static auto* work = new std::vector<Work>();
  return *work;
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

// Runs a prepared statement that returns no rows: SQLITE_OK when it did its work,
// else its error code.
int Run(sqlite3_stmt* s) {
  Use use(s);
  const int rc = sqlite3_step(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// The shortest text that reads back as the same float.
std::string FloatText(float f) { return ShortestFloatText(f); }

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

// Whether the disk holding `folder` has no room left for a page of the store.
bool DiskFull(const std::string& folder) {
  struct statvfs fs {};
  return statvfs(folder.c_str(), &fs) == 0 && static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 65536;
}

// What stops SQLite from using the store at `path`, named before SQLite meets it (it
// would say only "unable to open database file"); empty when nothing does.
std::string PlaceFault(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string full = fs::absolute(path, ec).string();
  if (full.size() > kLongestPath)
    return "the path of the save is too long (" + std::to_string(full.size()) + " bytes; at most " +
           std::to_string(kLongestPath) + " can be used)";
  if (fs::is_symlink(path, ec) && !fs::exists(path, ec))
    return path + " is a link to " + fs::read_symlink(path, ec).string() + ", which does not exist";
  for (const char* side : {"", "-wal", "-shm", "-journal"})
    if (fs::is_directory(path + side, ec)) return path + side + " is a folder, not a file";
  return "";
}

// The cause the player is told of when the store cannot be opened for writing.
std::string OpenFault(const std::string& path, const std::string& why) {
  if (DiskFull(FolderOf(path))) return "the disk holding " + FolderOf(path) + " is full";
  return path + " cannot be opened (" + why + ")";
}

// Takes the write lock for a moment: another program that holds it makes the store
// busy, which reading alone would not show in WAL mode.
Verdict TryWriteLock(sqlite3* db, std::string& why) {
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, why);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return Verdict::Sound;
}

using Values = std::map<std::string, Prefs::Value>;

// Reads every row of the store's table (none when there is no table yet).
int LoadAll(sqlite3* db, Values& into, std::string& why) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", -1, &s, nullptr);
  bool hasTable = false;
  if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    hasTable = sqlite3_column_int(s, 0) > 0;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_OK || !hasTable) {
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
    return rc;
  }
  rc = sqlite3_prepare_v2(db, kAllSql, -1, &s, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    Prefs::Value v;
    v.type = sqlite3_column_int(s, 1);
    v.storage = sqlite3_column_type(s, 2);
    v.i = sqlite3_column_int64(s, 2);
    v.f = sqlite3_column_double(s, 2);
    v.text = ColumnText(s, 2);
    into[ColumnText(s, 0)] = std::move(v);
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  return rc;
}

// Reads a store without changing anything: the file is opened read-only and nothing
// is created beside it (without a log file there is nothing SQLite must share with a
// writer, so it reads the file as it is).
Verdict ReadAll(const std::string& path, int busyTimeoutMs, Values& into, std::string& why) {
  Verdict verdict = CheckHeader(path, why);
  if (verdict != Verdict::Sound) return verdict;
  const bool hasLog = Exists(path + "-wal");
  sqlite3* file = OpenDb(FileUri(path, hasLog ? "mode=ro" : "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         busyTimeoutMs, why);
  if (!file) return Verdict::Unreadable;
  verdict = CheckIntegrity(file, why);
  if (verdict == Verdict::Sound) verdict = CheckLayout(file, why);
  if (verdict == Verdict::Sound) {
    const int rc = LoadAll(file, into, why);
    if (rc != SQLITE_OK) verdict = VerdictOf(rc);
  }
  sqlite3_close_v2(file);
  if (verdict != Verdict::Sound) into.clear();
  return verdict;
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

std::unique_ptr<Prefs> Prefs::Open(const std::string& path, std::string* error, int busyTimeoutMs) {
  std::unique_ptr<Prefs> prefs(new Prefs());
  prefs->path_ = path;
  prefs->busyTimeoutMs_ = busyTimeoutMs;
  if (path == kInMemory) return prefs;
  std::string why;
  // The run plays from what could be read (maybe nothing) and keeps none of it.
  auto unsaved = [&](const std::string& cause, const std::string& note) {
    if (!note.empty()) Log::Write(note);
    Log::Write("Prefs: settings of this run are kept in memory only");
    prefs->trouble_ = cause;
    return std::move(prefs);
  };
  auto busy = [&](const std::string& detail) -> std::unique_ptr<Prefs> {
    if (error) *error = "the save " + path + " is in use by another program (" + detail + ")";
    return nullptr;
  };
  if (const std::string fault = PlaceFault(path); !fault.empty())
    return unsaved(fault, "Prefs: the store " + path + " cannot be used: " + fault + "; it is left as it is");

  sqlite3* db = nullptr;
  if (Exists(path)) {
    Verdict verdict = CheckHeader(path, why);
    if (verdict == Verdict::Sound && !CanWrite(path)) {
      // Play from the save as it is; nothing of this run can be kept, nothing moves.
      verdict = ReadAll(path, busyTimeoutMs, prefs->values_, why);
      if (verdict == Verdict::Busy) return busy(why);
      const std::string cause = FolderOf(path) + " cannot be written";
      if (verdict != Verdict::Sound)
        return unsaved(cause,
                       "Prefs: the store " + path + " cannot be written nor used (" + why + "); it is left as it is");
      prefs->trouble_ = cause;  // the opener tells the player, once
      return prefs;
    }
    if (verdict == Verdict::Sound) {
      db = OpenDb(path, SQLITE_OPEN_READWRITE, busyTimeoutMs, why);
      if (!db) verdict = Verdict::Unreadable;
    }
    if (db) verdict = CheckIntegrity(db, why);
    if (db && verdict == Verdict::Sound) verdict = CheckLayout(db, why);
    if (db && verdict == Verdict::Sound) verdict = SetUp(db, true, why);
    if (db && verdict == Verdict::Sound) verdict = TryWriteLock(db, why);
    if (db && verdict == Verdict::Sound) {
      const int rc = LoadAll(db, prefs->values_, why);
      if (rc != SQLITE_OK) verdict = VerdictOf(rc);
    }
    if (verdict != Verdict::Sound && db) {
      sqlite3_close_v2(db);
      db = nullptr;
      prefs->values_.clear();
    }
    if (verdict == Verdict::Busy) return busy(why);
    if (verdict == Verdict::Unreadable) {
      // A sound store that cannot be opened for writing (a full disk, say) is still
      // played from, as it is.
      const std::string cause = OpenFault(path, why);
      std::string readWhy;
      if (ReadAll(path, busyTimeoutMs, prefs->values_, readWhy) == Verdict::Sound)
        return unsaved(cause,
                       "Prefs: the store " + path + " cannot be written (" + why + "); playing from it as it is");
      return unsaved(cause, "Prefs: the store " + path + " cannot be read (" + why + "); it is left as it is");
    }
    if (verdict == Verdict::Damaged) {
      const std::optional<std::string> suffix = MoveAside(path);
      if (!suffix)
        return unsaved(path + " is damaged and cannot be moved aside",
                       "Prefs: the store " + path + " is damaged (" + why + ") and cannot be moved aside");
      prefs->movedAsideSuffix_ = *suffix;
      prefs->movedAside_ = path + *suffix;
      Log::Write("Prefs: the store " + path + " could not be used (" + why + "); moved it to " + *prefs->movedAside_ +
                 " and started a fresh store");
    }
  }
  if (!db) {
    db = OpenDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs, why);
    Verdict verdict = db ? SetUp(db, true, why) : Verdict::Unreadable;
    if (verdict == Verdict::Sound) verdict = TryWriteLock(db, why);
    if (verdict != Verdict::Sound) {
      sqlite3_close_v2(db);
      if (verdict == Verdict::Busy) return busy(why);
      return unsaved(OpenFault(path, why), "Prefs: cannot open a store at " + path + " (" + why + ")");
    }
  }
  // A statement that does not prepare means a table this code cannot use.
  // The transaction's own two are kept prepared too: a frame's save is one of each.
  for (const auto& [sql, statement] : {std::pair{kUpsertSql, &prefs->upsert_}, std::pair{kDeleteSql, &prefs->remove_},
                                       std::pair{kBeginSql, &prefs->begin_}, std::pair{kCommitSql, &prefs->commit_}}) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK) continue;
    why = sqlite3_errmsg(db);
    for (sqlite3_stmt** made : {&prefs->upsert_, &prefs->remove_, &prefs->begin_, &prefs->commit_}) {
      sqlite3_finalize(*made);
      *made = nullptr;
    }
    sqlite3_close_v2(db);
    prefs->values_.clear();
    return unsaved(path + " cannot be used (" + why + ")", "Prefs: the store " + path + " cannot be used: " + why);
  }
  prefs->db_ = db;
  prefs->savesToDisk_ = true;
  prefs->checkpointer_ = Checkpointer::Start(path, busyTimeoutMs);
  if (prefs->checkpointer_)
    prefs->checkpointer_->WatchCommitsOf(db);
  else
    sqlite3_wal_autocheckpoint(db, 1000);  // without the worker, in the commit as SQLite does by default
  SavingStores().push_back(prefs.get());
  return prefs;
}

std::unique_ptr<Prefs> Prefs::OpenReadOnly(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Prefs> {
    if (error) *error = what;
    return nullptr;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("there is no save at " + path);
  std::unique_ptr<Prefs> prefs(new Prefs());
  prefs->path_ = path;
  std::string why;
  const Verdict verdict = ReadAll(path, kBusyTimeoutMs, prefs->values_, why);
  if (verdict == Verdict::Busy) return fail("the save " + path + " is in use by another program (" + why + ")");
  if (verdict == Verdict::Damaged) return fail("the save " + path + " is damaged: " + why);
  if (verdict != Verdict::Sound) return fail("the save " + path + " cannot be read: " + why);
  return prefs;
}

Prefs::~Prefs() {
  auto& stores = SavingStores();
  stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
  if (!unsaved_.empty() && !Save(busyTimeoutMs_))
    Log::Write("Prefs: " + std::to_string(unsaved_.size()) + " changes of this run could not be saved to " + path_ +
               (trouble_.empty() ? std::string() : " (" + trouble_ + ")"));
  RunWorkIfSaved();
  checkpointer_.reset();  // its connection closes first: the last one to close folds the log in
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(begin_);
  sqlite3_finalize(commit_);
  sqlite3_close_v2(db_);
}

const Prefs::Value* Prefs::Find(const std::string& key, int type) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == type ? &it->second : nullptr;
}

bool Prefs::HasKey(const std::string& key) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type >= 0 && it->second.type <= 2;
}

void Prefs::ClampLogged(const std::string& key) const {
  if (clampedKeys_.insert(key).second)
    Log::Write("Prefs: the whole number stored under " + key + " does not fit 32 bits; read as the nearest bound");
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t fallback) const {
  const Value* v = Find(key, static_cast<int>(Type::Int));
  if (!v || v->storage != SQLITE_INTEGER) return fallback;
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (v->i < kMin || v->i > kMax) ClampLogged(key);
  return static_cast<std::int32_t>(std::clamp(v->i, kMin, kMax));
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  const Value* v = Find(key, static_cast<int>(Type::Float));
  if (!v) return fallback;
  if (v->storage == SQLITE_FLOAT) return static_cast<float>(v->f);
  if (v->storage == SQLITE_INTEGER) return static_cast<float>(v->i);
  return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  const Value* v = Find(key, static_cast<int>(Type::String));
  return v ? v->text : fallback;
}

void Prefs::SetInt(const std::string& key, std::int32_t value) {
  Value v;
  v.type = static_cast<int>(Type::Int);
  v.storage = SQLITE_INTEGER;
  v.i = value;
  Write(key, std::move(v));
}

void Prefs::SetFloat(const std::string& key, float value) {
  Value v;
  v.type = static_cast<int>(Type::Float);
  v.storage = SQLITE_FLOAT;
  v.f = value;
  Write(key, std::move(v));
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.type = static_cast<int>(Type::String);
  v.storage = SQLITE_TEXT;
  v.text = value;
  Write(key, std::move(v));
}

namespace {
std::atomic<std::uint64_t> gChangeCount{0};
void NoteChange() { gChangeCount.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::uint64_t Prefs::ChangeCount() { return gChangeCount.load(std::memory_order_relaxed); }

void Prefs::Write(const std::string& key, Value value) {
  values_[key] = std::move(value);
  NoteChange();
  if (!db_) return;
  unsaved_.insert(key);
  // Outside a frame a write is saved at once, unless saves are failing: then it waits
  // for the next try with the rest.
  if (gFrameDepth == 0 && failedTries_ == 0 && Save(busyTimeoutMs_)) RunWorkIfSaved();
}

void Prefs::DeleteKey(const std::string& key) {
  values_.erase(key);
  NoteChange();
  if (!db_) return;
  unsaved_.insert(key);
  if (gFrameDepth == 0 && failedTries_ == 0 && Save(busyTimeoutMs_)) RunWorkIfSaved();
}

bool Prefs::Save(int waitMs) {
  if (unsaved_.empty() || !db_) return true;
  const auto start = gCommitObserver ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  sqlite3_busy_timeout(db_, waitMs);
  // Immediate: the write lock is taken first, so a busy store fails here, before
  // anything is written.
  int rc = Run(begin_);
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
    const auto found = values_.find(*it);
    sqlite3_stmt* s = found == values_.end() ? remove_ : upsert_;
    Use use(s);
    BindKey(s, *it);
    if (found != values_.end()) {
      const Value& v = found->second;
      sqlite3_bind_int(s, 2, v.type);
      if (v.storage == SQLITE_INTEGER)
        sqlite3_bind_int64(s, 3, v.i);
      else if (v.storage == SQLITE_FLOAT)
        sqlite3_bind_double(s, 3, v.f);
      else
        sqlite3_bind_text(s, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = Run(commit_);
  // SQLite may have ended the transaction itself (a full disk rolls it back).
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
  if (gCommitObserver) gCommitObserver(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  if (rc != SQLITE_OK) {
    SaveFailed(rc);
    return false;
  }
  unsaved_.clear();
  if (!trouble_.empty()) Log::Write("Prefs: the progress of this run is saved again to " + path_);
  trouble_.clear();
  failedTries_ = 0;
  fullInFailures_ = false;
  return true;
}

void Prefs::SaveFailed(int rc) {
  const int primary = rc & 0xff;
  const bool full = primary == SQLITE_FULL || sqlite3_system_errno(db_) == ENOSPC;
  // A log that cannot grow is folded into the file and cut back to nothing, which
  // gives its room to the next try.
  if (full && checkpointer_) checkpointer_->RequestTruncate();
  // While the worker folds the log for room, a try can find the file busy with that
  // fold: the cause is still the disk, not another program.
  if (full) fullInFailures_ = true;
  ++failedTries_;
  retryIn_ = kRetryFrames;
  if (failedTries_ < kTriesBeforeNotice || !trouble_.empty()) return;
  trouble_ = fullInFailures_ ? "the disk holding " + FolderOf(path_) + " is full"
             : primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                 ? path_ + " is in use by another program"
                 : path_ + " cannot be written (" + sqlite3_errstr(rc) + ")";
  Log::Write("Prefs: the progress of this run cannot be saved: " + trouble_ + "; it is kept in memory and saving " +
             "is tried again every " + std::to_string(kRetryFrames) + " frames");
}

void Prefs::ObserveCommits(CommitObserver observer) { gCommitObserver = observer; }

void Prefs::Commit() {
  if (Save(busyTimeoutMs_)) RunWorkIfSaved();
}

void Prefs::BeginFrame() { ++gFrameDepth; }

void Prefs::EndFrame() {
  if (gFrameDepth == 0 || --gFrameDepth > 0) return;
  for (Prefs* p : SavingStores()) {
    if (p->unsaved_.empty()) continue;
    // After a failure the next try waits its turn; a frame's save never waits for a lock.
    if (p->failedTries_ > 0 && --p->retryIn_ > 0) continue;
    p->Save(0);
  }
  RunWorkIfSaved();
}

bool Prefs::AllSaved() {
  for (const Prefs* p : SavingStores())
    if (!p->unsaved_.empty()) return false;
  return true;
}

void Prefs::RunWorkIfSaved() {
  // Most frames leave no work waiting for their save.
  if (WorkAfterSave().empty() || gFrameDepth > 0 || !AllSaved()) return;
  // Work may add work, which then runs at once.
  std::vector<Work> work;
  work.swap(WorkAfterSave());
  for (Work& w : work) w.run();
}

void Prefs::AfterFrameCommit(std::function<void()> work, const std::string& key) {
  if (gFrameDepth == 0 && AllSaved()) {
    work();
    return;
  }
  auto& waiting = WorkAfterSave();
  if (!key.empty())
    for (Work& w : waiting)
      if (w.key == key) {
        w.run = std::move(work);
        return;
      }
  waiting.push_back({key, std::move(work)});
}

int Prefs::checkpointsDone() const { return checkpointer_ ? checkpointer_->done() : 0; }

std::vector<Prefs::Entry> Prefs::AllEntries() const {
  std::vector<Entry> entries;
  for (const auto& [key, v] : values_) {
    Entry e{key, static_cast<Type>(v.type), ""};
    if (e.type == Type::Int && v.storage == SQLITE_INTEGER)
      e.value = std::to_string(v.i);  // as stored, never wrapped
    else if (e.type == Type::Float && v.storage == SQLITE_FLOAT)
      e.value = FloatText(static_cast<float>(v.f));
    else if (e.type == Type::Float && v.storage == SQLITE_INTEGER)
      e.value = FloatText(static_cast<float>(v.i));
    else if (v.storage == SQLITE_INTEGER)
      e.value = std::to_string(v.i);
    else if (v.storage == SQLITE_FLOAT)
      e.value = FloatText(static_cast<float>(v.f));
    else
      e.value = v.text;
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
  if (!store) {
    store = Open(kInMemory);
    NoteChange();
  }
  return *store;
}

void Prefs::SetGlobal(std::unique_ptr<Prefs> prefs) {
  GlobalStore() = std::move(prefs);
  NoteChange();
}

}  // namespace engine
