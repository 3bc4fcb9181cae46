// The persistent key-value preferences store (ints, floats, strings) in a SQLite file
// of the data folder, in WAL mode. The store is read whole on opening and read from
// memory after that. The writes of one frame are saved in one transaction when the
// frame ends (outside a frame each write is saved at once); a save that fails (a full
// disk, a lock another program holds) never blocks the frame: its writes wait in
// memory and are tried again, whole, a moment later. WAL checkpoints run on a worker
// thread of their own, never inside a frame.
// Only a file that is not a database, fails its integrity check or holds a table of
// another layout is moved aside (with a time stamp, never deleted); a store that is
// busy or locked is never taken for a damaged one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Checkpointer;

class Prefs {
 public:
  // The stored type numbers; a store written by something else may hold other numbers,
  // which read as absent.
  enum class Type : int { Int = 0, Float = 1, String = 2 };
  struct Entry {
    std::string key;
    Type type;          // may be a number outside the three known types
    std::string value;  // as text
  };
  // How long opening (and a save outside the frames) waits for a lock another
  // connection holds; a frame's save never waits.
  static constexpr int kBusyTimeoutMs = 2000;
  // Frames between two tries of a save that failed (about half a second).
  static constexpr int kRetryFrames = 30;
  // Failed tries in a row before the fault is reported (so a passing lock is not).
  static constexpr int kTriesBeforeNotice = 3;

  // Opens (or creates) the store the game plays from; ":memory:" gives a store that is
  // not kept. A damaged file is moved aside and a fresh store started. A sound store
  // that cannot be written (a read-only place, a full disk) is read into memory: the
  // game plays from it and nothing is saved (savesToDisk() is false). When no file can
  // be used at all the run is kept in memory; saveTrouble() names the cause. Null only
  // when another program holds the store's write lock for `busyTimeoutMs`; `error`
  // then says so and nothing was touched.
  static std::unique_ptr<Prefs> Open(const std::string& path, std::string* error = nullptr,
                                     int busyTimeoutMs = kBusyTimeoutMs);
  // Opens an existing store for reading only: creates, moves and changes nothing.
  // Null, with `error` saying why, when the file is missing or cannot be read as a store.
  static std::unique_ptr<Prefs> OpenReadOnly(const std::string& path, std::string* error);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  bool HasKey(const std::string& key) const;  // false for a value of an unknown type
  // A missing key, or a key that holds another type, reads as the fallback. A stored
  // integer outside 32 bits is clamped to the nearest bound (logged once per key).
  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, std::int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  std::vector<Entry> AllEntries() const;  // sorted by key
  const std::string& path() const { return path_; }
  // Set when the file found on opening was damaged and moved aside: the new path, and
  // the suffix added to the old one (".damaged-<stamp>", maybe with "-2"...), so files
  // that belong with the store can go aside under the same stamp.
  const std::optional<std::string>& movedAsideTo() const { return movedAside_; }
  const std::string& movedAsideSuffix() const { return movedAsideSuffix_; }
  // False when what is written in this run is not kept (a read-only place, or no file).
  bool savesToDisk() const { return savesToDisk_; }
  // Why what this run writes is not being kept, as the player is told: for a store that
  // saves nothing, the cause found on opening; for one that does, set while its saves
  // have failed kTriesBeforeNotice times in a row and cleared by the next that lands.
  // Empty while all is well, and always for ":memory:".
  const std::string& saveTrouble() const { return trouble_; }
  // Keys written or deleted since the last save that landed.
  std::size_t unsavedCount() const { return unsaved_.size(); }

  // The frame brackets: between them the writes gather, saved in one transaction by
  // the outermost EndFrame. They apply to every open store.
  static void BeginFrame();
  static void EndFrame();
  // Runs `work` once every write made so far is saved (at once outside a frame when
  // nothing waits), in the order asked; while saves fail it waits with them. Files
  // kept beside the store are written this way, so they are never ahead of it: a claim
  // is never recorded without its pay. Work given a `key` replaces the work of that key
  // still waiting (a file's later text replaces its earlier one).
  static void AfterFrameCommit(std::function<void()> work, const std::string& key = "");
  // Saves what waits now, waiting for a lock up to the busy timeout (at quit).
  void Commit();
  // Checkpoints run by the worker so far (for tests and the benchmark).
  int checkpointsDone() const;
  // For the benchmark: called after each save of a frame's writes (the transaction
  // from its start to its commit) with its length in seconds. One observer for the
  // process; null removes it.
  using CommitObserver = void (*)(double seconds);
  static void ObserveCommits(CommitObserver observer);

  // A stored value as SQLite holds it, so that odd values read as they did on disk.
  struct Value {
    int type = 0;        // the stored type number; -1 when the column holds no integer
    int storage = 0;     // SQLite's storage class of the value
    std::int64_t i = 0;  // integers
    double f = 0;        // reals
    std::string text;    // strings, and the text form of any other value read
  };

  // The store the game uses; an in-memory store until one is set.
  static Prefs& Global();
  static void SetGlobal(std::unique_ptr<Prefs> prefs);
  // Moves on every write and removal in any store and whenever the global store is
  // set, so what was worked out from stored values can be kept until it moves.
  static std::uint64_t ChangeCount();

 private:
  Prefs() = default;
  void Write(const std::string& key, Value value);
  // Saves the waiting writes in one transaction, waiting up to `waitMs` for the lock;
  // false (and nothing of them stored) when it fails.
  bool Save(int waitMs);
  void SaveFailed(int rc);
  void ClampLogged(const std::string& key) const;
  const Value* Find(const std::string& key, int type) const;
  static bool AllSaved();
  static void RunWorkIfSaved();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;   // BEGIN IMMEDIATE
  sqlite3_stmt* commit_ = nullptr;  // COMMIT
  std::unique_ptr<Checkpointer> checkpointer_;
  std::string path_;
  std::optional<std::string> movedAside_;
  std::string movedAsideSuffix_;
  bool savesToDisk_ = false;
  int busyTimeoutMs_ = kBusyTimeoutMs;
  std::map<std::string, Value> values_;  // the whole store
  std::set<std::string> unsaved_;        // keys changed since the last save that landed
  int failedTries_ = 0;                  // saves failed in a row
  bool fullInFailures_ = false;          // a try of this run of failures found the disk full
  int retryIn_ = 0;                      // frames until the next try after a failure
  std::string trouble_;
  mutable std::set<std::string> clampedKeys_;  // keys whose clamping was logged
};

}  // namespace engine
