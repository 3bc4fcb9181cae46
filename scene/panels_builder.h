// Builders of the full-screen panels: the dimmed background, a panel that grows from
// scale 0, close and text buttons; and the progression and ad panels of Scene1.
#pragma once

#include <functional>
#include <string>

#include "engine/scene.h"
#include "scene/hud_builder.h"

// A side-bar button with its icon and a term-bound label under it.
engine::Button* MakeBarButton(engine::Scene& scene, engine::Transform& bar, const std::string& name, engine::Vec2 pos,
                              const std::string& sprite, const std::string& termKey, std::function<void()> onClick);
engine::GameObject* MakePanelBG(engine::Scene& scene, engine::Transform& canvas);
// A hidden panel at the screen centre, scale 0, with a title bar bound to `titleTerm`.
engine::GameObject* MakePanel(engine::Scene& scene, engine::Transform& canvas, const std::string& name,
                              engine::Vec2 size, const std::string& titleTerm);
engine::Button* MakeCloseButton(engine::Scene& scene, engine::GameObject* panel, engine::Vec2 size,
                                std::function<void()> onClick);
engine::Button* MakeTextButton(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                               engine::Vec2 pos, engine::Vec2 size, const std::string& termKey,
                               const std::string& sprite, engine::Color color, std::function<void()> onClick);

// Daily tasks, sign-in, random events, blind box, offline earnings, money man and the ads.
void BuildProgressionPanels(HudContext& hud, engine::Transform& canvas, engine::Transform& leftBar,
                            engine::Transform& rightBar);
