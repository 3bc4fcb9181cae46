// Named records and settings loaded by path from the assets folder:
// Load("Data/TaskData0") reads assets/Data/TaskData0.json. A path names a file
// without its extension: <path>.json, then <path>.txt, then <path> itself.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Resources {
 public:
  static void SetRoot(const std::string& assetsDir);
  static const std::string& Root();
  // The parsed JSON of the resource, or nothing when it is missing or unreadable.
  static std::optional<nlohmann::json> Load(const std::string& path);
  static std::optional<std::string> LoadText(const std::string& path);
  static bool Exists(const std::string& path);
};

}  // namespace engine
