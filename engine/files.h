// The persistent data folder (XDG data dir, or --data-dir) and whole-file writes
// done atomically (temporary file, then rename), so a crash never leaves half a file.
#pragma once

#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  // The folder in use; created on first use. Defaults to $XDG_DATA_HOME/farmtoshelf
  // or ~/.local/share/farmtoshelf.
  static const std::string& Path();
  // Uses `path` (created if needed); an empty path goes back to the default.
  static void SetPath(const std::string& path);
  static std::string DefaultPath();
};

// Writes `text` to `path` through a temporary file and a rename; false on failure.
bool WriteFileAtomic(const std::string& path, const std::string& text);
std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace engine
