// Small builders for UI objects (canvases, images, texts, buttons, sliders) used by
// the scene builders. Positions are in reference units relative to the parent.
#pragma once

#include <functional>
#include <string>

#include "engine/scene.h"

engine::GameObject* MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);
engine::GameObject* MakeRect(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                             engine::Vec2 size, bool raycast = false);
engine::GameObject* MakeImage(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                              engine::Vec2 pos, engine::Vec2 size, const std::string& sprite, engine::Color color,
                              bool raycast = false);
engine::Text* MakeText(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                       const std::string& text, float fontSize, engine::Color color, engine::Vec2 size = {600, 80});
// A text bound to a term key (shown in the current language).
engine::Text* MakeTermText(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                           const std::string& termKey, float fontSize, engine::Color color,
                           engine::Vec2 size = {600, 80});
engine::Button* MakeButton(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& sprite, engine::Color color,
                           std::function<void()> onClick = {});
engine::Slider* MakeSlider(engine::Scene& scene, engine::Transform& parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size);
