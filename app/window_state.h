// The desktop window's size and full-screen state, kept in the data folder
// (window.json) so the next start opens the window as the player left it.
// Used by the desktop loop (app/desktop_app.cpp) and its tests.
#pragma once

#include <string>

struct WindowState {
  int width = 540;  // the size when not full screen, in window coordinates
  int height = 960;
  bool fullscreen = false;

  bool operator==(const WindowState&) const = default;
};

// <dataDir>/window.json
std::string WindowStatePath(const std::string& dataDir);
// The saved state, or the default when there is none. A damaged or odd file gives the
// default (or its sound fields) and says what was wrong in *warning.
WindowState LoadWindowState(const std::string& dataDir, std::string* warning);
// Writes the state atomically; false when the folder cannot be written.
bool SaveWindowState(const std::string& dataDir, const WindowState& state);
