/*
 * Builds widgets in layers, each function adding one component to what a simpler one made: a rect
 * becomes an image or a text, an image becomes a button or a slider, and a text becomes a term
 * text. Size, position and layer are therefore set in one place, MakeRect, for everything but
 * canvases. The canvas, rect and image builders return the object, while the others return the
 * component, whose gameObject() leads back to it.
 */
#include "scene/ui_builder.h"

engine::GameObject* MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
  engine::GameObject* g = scene.CreateObject(name);
  // The same number as kUILayer in world_builder.h; the two must stay equal for screen and world
  // labels to share a layer.
  g->layer = 5;
  g->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return g;
}

engine::GameObject* MakeRect(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                             engine::Vec2 size, bool raycast) {
  engine::GameObject* g = scene.CreateObject(name, &parent);
  g->layer = 5;
  g->transform.SetLocalPosition({pos.x, pos.y, 0});
  auto* r = g->AddComponent<engine::UIRect>();
  r->size = size;
  r->raycastTarget = raycast;
  return g;
}

engine::GameObject* MakeImage(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                              engine::Vec2 pos, engine::Vec2 size, const std::string& sprite, engine::Color color,
                              bool raycast) {
  engine::GameObject* g = MakeRect(scene, parent, name, pos, size, raycast);
  auto* img = g->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->color = color;
  return g;
}

engine::Text* MakeText(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                       const std::string& text, float fontSize, engine::Color color, engine::Vec2 size) {
  engine::GameObject* g = MakeRect(scene, parent, name, pos, size);
  auto* t = g->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

engine::Text* MakeTermText(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                           const std::string& termKey, float fontSize, engine::Color color, engine::Vec2 size) {
  // The literal text stays empty because the term key, set next, decides what is shown.
  engine::Text* t = MakeText(scene, parent, name, pos, "", fontSize, color, size);
  t->termKey = termKey;
  return t;
}

engine::Button* MakeButton(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& sprite, engine::Color color,
                           std::function<void()> onClick) {
  // Passes raycast as true, where MakeImage defaults to false, because a button must be a target
  // for the pointer.
  engine::GameObject* g = MakeImage(scene, parent, name, pos, size, sprite, color, true);
  auto* b = g->AddComponent<engine::Button>();
  // An empty handler is not added, since calling an empty std::function throws; a button made
  // without one can get its listener later.
  if (onClick) b->AddListener(std::move(onClick));
  return b;
}

engine::Slider* MakeSlider(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size) {
  // This image is only the dark, 60 percent opaque background, and it keeps the raycast default of
  // false.
  engine::GameObject* g = MakeImage(scene, parent, name, pos, size, "slider", {0.2f, 0.2f, 0.2f, 0.6f});
  // The front end draws the filled part from the slider's value.
  return g->AddComponent<engine::Slider>();
}
