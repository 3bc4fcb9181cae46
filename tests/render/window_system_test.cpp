// What the window system is started with: the game's own defaults fill in only what the
// player's environment leaves unset, and the compose table it asks for is an empty one.
#if defined(FTS_HAVE_RENDER)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "render/window.h"

namespace {

// Keeps a variable as it was before the test and puts it back after.
class KeptVariable {
 public:
  explicit KeptVariable(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) value_ = v;
  }
  ~KeptVariable() {
    if (value_)
      setenv(name_, value_->c_str(), 1);
    else
      unsetenv(name_);
  }
  KeptVariable(const KeptVariable&) = delete;
  KeptVariable& operator=(const KeptVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

std::string Value(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "<unset>";
}

TEST(WindowSystem, UnsetVariablesGetTheGamesDefaults) {
  KeptVariable compose("XCOMPOSEFILE"), wmClass("SDL_VIDEO_X11_WMCLASS");
  unsetenv("XCOMPOSEFILE");
  unsetenv("SDL_VIDEO_X11_WMCLASS");
  render::Window::SetWindowSystemDefaults();
  EXPECT_EQ(Value("SDL_VIDEO_X11_WMCLASS"), "org.farmtoshelf.FarmToShelf");
  // A compose table the input method can open, with no sequences in it.
  const std::string table = Value("XCOMPOSEFILE");
  std::ifstream in(table, std::ios::binary);
  ASSERT_TRUE(in.is_open()) << table;
  EXPECT_EQ(in.get(), std::char_traits<char>::eof()) << table << " is not empty";
}

TEST(WindowSystem, ThePlayersOwnValuesWin) {
  KeptVariable compose("XCOMPOSEFILE"), wmClass("SDL_VIDEO_X11_WMCLASS");
  setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
  setenv("SDL_VIDEO_X11_WMCLASS", "players-own", 1);
  render::Window::SetWindowSystemDefaults();
  EXPECT_EQ(Value("XCOMPOSEFILE"), "/home/player/.XCompose");
  EXPECT_EQ(Value("SDL_VIDEO_X11_WMCLASS"), "players-own");
}

}  // namespace
#endif
