/*
 * Fills an engine scene with hard-coded content through small helpers that create an object, place
 * it under its parent and attach what it needs. BuildDemoScene lays out the world first and the UI
 * after it, and hands back the objects collected in DemoScene; AddCrowd can then put extra load
 * into the same scene. Both create their objects between BeginBuild and EndBuild. Positions are
 * local to the parent, so a child's numbers make sense only beside those of the object it hangs
 * from.
 */
#include "render/demo_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "engine/visuals.h"

namespace render {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::Vec2;
using engine::Vec3;

// The object is returned so that a caller can go on changing its renderer, as the ground does with
// its material.
GameObject* Shape(engine::Scene& s, const char* name, ShapeKind kind, Vec3 pos, Vec3 size, Color color,
                  engine::Transform* parent = nullptr) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform.SetLocalPosition(pos);
  auto* mr = o->AddComponent<engine::MeshRenderer>();
  mr->shape = kind;
  mr->size = size;
  mr->color = color;
  return o;
}

// UI objects use the same transform as world ones, with z left at 0; their extent lives apart in
// the UIRect. The caller adds the picture or text itself.
GameObject* UiObject(engine::Scene& s, const char* name, engine::Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform.SetLocalPosition({pos.x, pos.y, 0});
  o->AddComponent<engine::UIRect>()->size = size;
  return o;
}

// Returns the component rather than the object, so that callers can still set an outline or
// alignment.
engine::Text* AddText(GameObject* o, const char* text, float size, Color color, bool bold = false) {
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  return t;
}

GameObject* Figure(engine::Scene& s, const char* name, Vec3 pos, Color shirt, bool running) {
  GameObject* root = s.CreateObject(name);
  root->transform.SetLocalPosition(pos);
  Shape(s, "Body", ShapeKind::Capsule, {0, 0.75f, 0}, {0.6f, 1.1f, 0.5f}, shirt, &root->transform);
  Shape(s, "Head", ShapeKind::Sphere, {0, 1.55f, 0}, {0.5f, 0.5f, 0.5f}, Color::FromBytes(250, 210, 170),
        &root->transform);
  Shape(s, "Cap", ShapeKind::Cylinder, {0, 1.78f, 0}, {0.5f, 0.12f, 0.5f}, Color::FromBytes(230, 70, 60),
        &root->transform);
  root->AddComponent<engine::Animator>()->SetBool("IsRun", running);
  return root;
}

}  // namespace

DemoScene BuildDemoScene(engine::Scene& s) {
  DemoScene d;
  // New scene objects belong between this call and EndBuild below.
  s.BeginBuild();

  d.camera = s.CreateObject("Main Camera");
  d.camera->transform.SetLocalPosition({0, 17, -15});
  d.camera->transform.SetEulerAngles({45, 0, 0});
  d.camera->AddComponent<engine::Camera>()->fieldOfView = 40;

  // The material name is what kit::ModelNamed maps to the ground model; the other shapes here
  // leave theirs unset.
  Shape(s, "Ground", ShapeKind::Plane, {0, 0, 0}, {40, 1, 40}, Color::FromBytes(120, 190, 90))
      ->GetComponent<engine::MeshRenderer>()
      ->material = "grass";
  Shape(s, "Path", ShapeKind::Box, {0, 0.02f, 4}, {3, 0.04f, 30}, Color::FromBytes(225, 205, 160));

  // A sunflower field: soil and a 3 x 3 grid of flowers.
  Shape(s, "Field", ShapeKind::Box, {-6, 0.15f, 3}, {5, 0.3f, 5}, Color::FromBytes(140, 95, 60));
  for (int i = 0; i < 9; ++i) {
    // Column from the remainder, row from the quotient: i = 5 gives x = -7.5 + 1.5 * 2 = -4.5 and
    // z = 1.5 + 1.5 * 1 = 3. The grid is centred on the field at (-6, 3), and the stems start at
    // 0.3, the top of the soil.
    const float x = -7.5f + 1.5f * static_cast<float>(i % 3), z = 1.5f + 1.5f * static_cast<float>(i / 3);
    Shape(s, "Stem", ShapeKind::Cylinder, {x, 0.8f, z}, {0.12f, 1.0f, 0.12f}, Color::FromBytes(80, 160, 60));
    Shape(s, "Bloom", ShapeKind::Sphere, {x, 1.4f, z}, {0.6f, 0.6f, 0.25f}, Color::FromBytes(255, 205, 40));
  }

  // The shop with a roof and a rack of goods.
  Shape(s, "Shop", ShapeKind::Box, {6, 1.5f, 7}, {6, 3, 4}, Color::FromBytes(245, 235, 215));
  // The roof's underside is 3.2 - 0.2 = 3, exactly the top of the shop's walls.
  Shape(s, "Roof", ShapeKind::Box, {6, 3.2f, 7}, {6.6f, 0.4f, 4.6f}, Color::FromBytes(210, 80, 70));
  Shape(s, "Rack", ShapeKind::Box, {5, 0.6f, 2}, {3, 1.2f, 1}, Color::FromBytes(170, 120, 70));
  // The jars stand on the rack: its top is 0.6 + 0.6 = 1.2, and so is their underside, 1.45 -
  // 0.25. Their centres run from x = 3.9 to 6.1, inside the rack's 3.5 to 6.5.
  for (int i = 0; i < 5; ++i)
    Shape(s, "Jar", ShapeKind::Cylinder, {3.9f + 0.55f * static_cast<float>(i), 1.45f, 2}, {0.4f, 0.5f, 0.4f},
          Color::FromBytes(245, 165, 30));
  // Half transparent. Its top at 0.06 clears the path's top at 0.04 where the two overlap, so they
  // do not compete at equal depth.
  Shape(s, "Pad", ShapeKind::Box, {1.5f, 0.03f, -3}, {2, 0.06f, 2}, Color{1, 1, 1, 0.5f});

  // Trees along the edge.
  for (int i = 0; i < 4; ++i) {
    const float x = -9.0f + 6.0f * static_cast<float>(i);
    Shape(s, "Trunk", ShapeKind::Cylinder, {x, 0.6f, 12}, {0.4f, 1.2f, 0.4f}, Color::FromBytes(130, 90, 50));
    Shape(s, "Crown", ShapeKind::Cone, {x, 2.2f, 12}, {2, 2.4f, 2}, Color::FromBytes(60, 140, 70));
  }

  d.figure = Figure(s, "Player", {0, 0, -1}, Color::FromBytes(60, 130, 230), true);
  d.figure->AddComponent<engine::TrailRenderer>();
  GameObject* burst = s.CreateObject("Burst");
  burst->transform.SetLocalPosition({-2, 1, -2});
  auto* fx = burst->AddComponent<engine::ParticleEffect>();
  fx->duration = 3.0f;
  fx->color = Color::FromBytes(255, 220, 60);

  // A price label over the pad.
  GameObject* label = s.CreateObject("PadLabel");
  label->transform.SetLocalPosition({1.5f, 1.2f, -3});
  auto* world = label->AddComponent<engine::Canvas>();
  world->worldSpace = true;
  // World units per reference unit: the bubble of 240 x 110 comes out 2.4 x 1.1 units large.
  world->worldScale = 0.01f;
  GameObject* bubble = UiObject(s, "Bubble", &label->transform, {0, 0}, {240, 110});
  bubble->AddComponent<engine::Image>()->sprite = "bubble";
  AddText(UiObject(s, "Price", &bubble->transform, {0, 6}, {240, 100}), "$100", 56, Color::FromBytes(60, 60, 60), true);

  // The screen UI.
  d.canvas = s.CreateObject("Canvas");
  d.canvas->AddComponent<engine::Canvas>();
  d.panel = UiObject(s, "Panel", &d.canvas->transform, {540, 1560}, {900, 300});
  d.panel->AddComponent<engine::Image>()->sprite = "panel";
  d.title = UiObject(s, "Title", &d.panel->transform, {0, 40}, {860, 140});
  auto* title = AddText(d.title, "Farm to Shelf", 96, Color::FromBytes(120, 70, 30), true);
  title->outlineColor = Color::FromBytes(255, 255, 255);
  GameObject* sub = UiObject(s, "Subtitle", &d.panel->transform, {0, -70}, {820, 70});
  AddText(sub, "Grow, carry, sell: <color=#87EB48>+1</color> per sunflower", 40, Color::FromBytes(90, 90, 90));

  GameObject* money = UiObject(s, "Money", &d.canvas->transform, {60, 1840}, {360, 90});
  // With the pivot on the left edge the bar covers x = 60 to 420, and the children's offsets count
  // from that edge, not from the middle.
  money->GetComponent<engine::UIRect>()->pivot = {0, 0.5f};
  auto* moneyBg = money->AddComponent<engine::Image>();
  moneyBg->sprite = "bar";
  moneyBg->color = Color{0, 0, 0, 0.35f};
  GameObject* coin = UiObject(s, "Icon", &money->transform, {45, 0}, {80, 80});
  coin->AddComponent<engine::Image>()->sprite = "icon_money";
  GameObject* amount = UiObject(s, "Amount", &money->transform, {220, 0}, {240, 80});
  AddText(amount, "1,250", 56, Color{1, 1, 1, 1}, true)->align = engine::TextAlign::Left;

  GameObject* bar = UiObject(s, "Progress", &d.canvas->transform, {540, 1340}, {600, 44});
  bar->AddComponent<engine::Image>()->sprite = "bar_bg";
  bar->GetComponent<engine::Image>()->color = Color{0.2f, 0.2f, 0.25f, 0.8f};
  bar->AddComponent<engine::Slider>()->SetValue(0.6f);

  d.button = UiObject(s, "PlayButton", &d.canvas->transform, {540, 260}, {520, 160});
  // Of the UI objects built here, this is the one marked as a raycast target.
  d.button->GetComponent<engine::UIRect>()->raycastTarget = true;
  d.button->AddComponent<engine::Image>()->sprite = "btn_green";
  d.button->AddComponent<engine::Button>();
  auto* play =
      AddText(UiObject(s, "Label", &d.button->transform, {0, 8}, {500, 140}), "Play", 72, Color{1, 1, 1, 1}, true);
  play->outlineColor = Color::FromBytes(40, 110, 40);

  GameObject* icons = UiObject(s, "Goods", &d.canvas->transform, {540, 520}, {1000, 130});
  const char* goods[] = {"icon_sunflower", "icon_honey", "icon_sunflowerOil", "icon_corn",
                         "icon_cornFlour", "icon_wool",  "icon_bread"};
  for (int i = 0; i < 7; ++i) {
    // Centres run from -420 to 420 in steps of 140, which leaves 20 units between icons 120 wide
    // and keeps the row inside its parent's 1000.
    GameObject* g = UiObject(s, goods[i], &icons->transform, {-420.0f + 140.0f * static_cast<float>(i), 0}, {120, 120});
    g->AddComponent<engine::Image>()->sprite = goods[i];
  }

  s.EndBuild();
  // Started only once the build is closed.
  fx->Play();
  return d;
}

void AddCrowd(engine::Scene& s, int shapes, int figures) {
  s.BeginBuild();
  // Packed into the ground the demo camera sees, so every shape is drawn (the worst case).
  const int perRow = 40;
  // Rounds up, so a part-filled row counts: 100 shapes make (100 + 39) / 40 = 3 rows. At least 1,
  // also for no shapes.
  const int rows = std::max(1, (shapes + perRow - 1) / perRow);
  for (int i = 0; i < shapes; ++i) {
    const float x = -6.0f + 12.0f * static_cast<float>(i % perRow) / static_cast<float>(perRow - 1);
    // The rows share the depth from -5 to 13 whatever their number, so more shapes mean denser
    // rows, not a larger area: three rows lie at -5, 4 and 13. The inner max keeps a single row
    // from dividing by zero.
    const float z = -5.0f + 18.0f * static_cast<float>(i / perRow) / static_cast<float>(std::max(1, rows - 1));
    // Every third shape is a cylinder, so both meshes get instances.
    const bool box = i % 3 != 0;
    Shape(s, box ? "CrowdBox" : "CrowdCylinder", box ? ShapeKind::Box : ShapeKind::Cylinder, {x, 0.2f, z},
          {0.22f, 0.4f, 0.22f},
          Color{0.5f + 0.5f * std::sin(static_cast<float>(i)), 0.6f, 0.5f + 0.5f * std::cos(static_cast<float>(i)), 1});
  }
  for (int i = 0; i < figures; ++i) {
    // Even steps round a full turn (in radians), placed on an ellipse 8 wide and 6 deep about (0,
    // 2). With 4 figures the second has a = 1.57, stands at about (0, 8) and is turned by -90
    // degrees.
    const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(std::max(figures, 1));
    Figure(s, "Walker", {8.0f * std::cos(a), 0, 2 + 6.0f * std::sin(a)}, Color::FromBytes(230, 140, 60), true)
        ->transform.SetEulerAngles({0, -a * engine::kRad2Deg, 0});
  }
  s.EndBuild();
}

}  // namespace render
