// A hidden window for the window tests, with a game pad's input let through although
// the window has no focus (a pad's input otherwise reaches only the focused window).
#pragma once

#include <SDL.h>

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

}  // namespace render_test
