// The WAL checkpoints of a preferences store, run on a worker thread with a connection
// of its own, so no frame ever waits for one. The store's main connection asks for a
// checkpoint after a commit when its log has grown; the request never blocks. The web
// build has no worker: there the checkpoint runs in the commit that asks for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class Checkpointer {
 public:
  // Pages the log may hold before a checkpoint is asked for; fewer on a disk with
  // little room left, where a log of the full length would not fit (it is reused from
  // its start after a checkpoint, so its file never grows much past this).
  static constexpr int kPagesBeforeCheckpoint = 256;
  static constexpr int kPagesBeforeCheckpointLowOnRoom = 16;
  // Free bytes below which the disk counts as low on room.
  static constexpr unsigned long long kLowOnRoomBytes = 16ull << 20;

  // Opens the worker's connection to the store at `path`; null when it cannot.
  static std::unique_ptr<Checkpointer> Start(const std::string& path, int busyTimeoutMs);
  ~Checkpointer();  // finishes a running checkpoint, then stops the worker
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Installs the request on `db` (the main connection): after each commit that leaves
  // at least kPagesBeforeCheckpoint pages in the log, the worker is woken.
  void WatchCommitsOf(sqlite3* db);
  void Request();
  // Asks for a checkpoint that also cuts the log back to nothing (after a save failed
  // for room): it waits for the game's write in progress, on the worker.
  void RequestTruncate();
  int done() const { return done_.load(std::memory_order_relaxed); }

 private:
  Checkpointer(sqlite3* db, std::string folder) : db_(db), folder_(std::move(folder)) {}
  void Run();
  void MeasureRoom();
  void CheckpointOnce(bool truncate);

  sqlite3* db_;  // used by the worker only
  std::string folder_;
  std::atomic<bool> lowOnRoom_{false};  // measured by the worker, read by the commit hook
  bool failing_ = false;                // worker only: the last checkpoint failed (logged once)
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;  // guarded by mutex_
  bool truncate_ = false;   // guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  std::atomic<int> done_{0};
  std::thread worker_;
};

}  // namespace engine
