#include "app/game_setup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ads/ads_manager.h"
#include "app/asset_location.h"
#include "core/loading.h"
#include "core/save_store.h"
#include "engine/ads_sdk.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "scene/game_scenes.h"
#include "scene/scene_description.h"

std::string PrefsPath(const std::string& dataDir) { return SaveStore::PrefsPath(dataDir); }

std::string AssetsDir() {
  return ChooseAssetsDir(std::getenv("FTS_ASSETS_DIR"), ExecutableDir(), FTS_ASSETS_FROM_BIN, FTS_ASSETS_DIR);
}

namespace {
SetupResult Failure(const std::string& error) { return {false, error, ""}; }

// The assets the game cannot start without: every shop's scene and the English texts
// (the fallback of every language). A fault names the file and what is wrong with it.
std::string CheckAssets() {
  for (const std::string& id : ShopSceneIds()) {
    const std::string sceneFile = AssetsDir() + "/scenes/" + id + ".json";
    const std::optional<std::string> text = engine::ReadFile(sceneFile);
    if (!text) return sceneFile + ": missing or unreadable";
    std::string error;
    if (!ParseSceneDescription(*text, "scenes/" + id + ".json", &error)) return AssetsDir() + "/" + error;
  }
  if (!engine::Localization::HasLanguage("English"))
    return AssetsDir() + "/i18n/English.json: missing or not a readable JSON object of terms";
  return "";
}
}  // namespace

SetupResult SetUpGame(const Options& options) {
  if (options.printSave) {
    // Looking at a save changes nothing: no folder or file is made.
    const std::string dir = options.dataDir.empty() ? engine::DataFolder::DefaultPath() : options.dataDir;
    engine::DataFolder::UsePath(dir);
    SaveOpening opened = SaveStore::OpenForReading(dir);
    if (!opened.ok) return Failure(opened.error);
    return {};
  }
  engine::Resources::SetRoot(AssetsDir());
  // English now (the fallback every start needs), each other language once shown.
  engine::Localization::LoadFolderAsNeeded(AssetsDir() + "/i18n");
  if (const std::string fault = CheckAssets(); !fault.empty()) return Failure("cannot start: " + fault);

  if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);
  const std::string& dir = engine::DataFolder::Path();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return Failure("cannot create the data folder " + dir);
  SaveOpening opened = SaveStore::OpenForGame(dir);
  if (!opened.ok) return Failure(opened.error);
  SetupResult result;
  result.notice = opened.notice;

  if (!options.now.empty()) {
    auto start = engine::DateTime::ParseIso(options.now);
    if (!start) return Failure("--now: not a date-time (expected YYYY-MM-DDTHH:MM:SS): " + options.now);
    engine::Clock::SetRunningFrom(*start);
  }
  // The rewarded-ad stand-in and the ad scheduler's three settings.
  engine::AdsSdkSettings sdk;
  sdk.mode = options.ads == "none" ? engine::AdsSdkMode::None : engine::AdsSdkMode::Simulated;
  sdk.seed = options.seed;
  engine::AdsSdk::Configure(sdk);
  AdsManager::Settings ads;
  if (options.adIsRelease) ads.adIsRelease = *options.adIsRelease;
  if (options.isDisableAds) ads.isDisableAds = *options.isDisableAds;
  if (options.isNotAd) ads.isNotAd = *options.isNotAd;
  AdsManager::ConfigureDefaults(ads);
  RegisterGameScenes();
  Loading::requestedShop = options.shop;
  return result;
}
