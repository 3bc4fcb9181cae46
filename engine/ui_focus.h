// Keyboard and gamepad focus over the UI tree: which button a focus ring stands on,
// moved in reading order (next / previous) or by direction, and pressed as a tap
// would press it. A button can take the focus exactly when a tap on its centre would
// reach it, so a panel's dimmed background keeps the focus inside the panel and
// buttons moved off the screen (the hidden side bars) drop out. Owned by UISystem.
#pragma once

#include <vector>

#include "engine/object.h"

namespace engine {

class Button;
class Scene;
class Slider;
class UISystem;

enum class FocusDirection { Up, Down, Left, Right };

class UIFocus {
 public:
  UIFocus(Scene* scene, const UISystem* ui) : scene_(scene), ui_(ui) {}

  // The buttons that can take the focus now, in reading order: rows from the top,
  // left to right in each row (right to left on a mirrored canvas).
  std::vector<Button*> Focusable() const;
  // The focused button while it can still take the focus, else null.
  Button* current() const;
  // The ring shows from the first focus key until the pointer is used.
  bool shown() const { return shown_; }

  void Next() { Step(+1); }
  void Previous() { Step(-1); }
  // To the nearest button on that side of the focused one, in screen directions. On a
  // focused slider, left and right move its value instead.
  void Move(FocusDirection direction);
  // Clicks the focused button; the first press with no ring showing only shows it.
  // True when a button was clicked.
  bool Press();
  // The pointer was used: the ring hides (it keeps its button for the next key).
  void Hide() { shown_ = false; }
  // Once a frame: when the focused button can no longer take the focus (a panel
  // opened over it, or it closed), the ring moves to the first button that can, and
  // back to the one it left when that comes back (the side-bar button a panel was
  // opened from).
  void Refresh();
  // How far one key press moves a focused slider, as a share of its range.
  static constexpr float kSliderStep = 0.1f;

 private:
  void Step(int by);
  bool CanFocus(const Button* b) const;
  void Focus(Button* b);
  Scene* scene_;
  const UISystem* ui_;
  WeakRef<Button> current_;
  // The buttons the ring had to leave (a panel opened over them), latest last, to
  // come back to.
  std::vector<WeakRef<Button>> left_;
  static constexpr std::size_t kRemembered = 8;
  bool shown_ = false;
};

}  // namespace engine
