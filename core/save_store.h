// Opening the game's save in a data folder: one game per folder (a lock held for the
// run), the preferences store, and the day's task files, which go aside with a damaged
// store under the same stamp so newly drawn tasks never overwrite them.
#pragma once

#include <string>

struct SaveOpening {
  bool ok = true;
  std::string error;   // when not ok: what stopped the start, to show the player
  std::string notice;  // when ok: something the player is told once (e.g. nothing is saved)
};

class SaveStore {
 public:
  static std::string PrefsPath(const std::string& folder) { return folder + "/prefs.sqlite"; }
  static std::string TaskFilePath(const std::string& folder, int index);

  // For playing: takes the folder's lock (another game on it stops the start, touching
  // nothing), opens the store (moving a damaged one aside, with the task files) and
  // makes it the global store. A folder that cannot be written plays from the save as
  // it is and says so in the notice.
  static SaveOpening OpenForGame(const std::string& folder);
  // For looking only (--print-save): opens an existing store read-only; creates nothing.
  static SaveOpening OpenForReading(const std::string& folder);
  // Drops the global store and the folder's lock.
  static void Close();
};
