#include "core/save_store.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {
// The lock of the folder this process plays in; kept for the rest of the run.
std::unique_ptr<engine::FolderLock>& HeldLock() {
  static std::unique_ptr<engine::FolderLock> lock;
  return lock;
}
// Removes the temporary copies of task files that a killed game left behind: those of
// a process that no longer runs (or of this one, which has written none yet). A copy
// of a live process is left alone.
void RemoveStaleTaskCopies(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const std::size_t mark = name.find(".SaveData.tmp-");
    if (mark == std::string::npos || name.compare(0, 8, "TaskData") != 0) continue;
    const std::string digits = name.substr(mark + 14);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    const bool stale = pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH);
    std::error_code fileEc;
    if (!stale || !entry.is_regular_file(fileEc)) continue;
    if (std::filesystem::remove(entry.path(), fileEc))
      engine::Log::Write("Save: removed " + entry.path().string() + ", left by a game that was stopped");
  }
}
}  // namespace

std::string SaveStore::TaskFilePath(const std::string& folder, int index) {
  return folder + "/TaskData" + std::to_string(index) + ".SaveData";
}

SaveOpening SaveStore::OpenForGame(const std::string& folder) {
  SaveOpening result;
  std::unique_ptr<engine::FolderLock>& held = HeldLock();
  if (held && held->folder() != folder) held.reset();
  bool writable = true;
  if (!held) {
    engine::FolderLock::Outcome outcome = engine::FolderLock::Outcome::Held;
    std::string why;
    held = engine::FolderLock::Take(folder, outcome, why);
    if (outcome == engine::FolderLock::Outcome::InUse) return {false, "another Farm to Shelf is using " + folder, ""};
    writable = outcome == engine::FolderLock::Outcome::Held;
  }
  if (writable) RemoveStaleTaskCopies(folder);
  std::string error;
  std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(PrefsPath(folder), &error);
  if (!prefs) {
    held.reset();
    return {false, error, ""};
  }
  if (prefs->movedAsideTo()) {
    // The task day was in the store: a fresh store draws new tasks, so the day's files
    // keep their progress aside rather than being overwritten.
    for (int i = 0; i < 3; ++i) {
      const std::string task = TaskFilePath(folder, i);
      if (!engine::MoveAsideWithSuffix(task, prefs->movedAsideSuffix()))
        engine::Log::Write("Save: the task file " + task + " could not be moved aside");
    }
    result.notice =
        "the save in " + folder + " was damaged; it was moved to " + *prefs->movedAsideTo() + " and a new game starts";
  }
  if (!writable)
    result.notice = "progress of this run cannot be saved: " + folder + " cannot be written";
  else if (!prefs->savesToDisk())
    result.notice = "progress of this run cannot be saved: " + prefs->saveTrouble();
  engine::Prefs::SetGlobal(std::move(prefs));
  return result;
}

SaveOpening SaveStore::OpenForReading(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return {false, "there is no save folder " + folder, ""};
  std::string error;
  std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenReadOnly(PrefsPath(folder), &error);
  if (!prefs) return {false, error, ""};
  engine::Prefs::SetGlobal(std::move(prefs));
  return {};
}

void SaveStore::Close() {
  engine::Prefs::SetGlobal(nullptr);
  HeldLock().reset();
}
