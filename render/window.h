// The desktop window: SDL2 with an OpenGL 3.3 core context (libepoxy), 540 x 960 by
// default, resizable (the picture stays 9:16, letterboxed), HiDPI-sharp (drawn at the
// drawable's pixel size), F11 full screen and back to the same window size; mouse/touch
// become UI pointer events in reference units, Esc and closing are reported,
// arrows/WASD give a direction; gamepads (SDL's game controller API, plugged in and
// out at any time) give a tilt to walk with and their B/Back and Start presses.
// Used by app/ and tests.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "render/reference_mapping.h"

namespace render {

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Farm to Shelf";
  bool hidden = false;      // never shown, at the size asked for (a screenshot)
  bool shownLater = false;  // sized for the screen, shown by Show()
  bool fullscreen = false;
  bool vsync = true;
};

// What happened since the last poll.
struct WindowEvents {
  bool quit = false;        // the window was closed
  int escapePresses = 0;    // the close key or button (Esc, B), the back key or Back went down
  int settingsPresses = 0;  // a gamepad's Start went down
  bool resized = false;
  bool fullscreenToggled = false;  // F11 went down
  // The focus ring (engine::UIFocus): the player's focus keys (Tab, Shift+Tab, Enter
  // and Space by default; see engine::InputBindings) and buttons (the shoulders and A
  // by default).
  int focusNext = 0, focusPrevious = 0, focusPress = 0;
  // Arrow keys and D-pad presses, in order: they move the focus while a panel is open.
  std::vector<engine::FocusDirection> focusMoves;
  // Every key that went down, by name ("W", "Escape", "Shift+Tab"): a key being
  // chosen in the settings' Controls section takes the first.
  std::vector<std::string> keysPressed;
  // Every gamepad button that went down, by name ("A", "RB", "DPadUp"), likewise.
  std::vector<std::string> padButtonsPressed;
};

class Window {
 public:
  // Starts the window system (SDL's video) once, and with it the loading of the GL
  // libraries on a thread beside it; Open does it too when it has not been done. It
  // stays up until the program ends. False, with the reason in *error, without a display.
  static bool StartWindowSystem(std::string* error = nullptr);
  // What StartWindowSystem sets in the environment before the window system reads it,
  // each only where the player's environment has no value of its own: the game's id as
  // its window's class, and an empty compose table (the game has no text entry).
  static void SetWindowSystemDefaults();
  // Opens the window with a current GL context; null (and the reason in *error)
  // when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps the SDL events. Pointer input goes to `ui` (may be null) as reference units.
  WindowEvents PollEvents(engine::UISystem* ui);
  // Arrow keys and the player's walking keys (W A S D by default): x right, y forward
  // (up the screen); zero or unit length.
  engine::Vec2 MoveDirection() const;
  // The gamepads' walking input: a held D-pad as a unit direction, else the left stick
  // past its dead zone (length up to 1); x right, y forward. Zero with no pad.
  engine::Vec2 GamepadTilt() const;
  int gamepadsConnected() const { return static_cast<int>(pads_.size()); }
  // A short rumble on every gamepad that has one (engine::Device's vibration).
  void Rumble(float strength, int milliseconds);
  // Full screen on the desktop's resolution, or back to the window size it had before.
  void ToggleFullscreen();
  void SwapBuffers();
  // Puts a window opened with shownLater on the screen.
  void Show();

  bool fullscreen() const;
  // The size of the window when not full screen, in window coordinates: what a restart
  // reopens and what leaving full screen returns to.
  int windowedWidth() const { return windowedWidth_; }
  int windowedHeight() const { return windowedHeight_; }

  int drawableWidth() const;
  int drawableHeight() const;
  // Window coordinates (mouse, touch) to reference units, inside the letterboxed picture.
  ReferenceMapping inputMapping() const;
  bool pointerHeld() const { return pointerHeld_; }

 private:
  Window() = default;
  void Pointer(engine::UISystem* ui, engine::PointerEvent::Kind kind, float windowX, float windowY);

  // What one gamepad holds, from its events.
  struct Pad {
    int stickX = 0, stickY = 0;  // left stick, -32768..32767, y down
    bool left = false, right = false, up = false, down = false;
  };

  struct Handles;
  std::unique_ptr<Handles> handles_;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  std::map<int, Pad> pads_;         // by SDL joystick instance id
  std::set<std::string> heldKeys_;  // keys held down, by name without modifiers
  bool pointerHeld_ = false;
  long long fingerId_ = -1;  // the finger that owns the pointer, -1 for none or the mouse
};

// Direction from four key states, normalized; tests use it without a window.
engine::Vec2 DirectionFromKeys(bool left, bool right, bool up, bool down);
struct WindowSize {
  int width = 0, height = 0;
};
// width x height shrunk as a whole to fit inside maxWidth x maxHeight (unchanged when
// it fits or the limits are unknown, i.e. not positive).
WindowSize ShrinkToFit(int width, int height, int maxWidth, int maxHeight);

// A left stick's axes (SDL's range, y down) as a tilt: zero inside the dead zone,
// then growing to length 1 at the rim; x right, y forward.
engine::Vec2 TiltFromStick(int x, int y);

}  // namespace render
