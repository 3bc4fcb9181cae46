#include "engine/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/log.h"

namespace engine {

namespace {

std::string gDataPath;  // empty until first use

void MakeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Write("Data folder " + path + " could not be created: " + ec.message());
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// Makes a finished rename survive a power cut; a folder that cannot be synced is no error.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string DataFolder::DefaultPath() {
#ifdef __EMSCRIPTEN__
  // In a browser: the folder the page keeps in its IndexedDB storage (web/save_folder.js).
  return "/save";
#endif
  // Relative XDG paths are invalid by the XDG rules and are ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/farmtoshelf";
  return HomeFolder() + "/.local/share/farmtoshelf";
}

const std::string& DataFolder::Path() {
  if (gDataPath.empty()) {
    gDataPath = DefaultPath();
    MakeFolder(gDataPath);
  }
  return gDataPath;
}

void DataFolder::SetPath(const std::string& path) {
  gDataPath = path;
  if (!gDataPath.empty()) MakeFolder(gDataPath);
}

void DataFolder::UsePath(const std::string& path) { gDataPath = path; }

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& folder, Outcome& outcome, std::string& why) {
  // The folder itself is locked too: the lock file can be deleted while a game runs,
  // and a second game would then lock a new one; the folder stays the one held.
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0 && flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(folderFd);
    folderFd = -1;
    if (error == EWOULDBLOCK) {
      why = std::strerror(error);
      outcome = Outcome::InUse;
      return nullptr;
    }
    // A file system that cannot lock folders: the lock file alone.
  }
  const std::string file = folder + "/" + kFileName;
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    if (folderFd >= 0) close(folderFd);
    outcome = Outcome::CannotWrite;
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = std::strerror(errno);
    close(fd);
    if (folderFd >= 0) close(folderFd);
    outcome = Outcome::InUse;
    return nullptr;
  }
  outcome = Outcome::Held;
  return std::unique_ptr<FolderLock>(new FolderLock(fd, folderFd, folder));
}

FolderLock::~FolderLock() {
  // Closing the files drops the locks.
  close(fd_);
  if (folderFd_ >= 0) close(folderFd_);
}

bool MoveAsideWithSuffix(const std::string& path, const std::string& suffix) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  return std::rename(path.c_str(), (path + suffix).c_str()) == 0;
}

bool WriteFileAtomic(const std::string& path, const std::string& text) {
  const std::filesystem::path target(path);
  const std::string temp = path + ".tmp-" + std::to_string(getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    return false;
  }
  SyncFolder(target.has_parent_path() ? target.parent_path().string() : ".");
  return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[16384];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool failed = std::ferror(f) != 0;  // e.g. the path is a folder
  std::fclose(f);
  if (failed) return std::nullopt;
  return text;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
