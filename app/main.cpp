// Entry point: parses the command line, sets up the save and runs the game
// headless or in a window.
#include <cstdlib>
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
  const Options& options = *parsed.options;
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  SetupResult setup = SetUpGame(options);
  if (!setup.ok) {
    std::cerr << "farmtoshelf: " << setup.error << "\n";
    return 1;
  }
  if (options.printSave) {
    PrintSave(std::cout);
    return 0;
  }
#ifdef FTS_WINDOWED
  // A screenshot can be taken off screen; playing needs a display to show the window on.
  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!options.headless && (hasDisplay || !options.screenshot.empty())) return RunDesktop(options);
  if (!options.headless) std::cout << "No display found; running the headless game.\n";
#else
  if (!options.headless) std::cout << "This build has no window; running the headless game.\n";
#endif
  return RunHeadless(options, std::cout);
}
