/*
 * Locates the running binary and picks the assets folder, trying an override, then an installed
 * copy, then the built-in path.
 */
#include "app/asset_location.h"

#include <filesystem>
#include <system_error>

std::string ExecutableDir() {
  std::error_code ec;
  // Linux names the running binary here, whatever folder it was started from.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty result makes ChooseAssetsDir skip the installed copy.
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

std::string ChooseAssetsDir(const char* envValue, const std::string& exeDir, const std::string& relativeFromBin,
                            const std::string& builtIn) {
  if (envValue && *envValue) return envValue;
  if (!exeDir.empty() && !relativeFromBin.empty()) {
    const std::filesystem::path installed = std::filesystem::path(exeDir) / relativeFromBin;
    std::error_code ec;
    // With the error code overload a failed check counts as no folder instead of throwing.
    if (std::filesystem::is_directory(installed / "scenes", ec)) return installed.lexically_normal().string();
  }
  return builtIn;
}
