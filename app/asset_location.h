// Where the game's assets are. An installed or moved copy finds them relative to its
// own binary (<prefix>/bin/../share/farmtoshelf); $FTS_ASSETS_DIR still wins; a
// binary in its build folder falls back to the source folder the build knows.
// Used by the start-up (app/game_setup.cpp) and its tests.
#pragma once

#include <string>

// The folder that holds the running executable; empty when the system cannot say.
std::string ExecutableDir();

// The assets folder, from the first that applies:
// - envValue when set and not empty, taken as given (a wrong value is then reported
//   by the start-up instead of being skipped silently);
// - exeDir + "/" + relativeFromBin when it holds a scenes/ folder (an install);
// - builtIn (the source folder of the build).
std::string ChooseAssetsDir(const char* envValue, const std::string& exeDir, const std::string& relativeFromBin,
                            const std::string& builtIn);
