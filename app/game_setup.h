// Start-up of a game process: the data folder, the preferences store, the assets,
// the translations, the clock and the scenes. Shared by the window, the headless
// runner and the tests that run whole scenes.
#pragma once

#include <string>

#include "app/command_line.h"

struct SetupResult {
  bool ok = true;
  std::string error;   // when not ok: why the game cannot start
  std::string notice;  // when ok: what the player is told once (e.g. nothing of this run is saved)
};

// Checks the assets, opens the save in the data folder (one game per folder; a damaged
// store moved aside), loads the translations, sets the clock and registers the scenes.
// With --print-save only the save is opened, read-only.
SetupResult SetUpGame(const Options& options);
// The path of the preferences file inside a data folder.
std::string PrefsPath(const std::string& dataDir);
// Where the assets are: $FTS_ASSETS_DIR, else beside an installed binary, else the
// source folder the build knows (app/asset_location.h).
std::string AssetsDir();
