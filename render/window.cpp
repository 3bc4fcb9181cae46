#include "render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/input_bindings.h"
#include "render/gl.h"
#include "render/gl_driver_preload.h"

namespace render {

struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gamepads = false;                           // the game controller subsystem is up
  std::map<int, SDL_GameController*> controllers;  // opened pads by instance id
};

namespace {

// The name of the launcher entry (packaging/), without ".desktop".
constexpr const char* kDesktopId = "org.farmtoshelf.FarmToShelf";
// An empty file, read as a compose table with no sequences.
constexpr const char* kNoComposeTable = "/dev/null";

// A worn stick rests a little off centre; a fifth of the way is clearly a push.
constexpr float kStickDeadZone = 0.2f;

}  // namespace

engine::Vec2 TiltFromStick(int x, int y) {
  const engine::Vec2 v{static_cast<float>(x) / 32767.0f, -static_cast<float>(y) / 32767.0f};
  const float l = v.Length();
  if (l <= kStickDeadZone) return {};
  // Rescaled so the tilt starts from zero at the dead zone's edge.
  const float scaled = std::min(1.0f, (l - kStickDeadZone) / (1.0f - kStickDeadZone));
  return v * (scaled / l);
}

engine::Vec2 DirectionFromKeys(bool left, bool right, bool up, bool down) {
  engine::Vec2 d{static_cast<float>(right) - static_cast<float>(left),
                 static_cast<float>(up) - static_cast<float>(down)};
  const float l = d.Length();
  return l > 0 ? d / l : engine::Vec2{};
}

WindowSize ShrinkToFit(int width, int height, int maxWidth, int maxHeight) {
  if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0 || (width <= maxWidth && height <= maxHeight))
    return {width, height};
  // Shrunk as a whole, so a 9:16 window stays 9:16.
  const double k = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
  return {std::max(1, static_cast<int>(width * k)), std::max(1, static_cast<int>(height * k))};
}

namespace {

// A size kept from a larger screen (or the default on a small one) fits the desktop's
// usable area, leaving room for the title bar.
WindowSize FitOnDisplay(int width, int height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {width, height};
  constexpr int kTitleBar = 40;
  return ShrinkToFit(width, height, usable.w, usable.h - kTitleBar);
}

// The GL libraries load beside the window system's start, and are there when the
// first window asks for them.
GlDriverPreload glDriverPreload;

}  // namespace

void Window::SetWindowSystemDefaults() {
  // The launcher entry's id as the window's class (X11) and app id (Wayland), so the
  // desktop shows the game's icon and name for its window; a value already set wins.
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
  // The game has no text entry, so it needs none of the compose sequences (dead keys,
  // the Compose key) the input method reads at its start: the locale's table is half
  // a megabyte, parsed a character at a time, a fifth of the main thread's work before
  // the first frame. Keys come as before; a table the player named still wins. The
  // game starts no other program that would inherit this.
  setenv("XCOMPOSEFILE", kNoComposeTable, 0);
}

bool Window::StartWindowSystem(std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Before the first thread: the environment is not written while another reads it.
  SetWindowSystemDefaults();
  glDriverPreload.Start();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (error) *error = std::string("no video: ") + SDL_GetError();
  glDriverPreload.Join();
  return false;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  auto fail = [error](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (!StartWindowSystem(error)) return nullptr;
  // Held for as long as this window is open (the system itself stays up once started).
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
  std::unique_ptr<Window> w(new Window());
  w->handles_ = std::make_unique<Handles>();
#ifdef __EMSCRIPTEN__
  // In a browser: OpenGL ES 3.0, which is WebGL2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden || options.shownLater) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A hidden window (a screenshot) keeps its size: it is never on the screen.
  const WindowSize size =
      options.hidden ? WindowSize{options.width, options.height} : FitOnDisplay(options.width, options.height);
  w->handles_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         size.width, size.height, flags);
  if (!w->handles_->window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no window");
  }
  w->handles_->context = SDL_GL_CreateContext(w->handles_->window);
  if (!w->handles_->context) {
    SDL_DestroyWindow(w->handles_->window);
    w->handles_->window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no OpenGL 3.3 core context");
  }
  SDL_GL_MakeCurrent(w->handles_->window, w->handles_->context);
  glDriverPreload.Join();  // done by now: the context needed every library it loads
  // Small enough for any desktop, large enough that the panels stay usable.
  SDL_SetWindowMinimumSize(w->handles_->window, 180, 320);
  w->windowedWidth_ = size.width;
  w->windowedHeight_ = size.height;
#ifndef __EMSCRIPTEN__
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 is not available";
    return nullptr;
  }
#endif
  // Gamepads are optional: without the subsystem the game plays on without them. Pads
  // already plugged in arrive as "added" events like later ones.
  w->handles_->gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Without vsync (Xvfb has none) this fails harmlessly.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return w;
}

Window::~Window() {
  if (!handles_) return;
  for (auto& [id, controller] : handles_->controllers) SDL_GameControllerClose(controller);
  if (handles_->gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (handles_->context) SDL_GL_DeleteContext(handles_->context);
  if (handles_->window) {
    SDL_DestroyWindow(handles_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return h;
}

ReferenceMapping Window::inputMapping() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handles_->window, &w, &h);
  return ReferenceMapping::ForPicture(w, h);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(handles_->window); }

void Window::Show() { SDL_ShowWindow(handles_->window); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() {
  if (!fullscreen()) {
    SDL_GetWindowSize(handles_->window, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(handles_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(handles_->window, 0);
  // Some window managers keep the desktop's size after leaving full screen.
  SDL_SetWindowSize(handles_->window, windowedWidth_, windowedHeight_);
}

engine::Vec2 Window::MoveDirection() const {
  using engine::InputAction;
  auto held = [this](const char* arrow, InputAction walk) {
    return heldKeys_.count(arrow) > 0 || heldKeys_.count(engine::InputBindings::Key(walk)) > 0;
  };
  return DirectionFromKeys(held("Left", InputAction::WalkLeft), held("Right", InputAction::WalkRight),
                           held("Up", InputAction::WalkUp), held("Down", InputAction::WalkDown));
}

namespace {

// A key's name as the player's bindings name it: SDL's name, after "Shift+" while a
// Shift key is held (and the key is not itself a modifier).
std::string KeyName(const SDL_Keysym& key) {
  const std::string base = SDL_GetKeyName(key.sym);
  const bool modifier = key.sym == SDLK_LSHIFT || key.sym == SDLK_RSHIFT || key.sym == SDLK_LCTRL ||
                        key.sym == SDLK_RCTRL || key.sym == SDLK_LALT || key.sym == SDLK_RALT || key.sym == SDLK_LGUI ||
                        key.sym == SDLK_RGUI;
  return (key.mod & KMOD_SHIFT) && !modifier ? "Shift+" + base : base;
}

// A key that went down, as what it does: the player's own keys first (with Shift,
// then without), then the keys that always do their job.
void MapKey(const SDL_Keysym& key, const std::string& name, WindowEvents& out) {
  using engine::InputAction;
  std::optional<InputAction> action = engine::InputBindings::ActionOf(name);
  if (!action) action = engine::InputBindings::ActionOf(SDL_GetKeyName(key.sym));
  if (action == InputAction::Close || key.sym == SDLK_AC_BACK) ++out.escapePresses;
  if (action == InputAction::FocusNext) ++out.focusNext;
  if (action == InputAction::FocusPrevious) ++out.focusPrevious;
  if (action == InputAction::FocusPress || key.sym == SDLK_SPACE || key.sym == SDLK_KP_ENTER) ++out.focusPress;
  switch (key.sym) {
    case SDLK_UP:
      out.focusMoves.push_back(engine::FocusDirection::Up);
      break;
    case SDLK_DOWN:
      out.focusMoves.push_back(engine::FocusDirection::Down);
      break;
    case SDLK_LEFT:
      out.focusMoves.push_back(engine::FocusDirection::Left);
      break;
    case SDLK_RIGHT:
      out.focusMoves.push_back(engine::FocusDirection::Right);
      break;
    default:
      break;
  }
}

// A gamepad button's name as the player's table and the Controls page give it, in
// SDL's order of the buttons.
constexpr const char* kPadButtonNames[] = {"A",         "B",    "X",  "Y",  "Back",   "Guide",    "Start",
                                           "LS",        "RS",   "LB", "RB", "DPadUp", "DPadDown", "DPadLeft",
                                           "DPadRight", "Misc", "P1", "P2", "P3",     "P4",       "Touchpad"};
static_assert(std::size(kPadButtonNames) == SDL_CONTROLLER_BUTTON_MAX);

const char* PadButtonName(Uint8 button) { return button < std::size(kPadButtonNames) ? kPadButtonNames[button] : ""; }

void MapPadButton(std::string_view name, WindowEvents& out) {
  using engine::InputAction;
  const std::optional<InputAction> action = engine::InputBindings::ActionOfPadButton(name);
  if (action == InputAction::Close) ++out.escapePresses;
  if (action == InputAction::FocusNext) ++out.focusNext;
  if (action == InputAction::FocusPrevious) ++out.focusPrevious;
  if (action == InputAction::FocusPress) ++out.focusPress;
}

}  // namespace

void Window::Rumble(float strength, int milliseconds) {
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  for (auto& [id, controller] : handles_->controllers)
    SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(std::max(0, milliseconds)));
}

engine::Vec2 Window::GamepadTilt() const {
  engine::Vec2 best;
  for (const auto& [id, pad] : pads_) {
    if (pad.left || pad.right || pad.up || pad.down) return DirectionFromKeys(pad.left, pad.right, pad.up, pad.down);
    const engine::Vec2 tilt = TiltFromStick(pad.stickX, pad.stickY);
    if (tilt.Length() > best.Length()) best = tilt;
  }
  return best;
}

void Window::Pointer(engine::UISystem* ui, engine::PointerEvent::Kind kind, float windowX, float windowY) {
  if (ui) ui->Push({kind, inputMapping().ToReference(windowX, windowY)});
}

WindowEvents Window::PollEvents(engine::UISystem* ui) {
  using Kind = engine::PointerEvent::Kind;
  WindowEvents out;
  SDL_Event ev;
  int winW = 0, winH = 0;
  SDL_GetWindowSize(handles_->window, &winW, &winH);
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out.resized = true;
          SDL_GetWindowSize(handles_->window, &winW, &winH);
          // A size the person chose; the full-screen size is not one to come back to.
          if (!fullscreen()) windowedWidth_ = winW, windowedHeight_ = winH;
        }
        // Keys let go while another window had the keyboard never report their release.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) heldKeys_.clear();
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pointerHeld_) {
          // A press that loses the window would otherwise hold the joystick forever.
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          Pointer(ui, Kind::Up, static_cast<float>(x), static_cast<float>(y));
          pointerHeld_ = false;
          fingerId_ = -1;
        }
        break;
      case SDL_KEYDOWN: {
        heldKeys_.insert(SDL_GetKeyName(ev.key.keysym.sym));
        // A held arrow repeats: the focus keeps moving, as in any list.
        if (ev.key.repeat) {
          if (ev.key.keysym.sym == SDLK_UP || ev.key.keysym.sym == SDLK_DOWN || ev.key.keysym.sym == SDLK_LEFT ||
              ev.key.keysym.sym == SDLK_RIGHT || ev.key.keysym.sym == SDLK_TAB)
            MapKey(ev.key.keysym, KeyName(ev.key.keysym), out);
          break;
        }
        const std::string name = KeyName(ev.key.keysym);
        out.keysPressed.push_back(name);
        MapKey(ev.key.keysym, name, out);
        if (ev.key.keysym.sym == SDLK_F11) {
          ToggleFullscreen();
          out.fullscreenToggled = true;
        }
        break;
      }
      case SDL_KEYUP:
        heldKeys_.erase(SDL_GetKeyName(ev.key.keysym.sym));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || pointerHeld_) break;
        pointerHeld_ = true;
        fingerId_ = -1;
        Pointer(ui, Kind::Down, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !pointerHeld_ || fingerId_ != -1) break;
        Pointer(ui, Kind::Move, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !pointerHeld_ ||
            fingerId_ != -1)
          break;
        pointerHeld_ = false;
        Pointer(ui, Kind::Up, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        break;
      // Gamepads: opened when plugged in, forgotten (and so let go) when pulled out.
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
          const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
          if (handles_->controllers.count(id)) {
            SDL_GameControllerClose(c);  // the same pad, announced twice
          } else {
            handles_->controllers[id] = c;
            pads_[id];
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = handles_->controllers.find(ev.cdevice.which); it != handles_->controllers.end()) {
          SDL_GameControllerClose(it->second);
          handles_->controllers.erase(it);
        }
        pads_.erase(ev.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pads_[ev.caxis.which].stickX = ev.caxis.value;
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pads_[ev.caxis.which].stickY = ev.caxis.value;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        Pad& pad = pads_[ev.cbutton.which];
        switch (ev.cbutton.button) {
          // The D-pad walks, and while a panel is open moves the focus.
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            pad.left = down;
            if (down) out.focusMoves.push_back(engine::FocusDirection::Left);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            pad.right = down;
            if (down) out.focusMoves.push_back(engine::FocusDirection::Right);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP:
            pad.up = down;
            if (down) out.focusMoves.push_back(engine::FocusDirection::Up);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            pad.down = down;
            if (down) out.focusMoves.push_back(engine::FocusDirection::Down);
            break;
          case SDL_CONTROLLER_BUTTON_BACK:
            if (down) ++out.escapePresses;
            break;
          case SDL_CONTROLLER_BUTTON_START:
            if (down) ++out.settingsPresses;
            break;
          default:
            // The rest do what the player's table gives them (A presses, B closes,
            // the shoulders move the focus, by default).
            if (down) MapPadButton(PadButtonName(ev.cbutton.button), out);
            break;
        }
        if (down && PadButtonName(ev.cbutton.button)[0] != '\0')
          out.padButtonsPressed.push_back(PadButtonName(ev.cbutton.button));
        break;
      }
      // Touch: the first finger down owns the pointer until it lifts.
      case SDL_FINGERDOWN:
        if (pointerHeld_) break;
        pointerHeld_ = true;
        fingerId_ = static_cast<long long>(ev.tfinger.fingerId);
        Pointer(ui, Kind::Down, ev.tfinger.x * static_cast<float>(winW), ev.tfinger.y * static_cast<float>(winH));
        break;
      case SDL_FINGERMOTION:
        if (!pointerHeld_ || fingerId_ != static_cast<long long>(ev.tfinger.fingerId)) break;
        Pointer(ui, Kind::Move, ev.tfinger.x * static_cast<float>(winW), ev.tfinger.y * static_cast<float>(winH));
        break;
      case SDL_FINGERUP:
        if (!pointerHeld_ || fingerId_ != static_cast<long long>(ev.tfinger.fingerId)) break;
        pointerHeld_ = false;
        fingerId_ = -1;
        Pointer(ui, Kind::Up, ev.tfinger.x * static_cast<float>(winW), ev.tfinger.y * static_cast<float>(winH));
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace render
