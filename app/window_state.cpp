/*
 * Loads and saves the window's state as a small JSON file. Loading starts from the defaults and
 * replaces a field when its saved value passes the checks, so one bad field does not cost the
 * others. The caller gets a usable state back either way.
 */
#include "app/window_state.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"

namespace {

// Below this the panels are unusable; above it no display exists.
constexpr int kMinSide = 180, kMaxSide = 16384;

}  // namespace

std::string WindowStatePath(const std::string& dataDir) { return dataDir + "/window.json"; }

WindowState LoadWindowState(const std::string& dataDir, std::string* warning) {
  WindowState state;
  const std::string path = WindowStatePath(dataDir);
  const auto text = engine::ReadFile(path);
  if (!text) return state;  // a first start
  // Bad JSON gives a discarded value here instead of an exception, and that value fails the object
  // test below.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  auto warn = [&](const std::string& what) {
    // Keeps the first problem; later ones do not overwrite it.
    if (warning && warning->empty()) *warning = path + ": " + what;
  };
  if (!j.is_object()) {
    warn("not a JSON object; the window opens at its default size");
    return state;
  }
  const WindowState defaults;
  auto side = [&](const char* key, int fallback) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
      warn(std::string("\"") + key + "\" is not a whole number; the default is used");
      return fallback;
    }
    // Checked at 64 bits before narrowing: 4294967836 cut to a 32-bit int would pass as 540.
    const long long v = it->get<long long>();
    if (v < kMinSide || v > kMaxSide) {
      warn(std::string("\"") + key + "\" is out of range; the default is used");
      return fallback;
    }
    return static_cast<int>(v);
  };
  state.width = side("width", defaults.width);
  state.height = side("height", defaults.height);
  // A missing fullscreen stays false without a warning, unlike a missing width or height.
  if (const auto it = j.find("fullscreen"); it != j.end()) {
    if (it->is_boolean())
      state.fullscreen = it->get<bool>();
    else
      warn("\"fullscreen\" is not true or false; the window opens windowed");
  }
  return state;
}

bool SaveWindowState(const std::string& dataDir, const WindowState& state) {
  const nlohmann::json j = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
  return engine::WriteFileAtomic(WindowStatePath(dataDir), j.dump(2) + "\n");
}
