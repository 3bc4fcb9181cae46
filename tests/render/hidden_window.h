// A hidden window for the window tests, with a game pad's input let through although
// the window has no focus (a pad's input otherwise reaches only the focused window);
// the fixture that opens it for each test, and a virtual game pad to plug into it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/window.h"

namespace render_test {

inline std::unique_ptr<render::Window> OpenHiddenWindow(std::string* error) {
  render::WindowOptions options;
  options.vsync = false;
  options.hidden = true;
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  return render::Window::Open(options, error);
}

// Opens the hidden window before each test and skips the test where there is no
// display. A fixture built on it calls WindowTest::SetUp() first and returns at once
// when IsSkipped(). The window outlives everything the fixture built on it holds.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = OpenHiddenWindow(&error);
    if (!window) GTEST_SKIP() << "no display: " << error;
  }
  std::unique_ptr<render::Window> window;
};

// A game pad plugged in through SDL's virtual joystick (announced as any pad is), with
// every axis and button of a game controller; pulled out again when it goes.
class VirtualPad {
 public:
  using RumbleFn = int(SDLCALL*)(void* userdata, Uint16 low, Uint16 high);
  VirtualPad() = default;
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad() { Unplug(); }

  // Plugs the pad in and opens it, so its axes and buttons can be set; `rumble` (with
  // `userdata`) hears its rumble. False, with SDL's error, when SDL refuses.
  bool Plug(std::string* error, const char* name = "Test pad", RumbleFn rumble = nullptr, void* userdata = nullptr) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    desc.userdata = userdata;
    desc.Rumble = rumble;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    if (!joystick_) *error = SDL_GetError();
    return joystick_ != nullptr;
  }
  // Pulled out: closed and detached, as a pad taken away while the game runs.
  void Unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
    index_ = -1;
  }
  bool plugged() const { return joystick_ != nullptr; }
  void SetAxis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  int index_ = -1;
};

}  // namespace render_test
