// Small builders for world objects: shapes, trigger pads, solid bodies, points and
// world-space labels, used by the scene's templates.
#pragma once

#include <string>

#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/visuals.h"

// Layers of the scene.
constexpr int kUILayer = 5;
constexpr int kObstacleLayer = 8;  // solid bodies the walking graph routes around
constexpr int kPadLayer = 10;      // trigger pads with a visible mesh

engine::GameObject* MakeObject(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               engine::Vec3 localPos = {}, float yRotation = 0);
engine::MeshRenderer* AddShape(engine::GameObject* obj, engine::ShapeKind kind, engine::Vec3 size, engine::Color color,
                               engine::Vec3 offset = {});
// A child object carrying only a shape.
engine::GameObject* MakeShape(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                              engine::ShapeKind kind, engine::Vec3 localPos, engine::Vec3 size, engine::Color color);
engine::BoxCollider* AddTriggerBox(engine::GameObject* obj, engine::Vec3 size, const std::string& tag,
                                   engine::Vec3 center = {});
// A solid, walking-graph-blocking box on the obstacle layer.
engine::GameObject* MakeSolid(engine::Scene& scene, engine::Transform* parent, engine::Vec3 localPos,
                              engine::Vec3 size);
engine::Transform* MakePoint(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                             engine::Vec3 localPos, float yRotation = 0);
// How far (reference units) the centre of a kind of world label stays from the screen's
// edges. `side`, from the left and right: the label's half width as it looks beside the
// lowest side-bar button, plus the bars' reach (their buttons' names included), so it
// never slides under a bar. `top`,
// below the top: the money counter's depth there plus how far the label reaches up from
// its centre, as it looks at the top. Zero: the label goes where its place is. A label
// kept clear of the edges also keeps clear of the others that are (label_layout.h).
struct LabelClearance {
  float side = 0, top = 0;
};
// A purchase pad's picture, price and bar (300 wide, the plate reaching 55 up).
constexpr LabelClearance kPadLabelClearance{370, 220};
// A pile's count (180 wide, reaching 35 up).
constexpr LabelClearance kPileLabelClearance{300, 200};
// A staff circle's pin and name (the name up to 280 wide, reaching 203 up).
constexpr LabelClearance kStaffLabelClearance{350, 305};
// The blind box's gift and price (160 wide, the gift reaching 110 up).
constexpr LabelClearance kBlindBoxLabelClearance{280, 260};
// A customer's wish bubble (220 wide, its happy or angry face reaching 125 up).
constexpr LabelClearance kBubbleLabelClearance{330, 280};
// A mark over a figure: "max" over full hands, "Thief!", a level gained (a text with 300
// of room, reaching 50 up).
constexpr LabelClearance kFigureLabelClearance{360, 230};
// The checkout bar over a counter (220 wide, reaching 18 up).
constexpr LabelClearance kCheckoutBarClearance{310, 200};
// How far in from the screen's sides the side bars reach (their buttons' names
// included), and how far down from the top the money counter does, in reference units:
// the edges of a label kept clear stop there, however close a camera's shot brings it.
constexpr float kSideBarReach = 200, kMoneyCounterReach = 170;
// A world-space canvas floating at `localPos`, facing the camera, kept `clear` of the
// screen's edges.
engine::GameObject* MakeWorldCanvas(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                    engine::Vec3 localPos, LabelClearance clear = {});
engine::Text* MakeWorldText(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                            engine::Vec3 localPos, const std::string& text, float fontSize, engine::Color color);

namespace colors {
constexpr engine::Color kGrass{0.47f, 0.74f, 0.36f, 1};
constexpr engine::Color kPath{0.86f, 0.78f, 0.6f, 1};
constexpr engine::Color kFloor{0.93f, 0.9f, 0.84f, 1};
constexpr engine::Color kWood{0.65f, 0.45f, 0.28f, 1};
constexpr engine::Color kPad{1.0f, 1.0f, 1.0f, 0.85f};
constexpr engine::Color kBuildPad{0.3f, 0.65f, 1.0f, 0.9f};
constexpr engine::Color kSoil{0.55f, 0.38f, 0.24f, 1};
constexpr engine::Color kMetal{0.62f, 0.66f, 0.72f, 1};
constexpr engine::Color kRoof{0.85f, 0.3f, 0.25f, 1};
}  // namespace colors
