// The persistent data folder (XDG data dir, or --data-dir), the lock that lets one
// game at a time use a folder, and whole-file writes done atomically (temporary file,
// then rename), so a crash never leaves half a file.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  // The folder in use; created on first use. Defaults to $XDG_DATA_HOME/farmtoshelf
  // or ~/.local/share/farmtoshelf; in a browser to /save, kept in the page's storage.
  static const std::string& Path();
  // Uses `path` (created if needed); an empty path goes back to the default.
  static void SetPath(const std::string& path);
  // Uses `path` as it is, creating nothing (for reading a save).
  static void UsePath(const std::string& path);
  static std::string DefaultPath();
};

// An advisory lock on a data folder (on the folder itself and on a lock file inside
// it), held while the object lives; the system drops it when the process ends, however
// it ends. Deleting the lock file does not undo it.
class FolderLock {
 public:
  enum class Outcome { Held, InUse, CannotWrite };
  // Takes the lock without waiting. InUse: another process holds it. CannotWrite: the
  // lock file cannot be made (a read-only folder); `why` says what the system said.
  static std::unique_ptr<FolderLock> Take(const std::string& folder, Outcome& outcome, std::string& why);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  const std::string& folder() const { return folder_; }
  static constexpr const char* kFileName = "farmtoshelf.lock";

 private:
  FolderLock(int fd, int folderFd, std::string folder) : fd_(fd), folderFd_(folderFd), folder_(std::move(folder)) {}
  int fd_;
  int folderFd_;  // -1 where the file system cannot lock a folder
  std::string folder_;
};

// Moves `path` to `path` + `suffix` when it exists; false when it exists and cannot.
bool MoveAsideWithSuffix(const std::string& path, const std::string& suffix);

// Writes `text` to `path` through a temporary file and a rename; false on failure.
bool WriteFileAtomic(const std::string& path, const std::string& text);
std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace engine
