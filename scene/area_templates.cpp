/*
 * Builds the scene objects of one area from its description. BuildAreaFromDescription picks a
 * builder by type; the builder calls MakeRoot for the root, the area component and the model, adds
 * shapes, solids, trigger pads and points under the model, and stores those points in the
 * component's fields. Fields with animals or bees and the machines share LayOutProducer, and the
 * racks share one template. Positions are local to the model or root, so the description's
 * position and rotation place the whole area. The purchase pad hangs from the root, beside the
 * model.
 */
#include "scene/area_templates.h"

#include "areas/area.h"
#include "areas/area_ground.h"
#include "areas/area_ui.h"
#include "areas/build_area.h"
#include "engine/animator.h"
#include "production/bee_field.h"
#include "production/bread_machine.h"
#include "production/corn_field.h"
#include "production/corn_flour_machine.h"
#include "production/cow_field.h"
#include "production/recycle_can.h"
#include "production/sheep_field.h"
#include "production/sunflower_field.h"
#include "production/sunflower_oil_machine.h"
#include "scene/ui_builder.h"
#include "scene/world_builder.h"
#include "store/checkout_counter.h"
#include "store/rack.h"

using engine::ShapeKind;
using engine::Vec3;

namespace {

// What gets built hangs from model and the purchase pad from root, so either can be switched on or
// off without the other.
struct Parts {
  engine::GameObject* root;
  engine::GameObject* model;
};

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr float kPadHeight = 0.06f;  // above every floor, so pads never fight floors for depth

// What a purchase pad builds, as the picture on its label: a field, a rack, a
// machine, an animal's pen or a counter, each with its good, so no two kinds of
// spot look alike.
const char* PadIcon(AreaType type) {
  // There is no default label, so a compiler that checks switches over enums can point out a type
  // added later. Until it has a case, such a type falls through to the lock picture.
  switch (type) {
    case AreaType::SunflowerField:
      return "pad_field_sunflower";
    case AreaType::CornField:
      return "pad_field_corn";
    case AreaType::SunflowerRack:
      return "pad_rack_sunflower";
    case AreaType::CornRack:
      return "pad_rack_corn";
    case AreaType::HoneyRack:
      return "pad_rack_honey";
    case AreaType::WoolRack:
      return "pad_rack_wool";
    case AreaType::SunflowerOilRack:
      return "pad_rack_sunflowerOil";
    case AreaType::CornFlourRack:
      return "pad_rack_cornFlour";
    case AreaType::BreadRack:
      return "pad_rack_bread";
    case AreaType::BeeField:
      return "pad_bees";
    case AreaType::SheepField:
      return "pad_sheep";
    case AreaType::SunflowerOilMachine:
      return "pad_machine_sunflowerOil";
    case AreaType::CornFlourMachine:
      return "pad_machine_cornFlour";
    case AreaType::BreadMachine:
      return "pad_machine_bread";
    case AreaType::CowField:
    case AreaType::MilkRack:
      return "icon_milk";
    case AreaType::CheckoutCounter:
      return "pad_counter";
    case AreaType::RecycleCan:
      return "icon_recycle";
  }
  return "icon_lock";
}

// The purchase pad: a blue square with a tag over it that explains it: the picture of
// what it builds, the amount still owed beside the money icon, and a bar that fills as
// the payment goes in, pointing down at the pad. The tag keeps clear of the side bars
// at the screen's edges and of the other labels.
void AddPurchasePad(engine::Scene& scene, Area* area, engine::GameObject* root, Vec3 localPos, float size) {
  // The caller's y is replaced: a purchase pad lies at 0.07, a hair above the trigger pads at
  // 0.06, so the two never share a plane.
  localPos.y = kPadHeight + 0.01f;
  engine::GameObject* pad = MakeObject(scene, "BuildArea", &root->transform, localPos);
  AddShape(pad, ShapeKind::Plane, {size, 0.05f, size}, colors::kBuildPad);
  // A faint disc on the square, 0.78 of its width: about 2.03 across on a pad of 2.6.
  AddShape(pad, ShapeKind::Cylinder, {size * 0.78f, 0.02f, size * 0.78f}, {1, 1, 1, 0.35f}, {0, 0.03f, 0});
  // Raised by half its height, so the trigger stands on the pad instead of reaching below it.
  AddTriggerBox(pad, {size, 1.0f, size}, "BuildArea", {0, 0.5f, 0});
  auto* build = pad->AddComponent<BuildArea>();
  engine::GameObject* label = MakeWorldCanvas(scene, "PriceLabel", &pad->transform, {0, 0.9f, 0}, kPadLabelClearance);
  build->canvasTrans = &label->transform;
  // One row: [picture | money icon, price], the paid bar under it.
  MakeImage(scene, label->transform, "Plate", {0, 0}, {300, 110}, "plate", {0.12f, 0.2f, 0.35f, 0.85f});
  // PadIcon reads areaType, so MakeRoot must have filled it in before this call. Taking positions
  // as centres, the picture covers x -150 to -50 on a plate that runs from -150 to 150, the money
  // icon -48 to 12 and the price 7 to 137. Widening one of them means moving its neighbours.
  MakeImage(scene, label->transform, "Picture", {-100, 0}, {100, 100}, PadIcon(area->areaType), kWhite);
  MakeImage(scene, label->transform, "MoneyIcon", {-18, 0}, {60, 60}, "icon_money", kWhite);
  build->needMoneyText = MakeWorldText(scene, &label->transform, "NeedMoney", {72, 0, 0}, "0", 54, kWhite);
  build->needMoneyText->outlineColor = {0, 0, 0, 0.6f};
  build->needMoneyText->gameObject()->GetComponent<engine::UIRect>()->size = {130, 90};
  // The bar covers y -84 to -60, just under the plate's lower edge at -55, and the arrow below
  // starts where the bar ends, at -84.
  build->paidSlider = MakeSlider(scene, label->transform, "Paid", {0, -72}, {240, 24});
  // A tag's point under it, down at the pad it prices.
  MakeImage(scene, label->transform, "Point", {0, -104}, {54, 40}, "arrow_down", {0.12f, 0.2f, 0.35f, 0.85f});
  area->buildArea = build;
}

// A trigger pad of the built area, a child of its model.
AreaGround* AddPad(engine::Scene& scene, engine::GameObject* model, int num, bool isPush, Vec3 localPos,
                   Vec3 size = {1.6f, 0.05f, 1.6f}) {
  // Gives every trigger pad the same height, whatever y the caller passes. Of size, x and z are
  // used; the thickness stays 0.05 and the trigger stays 1 high.
  localPos.y = kPadHeight;
  engine::GameObject* pad = MakeObject(scene, "AreaGround" + std::to_string(num), &model->transform, localPos);
  pad->layer = kPadLayer;
  auto* mesh = AddShape(pad, ShapeKind::Plane, {size.x, 0.05f, size.z}, colors::kPad);
  AddTriggerBox(pad, {size.x, 1.0f, size.z}, "AreaGround", {0, 0.5f, 0});
  auto* ground = pad->AddComponent<AreaGround>();
  // The number tells an area's pads apart: producers use 0 for input and 1 for output. isPush is
  // true for pads laid at a PushPoint where goods are handed in, and false for the others.
  ground->areaGroundNum = num;
  ground->isPush = isPush;
  ground->meshRenderer = mesh;
  return ground;
}

// Hands the component back through `area` with its own type, so the builder can fill fields that
// Area itself lacks. The caller's pointer holds nothing usable before this returns. Type, number
// and price are set here, ahead of the pads and labels that read them.
template <class T>
Parts MakeRoot(engine::Scene& scene, const AreaDescription& d, T*& area) {
  engine::GameObject* root = MakeObject(scene, d.Key(), nullptr, d.pos, d.rot);
  area = root->AddComponent<T>();
  area->areaType = d.type;
  area->areaNum = d.num;
  area->buildPrice = d.price;
  engine::GameObject* model = MakeObject(scene, "Model", &root->transform);
  area->areaObject = model;
  return {root, model};
}

// `count` places in rows of `perRow` and layers of `perLayer`, starting at `origin`.
std::vector<engine::Transform*> MakePilePoints(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                               Vec3 origin, int count, int perRow, int perLayer, float spacing,
                                               float layerHeight) {
  // Index order is along a row, then row by row, then up a layer, so filling by index builds a
  // pile from the bottom. With 3 a row, 6 a layer, spacing 0.5 and layer height 0.35, place 7 is
  // layer 1, row 0, column 1: origin plus (0.5, 0.35, 0). perRow and perLayer must not be zero,
  // and perLayer should be a multiple of perRow for full rows. The last layer may be partly
  // filled.
  std::vector<engine::Transform*> points;
  for (int i = 0; i < count; ++i) {
    int layer = i / perLayer, inLayer = i % perLayer;
    int row = inLayer / perRow, col = inLayer % perRow;
    Vec3 p = origin + Vec3{static_cast<float>(col) * spacing, static_cast<float>(layer) * layerHeight,
                           static_cast<float>(row) * spacing};
    points.push_back(MakePoint(scene, name + std::to_string(i), parent, p));
  }
  return points;
}

AreaUI* MakeAreaLabel(engine::Scene& scene, engine::Transform* parent, Vec3 localPos) {
  engine::GameObject* label = MakeWorldCanvas(scene, "AreaUI", parent, localPos, kPileLabelClearance);
  auto* ui = label->AddComponent<AreaUI>();
  ui->pushItemText = MakeWorldText(scene, &label->transform, "Count", {}, "0/0", 50, kWhite);
  ui->pushItemText->gameObject()->GetComponent<engine::UIRect>()->size = {180, 70};  // room for "40/40"
  return ui;
}

// ---- fields ----

// A green stalk under a growth point; the grown good sits on its top.
void AddStalk(engine::Scene& scene, engine::Transform* point, float height) {
  // Raises the point itself and then hangs the stalk below it. A sunflower point at 0.2 with
  // height 0.7 moves to 0.9, and the stalk, centred 0.35 below that, fills 0.2 to 0.9. A second
  // call on the same point would raise it again.
  engine::Vec3 top = point->localPosition();
  top.y += height;
  point->SetLocalPosition(top);
  MakeShape(scene, "Stalk", point, ShapeKind::Cylinder, {0, -height / 2, 0}, {0.08f, height, 0.08f},
            {0.3f, 0.62f, 0.25f, 1});
  MakeShape(scene, "Leaf", point, ShapeKind::Sphere, {0.12f, -height * 0.55f, 0}, {0.3f, 0.06f, 0.16f},
            {0.35f, 0.7f, 0.3f, 1});
}

Area* BuildSunflowerField(engine::Scene& scene, const AreaDescription& d) {
  SunflowerField* f;
  Parts p = MakeRoot(scene, d, f);
  MakeShape(scene, "Soil", &p.model->transform, ShapeKind::Box, {0, 0.1f, 0}, {4, 0.2f, 4}, colors::kSoil)
      ->GetComponent<engine::MeshRenderer>()
      ->material = "soil";
  // The solid covers the soil's square, which ends at z -2. The pad in front spans z -3.7 to -2.1,
  // so it can be stood on without touching the solid.
  MakeSolid(scene, &p.model->transform, {0, 0.5f, 0}, {4, 1, 4});
  // Places run along x first, so index 5 is z 1, x 2, at (1.2, 0). Their height of 0.2 is the top
  // of the soil box.
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x)
      f->sunflowerPosArray.push_back(
          MakePoint(scene, "GrowPoint", &p.model->transform,
                    {-1.2f + 1.2f * static_cast<float>(x), 0.2f, -1.2f + 1.2f * static_cast<float>(z)}));
  // One slot for each growth point, at the same index, null while nothing grows there. It takes
  // its size from the finished point list, so it has to follow the loop.
  f->sunflowerArray.assign(f->sunflowerPosArray.size(), nullptr);
  for (engine::Transform* point : f->sunflowerPosArray) AddStalk(scene, point, 0.7f);
  AddPad(scene, p.model, 0, false, {0, 0.02f, -2.9f});
  f->GetPoint = MakePoint(scene, "GetPoint", &p.model->transform, {0, 0, -2.9f});
  // A field has one standing place, so both pointers share one transform, and moving it moves
  // both.
  f->PushPoint = f->GetPoint;
  AddPurchasePad(scene, f, p.root, {0, 0.02f, 0}, 2.6f);
  return f;
}

Area* BuildCornField(engine::Scene& scene, const AreaDescription& d) {
  CornField* f;
  Parts p = MakeRoot(scene, d, f);
  MakeShape(scene, "Soil", &p.model->transform, ShapeKind::Box, {0, 0.1f, 0}, {4, 0.2f, 4}, {0.6f, 0.45f, 0.25f, 1})
      ->GetComponent<engine::MeshRenderer>()
      ->material = "soil";
  MakeSolid(scene, &p.model->transform, {0, 0.5f, 0}, {4, 1, 4});
  // Two points, 1.8 apart, with taller stalks than the sunflowers: from 0.2 they rise by 1.1 to
  // 1.3.
  f->cornPointArray.push_back(MakePoint(scene, "GrowPoint0", &p.model->transform, {-0.9f, 0.2f, 0}));
  f->cornPointArray.push_back(MakePoint(scene, "GrowPoint1", &p.model->transform, {0.9f, 0.2f, 0}));
  for (engine::Transform* point : f->cornPointArray) AddStalk(scene, point, 1.1f);
  AddPad(scene, p.model, 0, false, {0, 0.02f, -2.9f});
  f->GetPoint = MakePoint(scene, "GetPoint", &p.model->transform, {0, 0, -2.9f});
  f->PushPoint = f->GetPoint;
  AddPurchasePad(scene, f, p.root, {0, 0.02f, 0}, 2.6f);
  return f;
}

// ---- converters and machines: input pad 0 on the left, output pad 1 on the right ----

struct ProducerLayout {
  // input1 and label1 are filled for a producer with two inputs; otherwise the list stays empty
  // and the pointer null.
  std::vector<engine::Transform*> input, input1, output;
  AreaUI* label0 = nullptr;
  AreaUI* label1 = nullptr;
};

// Lays out what producers have in common around a body the caller has already shaped: solid,
// tables, pile places, pads, points, labels and purchase pad. It writes PushPoint and GetPoint
// into the area itself and returns the rest, because each component names its piles differently.
ProducerLayout LayOutProducer(engine::Scene& scene, Area* area, const Parts& p, bool twoInputs, engine::Color body,
                              bool solidBody) {
  auto* m = &p.model->transform;
  // From back to front the solid ends at z -1.0, the tables span -1.1 to -2.1 and the pads -2.2 to
  // -3.8. The gaps of 0.1 keep the pads reachable, so deepening one part means shifting the next.
  if (solidBody) MakeSolid(scene, m, {0, 0.75f, 0.3f}, {3.6f, 1.5f, 2.6f});
  // Tables for the piles in front of the body.
  MakeShape(scene, "InputTable", m, ShapeKind::Box, {-1.3f, 0.15f, -1.6f}, {1.6f, 0.3f, 1.0f}, colors::kWood);
  MakeShape(scene, "OutputTable", m, ShapeKind::Box, {1.3f, 0.15f, -1.6f}, {1.6f, 0.3f, 1.0f}, colors::kWood);
  (void)body;
  ProducerLayout l;
  // Ten places make a full layer of six and four on top. They start at 0.35, just over the table
  // top at 0.3, in columns at x -1.85, -1.35 and -0.85.
  l.input = MakePilePoints(scene, m, "In", {-1.85f, 0.35f, -1.85f}, 10, 3, 6, 0.5f, 0.35f);
  if (twoInputs) {
    // The bread machine keeps honey and corn flour on two halves of the input table.
    l.input = MakePilePoints(scene, m, "InHoney", {-1.9f, 0.35f, -1.85f}, 8, 2, 4, 0.4f, 0.35f);
    // Honey stands at x -1.9 and -1.5, flour at -1.05 and -0.65, so the piles don't mix. Eight
    // places each make two full layers of four.
    l.input1 = MakePilePoints(scene, m, "InFlour", {-1.05f, 0.35f, -1.85f}, 8, 2, 4, 0.4f, 0.35f);
  }
  l.output = MakePilePoints(scene, m, "Out", {0.75f, 0.35f, -1.85f}, twoInputs ? 8 : 10, 3, 6, 0.5f, 0.35f);
  // With two inputs this is still the one push pad, shared by both piles.
  AddPad(scene, p.model, 0, true, {-1.3f, 0.02f, -3.0f});
  AddPad(scene, p.model, 1, false, {1.3f, 0.02f, -3.0f});
  area->PushPoint = MakePoint(scene, "PushPoint", m, {-1.3f, 0, -3.0f});
  area->GetPoint = MakePoint(scene, "GetPoint", m, {1.3f, 0, -3.0f});
  // A single label hangs over the middle of the input table at x -1.3. Two labels sit 0.4 to
  // either side, at -1.7 and -0.9, each nearer its own pile.
  l.label0 = MakeAreaLabel(scene, m, {twoInputs ? -1.7f : -1.3f, 2.3f, -1.6f});
  if (twoInputs) l.label1 = MakeAreaLabel(scene, m, {-0.9f, 2.3f, -1.6f});
  AddPurchasePad(scene, area, p.root, {0, 0.02f, -0.5f}, 2.6f);
  return l;
}

Area* BuildBeeField(engine::Scene& scene, const AreaDescription& d) {
  BeeField* f;
  Parts p = MakeRoot(scene, d, f);
  auto* m = &p.model->transform;
  MakeShape(scene, "Meadow", m, ShapeKind::Box, {0, 0.05f, 0.3f}, {4, 0.1f, 3}, {0.55f, 0.8f, 0.4f, 1});
  for (int i = 0; i < 3; ++i) {
    float x = -1.2f + 1.2f * static_cast<float>(i);
    // The hives stand between z 0.2 and 1.0, inside the solid that LayOutProducer adds, so they
    // need none of their own.
    MakeShape(scene, "Hive", m, ShapeKind::Box, {x, 0.5f, 0.6f}, {0.8f, 0.9f, 0.8f}, {0.98f, 0.78f, 0.25f, 1})
        ->GetComponent<engine::MeshRenderer>()
        ->material = "hive";
    MakeShape(scene, "HiveRoof", m, ShapeKind::Box, {x, 1.0f, 0.6f}, {0.95f, 0.12f, 0.95f}, colors::kWood);
  }
  ProducerLayout l = LayOutProducer(scene, f, p, false, {}, true);
  // The component's field names say which goods go where: sunflowers come in on the left and honey
  // goes out on the right.
  f->sunflowerPointArray = l.input;
  f->honeyPointArray = l.output;
  f->areaUI = l.label0;
  return f;
}

Area* BuildSheepField(engine::Scene& scene, const AreaDescription& d) {
  SheepField* f;
  Parts p = MakeRoot(scene, d, f);
  auto* m = &p.model->transform;
  MakeShape(scene, "Pasture", m, ShapeKind::Box, {0, 0.05f, 0.3f}, {4, 0.1f, 3}, {0.5f, 0.78f, 0.35f, 1});
  for (int i = 0; i < 3; ++i) {
    float x = -1.2f + 1.2f * static_cast<float>(i);
    // The sheep's object sits on the ground and its body is drawn 0.6 above it, so the head's
    // position counts from the ground and body and head move together. The head is at negative z,
    // towards the tables and pads.
    engine::GameObject* sheep = MakeObject(scene, "Sheep", m, {x, 0, 0.7f});
    AddShape(sheep, ShapeKind::Sphere, {0.9f, 0.7f, 1.1f}, {0.97f, 0.97f, 0.95f, 1}, {0, 0.6f, 0})->material = "sheep";
    MakeShape(scene, "Head", &sheep->transform, ShapeKind::Sphere, {0, 0.75f, -0.6f}, {0.4f, 0.4f, 0.4f},
              {0.25f, 0.22f, 0.2f, 1})
        ->GetComponent<engine::MeshRenderer>()
        ->material = "part";
  }
  ProducerLayout l = LayOutProducer(scene, f, p, false, {}, true);
  // Sheep take corn in and give wool.
  f->cornPointArray = l.input;
  f->woolPointArray = l.output;
  f->areaUI = l.label0;
  return f;
}

// A fenced meadow with three black-and-white cows by their trough.
Area* BuildCowField(engine::Scene& scene, const AreaDescription& d) {
  CowField* f;
  Parts p = MakeRoot(scene, d, f);
  auto* m = &p.model->transform;
  MakeShape(scene, "Meadow", m, ShapeKind::Box, {0, 0.05f, 0.3f}, {4, 0.1f, 3}, {0.45f, 0.72f, 0.3f, 1});
  MakeShape(scene, "Trough", m, ShapeKind::Box, {0, 0.25f, -0.5f}, {2.6f, 0.3f, 0.5f}, colors::kWood);
  for (int i = 0; i < 3; ++i) {
    float x = -1.2f + 1.2f * static_cast<float>(i);
    // Standing at z 0.8, a cow has the front of its muzzle at -0.26, just over the trough's back
    // edge at -0.25. Moving cow or trough alone breaks that contact.
    engine::GameObject* cow = MakeObject(scene, "Cow", m, {x, 0, 0.8f});
    AddShape(cow, ShapeKind::Box, {0.75f, 0.65f, 1.25f}, {0.98f, 0.98f, 0.96f, 1}, {0, 0.75f, 0});
    // The patch reaches x 0.4, a little outside the body's side at 0.375, so it shows on that
    // side. Its top at 1.05 stays under the back at 1.075.
    MakeShape(scene, "Patch", &cow->transform, ShapeKind::Box, {0.2f, 0.9f, 0.15f}, {0.4f, 0.3f, 0.5f},
              {0.15f, 0.14f, 0.14f, 1});
    MakeShape(scene, "Head", &cow->transform, ShapeKind::Box, {0, 0.95f, -0.75f}, {0.45f, 0.42f, 0.45f},
              {0.2f, 0.18f, 0.18f, 1});
    MakeShape(scene, "Muzzle", &cow->transform, ShapeKind::Box, {0, 0.85f, -1.0f}, {0.36f, 0.2f, 0.12f},
              {0.95f, 0.72f, 0.72f, 1});
    // The legs reach from the ground to 0.44, slightly into the body, which begins at 0.425, so no
    // gap shows.
    for (float lx : {-0.25f, 0.25f})
      for (float lz : {-0.4f, 0.4f})
        MakeShape(scene, "Leg", &cow->transform, ShapeKind::Box, {lx, 0.22f, lz}, {0.14f, 0.44f, 0.14f},
                  {0.95f, 0.95f, 0.93f, 1});
  }
  ProducerLayout l = LayOutProducer(scene, f, p, false, {}, true);
  f->cornPointArray = l.input;
  f->milkPointArray = l.output;
  f->areaUI = l.label0;
  return f;
}

// Stacks the parts: body from 0 to 1.8, roof on it to 2.0, chimney from 1.95 to 2.85. The body
// fits inside the solid of LayOutProducer with 0.2 to spare on each side. It is returned so that a
// machine can put an animator on it.
engine::GameObject* MachineBody(engine::Scene& scene, engine::Transform* m, engine::Color color) {
  engine::GameObject* body = MakeShape(scene, "Body", m, ShapeKind::Box, {0, 0.9f, 0.3f}, {3.2f, 1.8f, 2.2f}, color);
  body->GetComponent<engine::MeshRenderer>()->material = "machine";  // the front end turns its wheel while it works
  MakeShape(scene, "Roof", m, ShapeKind::Box, {0, 1.9f, 0.3f}, {3.4f, 0.2f, 2.4f}, colors::kMetal);
  MakeShape(scene, "Chimney", m, ShapeKind::Cylinder, {1.0f, 2.4f, 0.8f}, {0.4f, 0.9f, 0.4f}, colors::kMetal);
  return body;
}

Area* BuildSunflowerOilMachine(engine::Scene& scene, const AreaDescription& d) {
  SunflowerOilMachine* mch;
  Parts p = MakeRoot(scene, d, mch);
  engine::GameObject* body = MachineBody(scene, &p.model->transform, {0.98f, 0.85f, 0.35f, 1});
  mch->animator = body->AddComponent<engine::Animator>();
  // Added switched off, so nothing plays until it is enabled through the component's pointer.
  mch->animator->SetEnabled(false);
  // On the body's front face, which is at z -0.8, at half the body's height.
  mch->producePoint = MakePoint(scene, "ProducePoint", &p.model->transform, {-0.6f, 0.9f, -0.8f});
  ProducerLayout l = LayOutProducer(scene, mch, p, false, {}, true);
  mch->sunflowerPointArray = l.input;
  mch->sunflowerOilPointArray = l.output;
  mch->areaUI = l.label0;
  return mch;
}

Area* BuildCornFlourMachine(engine::Scene& scene, const AreaDescription& d) {
  CornFlourMachine* mch;
  Parts p = MakeRoot(scene, d, mch);
  engine::GameObject* body = MachineBody(scene, &p.model->transform, {0.85f, 0.75f, 0.55f, 1});
  mch->animator = body->AddComponent<engine::Animator>();
  mch->animator->SetEnabled(false);
  // This one is at roof height, 1.9, and not on the front face as in the oil machine.
  mch->producePoint = MakePoint(scene, "ProducePoint", &p.model->transform, {-0.6f, 1.9f, 0.0f});
  ProducerLayout l = LayOutProducer(scene, mch, p, false, {}, true);
  mch->cornPointArray = l.input;
  mch->cornFlourPointArray = l.output;
  mch->areaUI = l.label0;
  return mch;
}

Area* BuildBreadMachine(engine::Scene& scene, const AreaDescription& d) {
  BreadMachine* mch;
  Parts p = MakeRoot(scene, d, mch);
  MachineBody(scene, &p.model->transform, {0.9f, 0.55f, 0.35f, 1});
  // Sits just over the chimney, whose top is at 2.85, with the same x and z. Moving the chimney in
  // MachineBody means moving this too.
  engine::GameObject* effect = MakeObject(scene, "ProduceEffect", &p.model->transform, {1.0f, 3.0f, 0.8f});
  effect->AddComponent<engine::ParticleEffect>()->color = {0.9f, 0.9f, 0.9f, 0.8f};
  AddShape(effect, ShapeKind::Sphere, {0.5f, 0.5f, 0.5f}, {0.92f, 0.92f, 0.92f, 0.9f});
  // Particles and puff share one object, so activating produceEffect shows both together.
  effect->SetActive(false);
  mch->produceEffect = effect;
  ProducerLayout l = LayOutProducer(scene, mch, p, true, {}, true);
  // Two inputs, so the order matters: input and label0 belong to the honey on the left, input1 and
  // label1 to the flour on the right.
  mch->honeyPointArray = l.input;
  mch->cornFlourPointArray = l.input1;
  mch->breadPointArray = l.output;
  mch->areaUI0 = l.label0;
  mch->areaUI1 = l.label1;
  return mch;
}

// ---- racks ----

template <class R>
Area* BuildRack(engine::Scene& scene, const AreaDescription& d, engine::Color tint) {
  // Racks differ in R and in the tint of their sign. R needs a pointArray as well as what Area
  // offers.
  R* rack;
  Parts p = MakeRoot(scene, d, rack);
  auto* m = &p.model->transform;
  MakeShape(scene, "Shelf", m, ShapeKind::Box, {0, 0.6f, 0}, {3.6f, 1.2f, 0.9f}, colors::kWood)
      ->GetComponent<engine::MeshRenderer>()
      ->material = "rack";
  MakeShape(scene, "Sign", m, ShapeKind::Box, {0, 1.55f, 0.3f}, {1.6f, 0.5f, 0.1f}, tint);
  MakeSolid(scene, m, {0, 0.6f, 0}, {3.6f, 1.2f, 0.9f});
  // Twelve places, all in one layer: two rows of six, x from -1.5 to 1.5, just above the shelf's
  // top at 1.2. The layer height would matter only with more than twelve.
  rack->pointArray = MakePilePoints(scene, m, "Slot", {-1.5f, 1.25f, -0.25f}, 12, 6, 12, 0.6f, 0.3f);
  // Customers stand in front of the shelf; the volume they touch covers their spot.
  engine::GameObject* volume = MakeObject(scene, "CustomerVolume", m, {0, 0, -1.8f});
  // Covers z -2.7 to -0.9, clear of the shelf's front at -0.45, and x -1.6 to 1.6.
  AddTriggerBox(volume, {3.2f, 2.0f, 1.8f}, "Area", {0, 1.0f, 0});
  // The pad lies beside the shelf, from x 2.0 to 3.6, so goods are brought in without stepping
  // into the customers' volume.
  AddPad(scene, p.model, 0, true, {2.8f, 0.02f, -0.2f});
  rack->PushPoint = MakePoint(scene, "PushPoint", m, {2.8f, 0, -0.2f});
  rack->GetPoint = rack->PushPoint;
  AddPurchasePad(scene, rack, p.root, {0, 0.02f, -0.4f}, 2.4f);
  return rack;
}

// ---- checkout counter ----

Area* BuildCheckoutCounter(engine::Scene& scene, const AreaDescription& d) {
  CheckoutCounter* cc;
  Parts p = MakeRoot(scene, d, cc);
  auto* m = &p.model->transform;
  MakeShape(scene, "Desk", m, ShapeKind::Box, {0, 0.5f, 0}, {1.4f, 1.0f, 2.4f}, {0.35f, 0.55f, 0.85f, 1});
  MakeShape(scene, "Top", m, ShapeKind::Box, {0, 1.02f, 0}, {1.5f, 0.06f, 2.5f}, {0.95f, 0.95f, 0.95f, 1});
  MakeSolid(scene, m, {0, 0.5f, 0}, {1.4f, 1.0f, 2.4f});
  // Three by three bundles a layer (each lies lengthways along the counter), clear of
  // the packing box at the counter's front end.
  cc->moneyObjPointArray = MakePilePoints(scene, m, "Money", {-0.45f, 1.1f, 0.1f}, 48, 3, 9, 0.45f, 0.12f);
  cc->settlePoint = MakePoint(scene, "SettlePoint", m, {-1.7f, 0, -0.4f}, 90);
  // Place 0 is 1.2 from the settle point and the rest follow at 1.1, so place 5 lies at z -7.1.
  // The index grows with the distance from the counter.
  for (int i = 0; i < 6; ++i)
    cc->quenePointArray.push_back(
        MakePoint(scene, "QuenePoint" + std::to_string(i), m, {-1.7f, 0, -1.6f - 1.1f * static_cast<float>(i)}, 90));
  cc->itemBoxParent = MakePoint(scene, "ItemBoxParent", m, {0, 1.05f, -0.6f});
  cc->stealPoint = MakePoint(scene, "StealPoint", m, {0, 0, 1.8f});
  // Both pads are on the side away from the queue. They cover z -1.2 to 0.2 and 0.4 to 1.8, so the
  // 0.2 between them keeps their triggers apart.
  AddPad(scene, p.model, 0, false, {1.7f, 0.02f, -0.5f}, {1.4f, 0.05f, 1.4f});
  AddPad(scene, p.model, 1, false, {1.7f, 0.02f, 1.1f}, {1.4f, 0.05f, 1.4f});
  engine::GameObject* sliderCanvas = MakeWorldCanvas(scene, "SettleCanvas", m, {0, 2.4f, 0}, kCheckoutBarClearance);
  cc->settleSlider = MakeSlider(scene, sliderCanvas->transform, "SettleSlider", {0, 0}, {220, 36});
  // Hides the slider's own object and leaves its canvas active, so showing it again takes one call
  // on the slider.
  cc->settleSlider->gameObject()->SetActive(false);
  AddPurchasePad(scene, cc, p.root, {0, 0.02f, 0}, 2.4f);
  return cc;
}

// The one builder that adds no purchase pad, so it leaves buildArea as the component's constructor
// set it. Code that goes through areas of every type has to allow for that.
Area* BuildRecycleCan(engine::Scene& scene, const AreaDescription& d) {
  RecycleCan* can;
  Parts p = MakeRoot(scene, d, can);
  auto* m = &p.model->transform;
  MakeShape(scene, "Can", m, ShapeKind::Cylinder, {0, 0.55f, 0.4f}, {1.0f, 1.1f, 1.0f}, {0.3f, 0.6f, 0.35f, 1});
  MakeShape(scene, "Lid", m, ShapeKind::Cylinder, {0, 1.15f, 0.4f}, {1.1f, 0.1f, 1.1f}, {0.25f, 0.5f, 0.3f, 1});
  MakeSolid(scene, m, {0, 0.55f, 0.4f}, {1.0f, 1.1f, 1.0f});
  // The pad ends at z -0.25, short of the can's solid, which begins at -0.1.
  AddPad(scene, p.model, 0, true, {0, 0.02f, -0.9f}, {1.3f, 0.05f, 1.3f});
  can->PushPoint = MakePoint(scene, "PushPoint", m, {0, 0, -0.9f});
  can->GetPoint = can->PushPoint;
  return can;
}

}  // namespace

// Returns null, with nothing added to the scene, for a type that has no case. A new type needs a
// case here and one in PadIcon, or its purchase pad shows the lock.
Area* BuildAreaFromDescription(engine::Scene& scene, const AreaDescription& d) {
  switch (d.type) {
    case AreaType::SunflowerField:
      return BuildSunflowerField(scene, d);
    case AreaType::CornField:
      return BuildCornField(scene, d);
    case AreaType::BeeField:
      return BuildBeeField(scene, d);
    case AreaType::SheepField:
      return BuildSheepField(scene, d);
    case AreaType::SunflowerOilMachine:
      return BuildSunflowerOilMachine(scene, d);
    case AreaType::CornFlourMachine:
      return BuildCornFlourMachine(scene, d);
    case AreaType::BreadMachine:
      return BuildBreadMachine(scene, d);
    case AreaType::SunflowerRack:
      return BuildRack<SunflowerRack>(scene, d, {1.0f, 0.85f, 0.2f, 1});
    case AreaType::HoneyRack:
      return BuildRack<HoneyRack>(scene, d, {0.95f, 0.65f, 0.15f, 1});
    case AreaType::SunflowerOilRack:
      return BuildRack<SunflowerOilRack>(scene, d, {0.9f, 0.9f, 0.3f, 1});
    case AreaType::CornRack:
      return BuildRack<CornRack>(scene, d, {1.0f, 0.9f, 0.4f, 1});
    case AreaType::CornFlourRack:
      return BuildRack<CornFlourRack>(scene, d, {0.95f, 0.9f, 0.75f, 1});
    case AreaType::WoolRack:
      return BuildRack<WoolRack>(scene, d, {0.95f, 0.95f, 1.0f, 1});
    case AreaType::BreadRack:
      return BuildRack<BreadRack>(scene, d, {0.8f, 0.5f, 0.25f, 1});
    case AreaType::CowField:
      return BuildCowField(scene, d);
    case AreaType::MilkRack:
      return BuildRack<MilkRack>(scene, d, {0.75f, 0.85f, 1.0f, 1});
    case AreaType::CheckoutCounter:
      return BuildCheckoutCounter(scene, d);
    case AreaType::RecycleCan:
      return BuildRecycleCan(scene, d);
  }
  return nullptr;
}
