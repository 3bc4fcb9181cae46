// The UI tree: UI elements are scene objects under a Canvas, positioned in
// 1080 x 1920 reference units (origin bottom left, y up; a screen-space element's
// world position is its screen position). Panels, images, texts (plain or bound to
// a term key), buttons with ordered click handlers, sliders and fade groups.
// Pointer events (down, drag, end of drag, up) go to the top-most hit element.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui_focus.h"

namespace engine {

class Scene;

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

class Canvas : public Component {
 public:
  bool worldSpace = false;  // world labels: drawn in the 3D view, never hit by the pointer
  int sortingOrder = 0;
  // World units per reference unit for world-space canvases.
  float worldScale = 0.01f;
  // World-space canvases: the front end keeps the label's centre at least this many
  // reference units inside the left and right screen edges (clear of the side bars).
  float screenMargin = 0;
  // World-space canvases: the label's centre stays at least this many reference units
  // below the screen's top edge (clear of the money counter there).
  float topMargin = 0;
  // World-space canvases: the label's own edges stay at least this many reference units
  // inside the left and right screen edges and below the top one, however large it looks
  // (a close camera's shot makes it larger than the margins above allow for).
  float sideReach = 0, topReach = 0;
  // World-space canvases: the front end moves the label up or down as far as needed so
  // that it covers no other label that keeps apart; one that holds its place (a
  // customer's bubble, which goes with the customer) is placed before the others.
  bool keepApart = false;
  bool holdsPlace = false;
  // Screen canvases: laid out right to left. Every element's position is mirrored about
  // the canvas's vertical centre line (texts and pictures are not flipped); hit tests
  // and the front end both follow it.
  bool mirrored = false;
};

// Size and pivot of a UI element; every visible or clickable element has one.
class UIRect : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  bool raycastTarget = false;
  // Screen rectangle in reference units (scale and parents included).
  void ScreenRect(Vec2& min, Vec2& max) const;
  bool Contains(Vec2 screenPoint) const;
};

class Image : public Component {
 public:
  std::string sprite;  // sprite id; the front end draws it
  Color color;
  float fillAmount = 1.0f;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  std::string termKey;  // when set, the shown text is the term's translation
  Color color;
  Color outlineColor{0, 0, 0, 0};
  float fontSize = 40;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  // The player's text size for every text (1, 1.25 or 1.5): the front end draws each
  // text this much larger, as far as its rectangle holds it.
  static inline float sizeScale = 1.0f;
  // What the player sees now (re-read every time, so a language switch shows at once).
  std::string DisplayText() const;
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  // Runs the click handlers in order, as a tap on the button does.
  void Click();
};

class Slider : public Component {
 public:
  float minValue = 0, maxValue = 1, value = 0;
  // Called when the player moves the slider (ChangeValue), with the new value.
  std::function<void(float)> onValueChanged;
  void SetValue(float v);
  // Sets the value as the player does: clamped, and told to onValueChanged when it moved.
  void ChangeValue(float v);
  float Normalized() const;
};

// Opacity of a whole UI subtree.
class FadeGroup : public Component {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;
};

// Implemented by components that take pointer events directly.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(Vec2) {}
  virtual void OnDrag(Vec2) {}
  virtual void OnEndDrag(Vec2) {}
  virtual void OnPointerUp(Vec2) {}
};

// Lets the pointer move the slider on the same object: a press or a drag sets the
// value from where the pointer is along the slider (from the right on a mirrored canvas).
class SliderDrag : public Component, public PointerHandler {
 public:
  void OnPointerDown(Vec2 p) override { Set(p); }
  void OnDrag(Vec2 p) override { Set(p); }

 private:
  void Set(Vec2 p);
};

struct PointerEvent {
  enum class Kind { Down, Move, Up } kind;
  Vec2 position;  // reference units
};

class UISystem {
 public:
  explicit UISystem(Scene* scene) : focus(scene, this), scene_(scene) {}
  // Queued input, routed at the start of the next frame.
  void Push(const PointerEvent& e) { queued_.push_back(e); }
  void PointerDown(Vec2 p) { Push({PointerEvent::Kind::Down, p}); }
  void PointerMove(Vec2 p) { Push({PointerEvent::Kind::Move, p}); }
  void PointerUp(Vec2 p) { Push({PointerEvent::Kind::Up, p}); }
  void ProcessInput();
  // The top-most element under the point that takes the pointer, or null.
  GameObject* HitTest(Vec2 p) const;
  float dragThreshold = 10.0f;
  // Whether anyone looks at the interface: a window draws it every frame, and the
  // built-in player reads and taps it even where nothing is drawn (Scene::drawn). A
  // plain headless run clears it, and layout that serves only the eye (the event
  // buttons kept off the pads, the bars' columns, the focus ring) is skipped until
  // it is looked at again.
  bool seen = true;
  // The keyboard and gamepad focus ring; a pointer press hides it.
  UIFocus focus;

  // Opacity of an element including its fade groups.
  static float EffectiveAlpha(const GameObject* obj);

 private:
  void Route(const PointerEvent& e);
  Scene* scene_;
  std::vector<PointerEvent> queued_;
  GameObject* pressed_ = nullptr;  // the element that took the last press
  std::weak_ptr<int> pressedToken_;
  Vec2 pressPos_;
  bool dragging_ = false;
};

}  // namespace engine
