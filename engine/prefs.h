// The persistent key-value preferences store (ints, floats, strings) in a SQLite file
// of the data folder, in WAL mode. The writes of one frame go into one transaction,
// committed when the frame ends (outside a frame each write commits at once); WAL
// checkpoints run on a worker thread of their own, never inside a frame.
// Only a file that is not a database, fails its integrity check or holds a table of
// another layout is moved aside (with a time stamp, never deleted); a store that is
// busy or locked is never taken for a damaged one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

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
  // How long a statement waits for a lock another connection holds before it fails.
  static constexpr int kBusyTimeoutMs = 2000;

  // Opens (or creates) the store the game plays from; ":memory:" gives a store that is
  // not kept. A damaged file is moved aside and a fresh store started. A sound store in
  // a place that cannot be written is read into memory: the game plays from it and
  // nothing is saved (savesToDisk() is false). When no file can be used at all the run
  // is kept in memory. Null only when the store is in use and stays locked for
  // `busyTimeoutMs`; `error` then says so and nothing was touched.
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

  // The frame brackets: between them the writes gather in one transaction, committed
  // by the outermost EndFrame. They apply to every open store.
  static void BeginFrame();
  static void EndFrame();
  // Runs `work` once the frame in progress has been committed (at once outside a
  // frame), in the order asked. Files kept beside the store are written this way, so
  // a kill never leaves them ahead of it: a claim is never recorded without its pay.
  static void AfterFrameCommit(std::function<void()> work);
  // Commits the open transaction of this store now (at quit, or before a copy is read).
  void Commit();
  // Checkpoints run by the worker so far (for tests and the benchmark).
  int checkpointsDone() const;
  // For the benchmark: called after each commit of a frame's transaction with its
  // length in seconds. One observer for the process; null removes it.
  using CommitObserver = void (*)(double seconds);
  static void ObserveCommits(CommitObserver observer);

  // The store the game uses; an in-memory store until one is set.
  static Prefs& Global();
  static void SetGlobal(std::unique_ptr<Prefs> prefs);

 private:
  Prefs() = default;
  struct Statements;  // the prepared statements of the open file
  enum class Damage { None, Damaged, Busy, Unreadable };
  Damage Attach(sqlite3* db, std::string& why);
  void Write(const std::string& key, Type type, const std::string& text, std::int64_t i, double f);
  bool StartTransactionIfFramed();
  void ClampLogged(const std::string& key) const;

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::string path_;
  std::optional<std::string> movedAside_;
  std::string movedAsideSuffix_;
  bool savesToDisk_ = true;
  bool inTransaction_ = false;
  mutable std::set<std::string> clampedKeys_;  // keys whose clamping was logged
};

}  // namespace engine
