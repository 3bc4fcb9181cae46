#include "core/save_store.h"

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
