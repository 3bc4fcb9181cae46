#include "app/game_setup.h"

#include <cstdlib>
#include <filesystem>

#include "ads/ads_manager.h"
#include "app/asset_location.h"
#include "engine/ads_sdk.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "scene/game_scenes.h"

std::string PrefsPath(const std::string& dataDir) { return dataDir + "/prefs.sqlite"; }

std::string AssetsDir() {
  return ChooseAssetsDir(std::getenv("FTS_ASSETS_DIR"), ExecutableDir(), FTS_ASSETS_FROM_BIN, FTS_ASSETS_DIR);
}

SetupResult SetUpGame(const Options& options) {
  if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);
  const std::string& dir = engine::DataFolder::Path();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return {false, "cannot create the data folder " + dir};

  auto prefs = engine::Prefs::Open(PrefsPath(dir));
  if (!prefs) return {false, "cannot open the save " + PrefsPath(dir)};
  engine::Prefs::SetGlobal(std::move(prefs));

  engine::Resources::SetRoot(AssetsDir());
  engine::Localization::LoadFolder(AssetsDir() + "/i18n");

  if (!options.now.empty()) {
    auto start = engine::DateTime::ParseIso(options.now);
    if (!start) return {false, "--now: not a date-time (expected YYYY-MM-DDTHH:MM:SS): " + options.now};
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
  return {};
}
