// The player's own keys: one key for each rebindable action (walking four ways, close,
// focus next / previous / press), named as the front end names keys ("W", "Escape",
// "Shift+Tab"), kept under global keys in the preferences store. Besides them the
// arrow keys always walk (and move the focus while a panel is open), Space and the
// keypad's Enter always press, and the back key always closes; those keys cannot be
// given to another action. A gamepad's buttons ("A", "B", "X", "Y", "LB", "RB", "LS",
// "RS", ...) are bound the same way to close and the three focus actions; its stick
// and D-pad always walk (and the D-pad moves the focus), Start always opens the
// settings and Back always closes. The front end maps key and button presses through
// this table; the settings' Controls section changes it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class InputAction { WalkUp, WalkDown, WalkLeft, WalkRight, Close, FocusNext, FocusPrevious, FocusPress };
constexpr int kInputActionCount = 8;

class InputBindings {
 public:
  // The action's name in the store's key ("Key" + name): "WalkUp", "Close", ...
  static std::string_view Name(InputAction action);
  static const std::string& DefaultKey(InputAction action);
  static const std::string& Key(InputAction action);
  // The rebindable action bound to `key`, if any.
  static std::optional<InputAction> ActionOf(std::string_view key);
  // Keys that always do their own job (arrows, Space, the keypad's Enter, the back
  // key, F11 for full screen).
  static bool IsFixedKey(std::string_view key);

  enum class BindResult { Bound, Unchanged, TakenByAction, FixedKey };
  // Gives `key` to `action` and stores it, unless another action has it (`*holder`
  // says which) or it is a fixed key.
  static BindResult Bind(InputAction action, const std::string& key, InputAction* holder = nullptr);
  // A gamepad's buttons: only close and the focus actions have one (walking is the
  // stick's and the D-pad's); the others' button is empty.
  static bool HasPadButton(InputAction action);
  static const std::string& DefaultPadButton(InputAction action);
  static const std::string& PadButton(InputAction action);
  static std::optional<InputAction> ActionOfPadButton(std::string_view button);
  // Buttons that always do their own job (the D-pad, Start, Back, Guide).
  static bool IsFixedPadButton(std::string_view button);
  // Gives `button` to `action` and stores it, as Bind does for keys (an action with no
  // button, such as walking, refuses every button as fixed).
  static BindResult BindPadButton(InputAction action, const std::string& button, InputAction* holder = nullptr);

  // Every action back to its default key and button, stored.
  static void Reset();
  // Reads the stored keys and buttons; a missing, empty or clashing entry reads as the
  // default.
  static void Load();

 private:
  static std::array<std::string, kInputActionCount>& Keys();
  static std::array<std::string, kInputActionCount>& PadButtons();
};

}  // namespace engine
