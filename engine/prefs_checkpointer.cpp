#include "engine/prefs_checkpointer.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <filesystem>

#include "engine/log.h"

namespace engine {

std::unique_ptr<Checkpointer> Checkpointer::Start(const std::string& path, int busyTimeoutMs) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, busyTimeoutMs);
  // A connection learns that the file is in WAL mode on its first read; until then a
  // checkpoint does nothing.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  const std::filesystem::path file(path);
  std::unique_ptr<Checkpointer> c(new Checkpointer(db, file.has_parent_path() ? file.parent_path().string() : "."));
  c->MeasureRoom();
#ifndef __EMSCRIPTEN__
  c->worker_ = std::thread([raw = c.get()] { raw->Run(); });
#endif
  return c;
}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
  sqlite3_close_v2(db_);
}

void Checkpointer::WatchCommitsOf(sqlite3* db) {
  sqlite3_wal_hook(
      db,
      [](void* self, sqlite3*, const char*, int pages) {
        auto* c = static_cast<Checkpointer*>(self);
        const bool low = c->lowOnRoom_.load(std::memory_order_relaxed);
        if (pages >= (low ? kPagesBeforeCheckpointLowOnRoom : kPagesBeforeCheckpoint)) c->Request();
        return SQLITE_OK;
      },
      this);
}

void Checkpointer::Request() {
#ifdef __EMSCRIPTEN__
  // The web build has one thread: the checkpoint runs in the commit that asked for it.
  CheckpointOnce(false);
  return;
#endif
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

void Checkpointer::RequestTruncate() {
#ifdef __EMSCRIPTEN__
  CheckpointOnce(true);
  return;
#endif
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
    truncate_ = true;
  }
  wake_.notify_one();
}

void Checkpointer::MeasureRoom() {
  struct statvfs fs {};
  const bool low = statvfs(folder_.c_str(), &fs) == 0 &&
                   static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kLowOnRoomBytes;
  lowOnRoom_.store(low, std::memory_order_relaxed);
}

void Checkpointer::Run() {
  for (;;) {
    bool truncate = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      if (stopping_) return;
      requested_ = false;
      truncate = truncate_;
      truncate_ = false;
    }
    CheckpointOnce(truncate);
  }
}

void Checkpointer::CheckpointOnce(bool truncate) {
  // Passive: copies what no reader still needs and never holds up the game's writes.
  int logged = 0, copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(
      db_, nullptr, truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
  if (rc == SQLITE_OK && logged >= 0) {
    done_.fetch_add(1, std::memory_order_relaxed);
    failing_ = false;
  } else if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED && !failing_) {
    // Once for a run of failures; the next request tries again.
    Log::Write(std::string("Prefs: a checkpoint failed: ") + sqlite3_errmsg(db_));
    failing_ = true;
  }
  MeasureRoom();
}

}  // namespace engine
