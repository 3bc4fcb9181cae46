// Entry point: parses the command line, sets up the save and runs the game
// headless or in a window.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/save_report.h"

#if defined(FTS_HAVE_FRONTEND) && __has_include("app/desktop_app.h")
#include "app/desktop_app.h"
#define FTS_WINDOWED 1
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "farmtoshelf: " << parsed.error << "\n" << UsageText();
    return 2;
  }
  Options options = *parsed.options;
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  // The report's folder is checked before the run, not found unwritable after it.
  if (!options.balanceReport.empty()) {
    std::string error;
    if (!CheckOutputFolder(options.balanceReport, &error)) {
      std::cerr << "farmtoshelf: --balance-report: " << error << "\n";
      return 2;
    }
  }
  // The built-in player plays a fresh save, never the player's own, unless a data
  // folder is given; the fresh one is removed again at the end.
  std::string freshDir;
  if (options.autoplay && options.dataDir.empty() && !options.printSave) {
    std::string pattern = (std::filesystem::temp_directory_path() / "farmtoshelf-autoplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::cerr << "farmtoshelf: cannot make a fresh data folder for the autoplay\n";
      return 1;
    }
    freshDir = options.dataDir = pattern;
#ifdef __EMSCRIPTEN__
    // In a browser the game runs on after main returns; the fresh folder is in the
    // page's memory and goes with it.
    freshDir.clear();
#endif
  }
  struct RemoveFresh {
    const std::string& dir;
    ~RemoveFresh() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } removeFresh{freshDir};
#ifdef FTS_WINDOWED
  // A screenshot can be taken off screen; playing needs a display to show the window on.
#ifdef __EMSCRIPTEN__
  const bool hasDisplay = true;  // the page's canvas
#else
  const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
  const bool windowed = !options.headless && !options.printSave && (hasDisplay || !options.screenshot.empty());
  // The window sets the game up while it opens, and reports a failure itself.
  if (windowed) return RunDesktop(options);
#endif
  SetupResult setup = SetUpGame(options);
  if (!setup.ok) {
    std::cerr << "farmtoshelf: " << setup.error << "\n";
    return 1;
  }
  if (!setup.notice.empty()) std::cerr << "farmtoshelf: " << setup.notice << "\n";
  if (options.printSave) {
    PrintSave(std::cout);
    return 0;
  }
#ifdef FTS_WINDOWED
  if (!options.headless) std::cout << "No display found; running the headless game.\n";
#else
  if (!options.headless) std::cout << "This build has no window; running the headless game.\n";
#endif
  return RunHeadless(options, std::cout);
}
