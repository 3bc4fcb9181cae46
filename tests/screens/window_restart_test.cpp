// The real game in a window, started twice on one data folder: the window's size is
// read from window.json at the start and written back at the end; a damaged file is
// reported and replaced by the default. Runs under xvfb-run when there is no display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

#ifdef FTS_GAME_BINARY

struct Played {
  int exitCode = -1;
  std::string log;
};

// Plays two seconds in a window on `dataDir`.
Played PlayInAWindow(const fs::path& dataDir) {
  const fs::path log = dataDir.parent_path() / "log.txt";
  const std::string cmd = std::string(std::getenv("DISPLAY") ? "" : "xvfb-run -a -s '-screen 0 1080x1920x24' ") + "'" +
                          FTS_GAME_BINARY + "' --data-dir '" + dataDir.string() + "' --seconds 2 --ads none > '" +
                          log.string() + "' 2>&1";
  Played p;
  const int status = std::system(cmd.c_str());
  p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  p.log = text.str();
  return p;
}

std::string Squeezed(const fs::path& file) {
  std::ifstream in(file);
  std::string out;
  for (char c; in.get(c);)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

TEST(WindowRestart, TheGameReopensAtTheKeptSizeAndReplacesADamagedFile) {
  if (!std::getenv("DISPLAY") && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no display and no xvfb-run";
  const fs::path root = fs::temp_directory_path() / ("fts-window-restart-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path data = root / "save";
  fs::create_directories(data);
  const fs::path state = data / "window.json";

  // As a previous run left it (the keys in another order): the run opens the window at
  // 500 x 700 and, at its end, writes that size back in its own layout.
  std::ofstream(state) << R"({"fullscreen":false,"height":700,"width":500})";
  const auto before = fs::last_write_time(state);
  const Played first = PlayInAWindow(data);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  EXPECT_NE(fs::last_write_time(state), before) << "not written back at the end";
  EXPECT_EQ(Squeezed(state), R"({"fullscreen":false,"height":700,"width":500})");

  std::ofstream(state, std::ios::trunc) << "{ damaged";
  const Played second = PlayInAWindow(data);
  EXPECT_EQ(second.exitCode, 0) << second.log;
  EXPECT_NE(second.log.find("window.json: not a JSON object"), std::string::npos) << second.log;
  EXPECT_EQ(Squeezed(state), R"({"fullscreen":false,"height":960,"width":540})");
  fs::remove_all(root);
}

#endif

}  // namespace
