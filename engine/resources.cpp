/*
 * Resolves a resource path to a file under one process-wide root on each call and keeps no result,
 * so a new root applies from the next look-up.
 */
#include "engine/resources.h"

#include "engine/files.h"

namespace engine {

namespace {

std::string& RootPath() {
  static std::string root = "assets";
  return root;
}

// A resource path names a file without its extension; JSON records come first.
std::optional<std::string> FindFile(const std::string& path) {
  const std::string base = RootPath() + "/" + path;
  // A path given with its extension is found by the last try: "a.json" is tried as a.json.json,
  // a.json.txt, then a.json.
  for (const char* ext : {".json", ".txt", ""})
    if (FileExists(base + ext)) return base + ext;
  return std::nullopt;
}

}  // namespace

void Resources::SetRoot(const std::string& assetsDir) { RootPath() = assetsDir; }

const std::string& Resources::Root() { return RootPath(); }

std::optional<nlohmann::json> Resources::Load(const std::string& path) {
  const std::optional<std::string> text = LoadText(path);
  if (!text) return std::nullopt;
  nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  // Malformed text gives a discarded value instead of throwing; a file holding just null parses,
  // and returns a JSON null.
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  const std::optional<std::string> file = FindFile(path);
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

bool Resources::Exists(const std::string& path) { return FindFile(path).has_value(); }

}  // namespace engine
