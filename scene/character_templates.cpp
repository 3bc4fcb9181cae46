/*
 * Assembles the figures and the goods they carry from plain shapes, components and preset fields.
 * The Make...Prefab functions return a lambda that builds one object under a given parent each
 * time it is run, while the Build... functions create their figure at once and return its
 * character component. Both draw on the same helpers for bodies, carrying points and labels.
 * Pointers to the parts that are needed later are stored in the component's fields. Parts meant
 * for a passing state, such as labels, effects and cameras, are built up front and left inactive,
 * so showing one needs no new object.
 */
#include "scene/character_templates.h"

#include "characters/item.h"
#include "characters/player_controller.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/navigation.h"
#include "scene/ui_builder.h"
#include "scene/world_builder.h"
#include "staff/employee.h"
#include "staff/thief.h"
#include "store/cart.h"
#include "store/cashier.h"
#include "store/customer.h"
#include "store/customer_ui.h"
#include "store/item_box.h"

using engine::ShapeKind;
using engine::Vec3;

namespace {

constexpr engine::Color kSkin{0.98f, 0.8f, 0.65f, 1};

// The plain shape a good stands for; `model` names the front end's model of it.
struct GoodLook {
  ShapeKind shape;
  Vec3 size;
  engine::Color color;
  const char* model;
};

// The switch has no default, so a type without a case falls through to the last return and shows
// as a white 0.3 cube instead of failing. The model names are string literals, so the returned
// pointers stay valid for the whole run.
GoodLook LookOf(ItemType t) {
  switch (t) {
    case ItemType::Sunflower:
      return {ShapeKind::Cylinder, {0.5f, 0.12f, 0.5f}, {1.0f, 0.82f, 0.1f, 1}, "good.sunflower"};
    case ItemType::Honey:
      return {ShapeKind::Cylinder, {0.32f, 0.36f, 0.32f}, {0.95f, 0.6f, 0.1f, 1}, "good.honey"};
    case ItemType::SunflowerOil:
      return {ShapeKind::Cylinder, {0.24f, 0.5f, 0.24f}, {0.85f, 0.9f, 0.25f, 1}, "good.oil"};
    case ItemType::Corn:
      return {ShapeKind::Capsule, {0.2f, 0.5f, 0.2f}, {1.0f, 0.9f, 0.3f, 1}, "good.corn"};
    case ItemType::CornFlour:
      return {ShapeKind::Box, {0.42f, 0.3f, 0.3f}, {0.96f, 0.92f, 0.8f, 1}, "good.flour"};
    case ItemType::Wool:
      return {ShapeKind::Sphere, {0.4f, 0.32f, 0.4f}, {0.98f, 0.98f, 1.0f, 1}, "good.wool"};
    case ItemType::Bread:
      return {ShapeKind::Capsule, {0.26f, 0.5f, 0.26f}, {0.8f, 0.52f, 0.25f, 1}, "good.bread"};
    case ItemType::Milk:
      return {ShapeKind::Cylinder, {0.25f, 0.25f, 0.25f}, {0.97f, 0.97f, 0.99f, 1}, "good.milk"};
  }
  return {ShapeKind::Box, {0.3f, 0.3f, 0.3f}, {1, 1, 1, 1}, ""};
}

// Marks a shape as drawn by the front end's model of the object it belongs to.
void DrawnByModel(engine::GameObject* g) { g->GetComponent<engine::MeshRenderer>()->material = "part"; }

// A simple figure: body and head. `role` names the front end's model of the whole
// figure (head, limbs that walk, the role's hat or apron), drawn in place of the body.
engine::GameObject* MakeBody(engine::Scene& scene, engine::Transform* parent, engine::Color shirt, const char* role,
                             float height = 1.0f) {
  // The shapes hang under a separate Model object, which is returned so that callers can add parts
  // such as the cap or the mask to it. `height` stretches the body and lifts the head but does not
  // resize the head: at 0.95 the body is 0.855 tall and the head sits at 1.14 instead of 1.2.
  engine::GameObject* model = MakeObject(scene, "Model", parent);
  MakeShape(scene, "Body", &model->transform, ShapeKind::Capsule, {0, 0.55f * height, 0}, {0.55f, 0.9f * height, 0.45f},
            shirt)
      ->GetComponent<engine::MeshRenderer>()
      ->material = role;
  DrawnByModel(MakeShape(scene, "Head", &model->transform, ShapeKind::Sphere, {0, 1.2f * height, 0},
                         {0.45f, 0.45f, 0.45f}, kSkin));
  return model;
}

std::vector<engine::Transform*> MakeHandPoints(engine::Scene& scene, engine::Transform* parent, int count,
                                               float step = 0.25f) {
  // BuildPlayer and BuildEmployee find this object by the name "HandPoints" and use the result at
  // once, so the name must stay the same in all three places.
  engine::GameObject* hands = MakeObject(scene, "HandPoints", parent, {0, 0.75f, 0.45f});
  std::vector<engine::Transform*> points;
  for (int i = 0; i < count; ++i)
    points.push_back(
        MakePoint(scene, "HandPoint" + std::to_string(i), &hands->transform, {0, step * static_cast<float>(i), 0}));
  return points;
}

// Returns the canvas rather than the text, so a caller can switch the whole label on or off with
// one SetActive. A caller that wants to change the words or style later passes `textOut` to get
// the Text as well.
engine::GameObject* MakeLabel(engine::Scene& scene, engine::Transform* parent, const std::string& name, Vec3 pos,
                              const std::string& text, engine::Color color, engine::Text** textOut = nullptr) {
  engine::GameObject* canvas = MakeWorldCanvas(scene, name, parent, pos, kFigureLabelClearance);
  engine::Text* t = MakeWorldText(scene, &canvas->transform, "Text", {}, text, 48, color);
  if (textOut) *textOut = t;
  return canvas;
}

// Shared set-up for customers and thieves. The body is kinematic and without gravity, and the
// collider is a trigger, so the figure is moved by its path and not by physics, and it reports
// touches without blocking anyone. It also adds the path components, so it must run before the
// callers fetch them with GetComponent.
void AddWalker(engine::GameObject* g, float radius, const std::string& tag) {
  auto* body = g->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* c = g->AddComponent<engine::SphereCollider>();
  c->radius = radius;
  c->center = {0, 0.5f, 0};
  c->isTrigger = true;
  g->tag = tag;
  g->AddComponent<engine::PathRequester>();
  g->AddComponent<engine::PathMover>();
}

}  // namespace

// The type is captured by value, so the prefab can be stored and run long after this call has
// returned.
engine::Prefab MakeItemPrefab(ItemType type) {
  return [type](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* g = scene.CreateObject(std::string(ToString(type)), parent);
    g->AddComponent<Item>()->itemType = type;
    GoodLook look = LookOf(type);
    AddShape(g, look.shape, look.size, look.color)->material = look.model;
    // The sunflower alone gets a second shape. Its centre is raised by 0.05, so the disc reaches
    // 0.05 + 0.03 = 0.08, just above the flower's own top at 0.06, and stays visible.
    if (type == ItemType::Sunflower)
      DrawnByModel(MakeShape(scene, "Seeds", &g->transform, ShapeKind::Cylinder, {0, 0.05f, 0}, {0.24f, 0.06f, 0.24f},
                             {0.45f, 0.28f, 0.1f, 1}));
    return g;
  };
}

engine::Prefab MakeMoneyPrefab() {
  return [](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* g = scene.CreateObject("Money", parent);
    // No itemType is set here, unlike in MakeItemPrefab, so a bundle keeps the default that Item
    // starts with.
    g->AddComponent<Item>();
    // A bundle of green notes with a pale band round its middle, big enough to be seen
    // on the counter from the camera's height.
    AddShape(g, ShapeKind::Box, {0.42f, 0.11f, 0.26f}, {0.35f, 0.75f, 0.35f, 1});
    // The band is 0.005 taller and deeper than the notes, so it stands out 0.0025 on each side.
    // With equal sizes the faces would lie in the same plane and flicker.
    AddShape(g, ShapeKind::Box, {0.1f, 0.115f, 0.265f}, {0.92f, 0.95f, 0.85f, 1});
    // The pick-up volume of a scattered bundle: wider and taller than the bundle, so a
    // player pressed against a wall still touches one that came to rest at its foot.
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = {0.8f, 1.0f, 0.8f};
    box->center = {0, 0.5f, 0};
    box->isTrigger = true;
    // The pick-up volume, the animator and the trail all start disabled. A new bundle therefore
    // cannot be touched or leave a trail until the code that scatters or moves it enables them.
    box->SetEnabled(false);
    g->AddComponent<engine::Animator>()->SetEnabled(false);
    engine::GameObject* trail = MakeObject(scene, "Trail", &g->transform);
    trail->AddComponent<engine::TrailRenderer>()->SetEnabled(false);
    return g;
  };
}

engine::Prefab MakeItemBoxPrefab() {
  return [](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* g = scene.CreateObject("ItemBox", parent);
    AddShape(g, ShapeKind::Box, {0.8f, 0.5f, 0.6f}, {0.78f, 0.6f, 0.4f, 1}, {0, 0.25f, 0});
    // The shape is 0.5 tall and centred at 0.25, so its base lies on the origin. Scaling y to 0.1
    // flattens it to 0.05 without lifting it off the ground. The slots below are children, so
    // their heights shrink and grow with the box.
    g->transform.SetLocalScale({1, 0.1f, 1});  // grows to full height when packing starts
    auto* box = g->AddComponent<ItemBox>();
    box->animator = g->AddComponent<engine::Animator>();
    // Six slots make a layer, three along x and two along z, and each layer is 0.05 higher; the
    // integer divisions are intended. Slot 0 is at (-0.25, 0.15, -0.15), slot 5 at (0.25, 0.15, 0)
    // and slot 6 starts the second layer at y 0.2. Sixteen slots fill two layers and put four in a
    // third.
    for (int i = 0; i < 16; ++i)
      box->boxPointArray.push_back(MakePoint(scene, "Slot" + std::to_string(i), &g->transform,
                                             {-0.25f + 0.25f * static_cast<float>(i % 3), 0.15f + 0.05f * (i / 6),
                                              -0.15f + 0.15f * static_cast<float>((i / 3) % 2)}));
    return g;
  };
}

// Unlike the other figures, the player has a body that is not set kinematic and a solid collider,
// so walls stop it. The order matters in one place: the hand points must exist before the "max"
// label is hung on them.
PlayerController* BuildPlayer(engine::Scene& scene, Vec3 pos, float rot) {
  engine::GameObject* g = MakeObject(scene, "Player", nullptr, pos, rot);
  g->tag = "Player";
  auto* p = g->AddComponent<PlayerController>();
  p->characterType = CharacterType::Player;
  p->characterNum = 0;
  auto* body = g->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  // Without this a bump against a wall or corner could tip or spin the figure.
  body->freezeRotation = true;
  auto* c = g->AddComponent<engine::SphereCollider>();
  c->radius = 0.4f;
  c->center = {0, 0.5f, 0};
  c->isTrigger = false;
  p->animator = g->AddComponent<engine::Animator>();
  p->model = MakeBody(scene, &g->transform, {0.2f, 0.55f, 0.95f, 1}, "figure.player");
  DrawnByModel(MakeShape(scene, "Cap", &p->model->transform, ShapeKind::Cylinder, {0, 1.45f, 0}, {0.5f, 0.12f, 0.5f},
                         {0.95f, 0.3f, 0.25f, 1}));
  p->hand = MakeObject(scene, "Hand", &g->transform);
  DrawnByModel(
      MakeShape(scene, "Arms", &p->hand->transform, ShapeKind::Box, {0, 0.75f, 0.3f}, {0.7f, 0.12f, 0.3f}, kSkin));
  p->handPoints = MakeHandPoints(scene, &g->transform, 14);
  engine::GameObject* net = MakeObject(scene, "CatchNet", &g->transform, {0, 0, 0.9f});
  MakeShape(scene, "Pole", &net->transform, ShapeKind::Cylinder, {0, 0.8f, 0}, {0.06f, 1.2f, 0.06f}, colors::kWood);
  MakeShape(scene, "Net", &net->transform, ShapeKind::Sphere, {0, 1.3f, 0.3f}, {0.6f, 0.4f, 0.6f},
            {0.9f, 0.9f, 0.9f, 0.7f});
  // The net hangs 0.9 in front of the player and the radius is 0.9, so the catching area runs from
  // the player's own position to 1.8 ahead. The collider sits on the net object, so it works only
  // while the net is active.
  auto* netCollider = net->AddComponent<engine::SphereCollider>();
  netCollider->radius = 0.9f;
  netCollider->center = {0, 0.5f, 0};
  netCollider->isTrigger = true;
  net->tag = "CatchCircle";
  net->SetActive(false);
  p->catchNet = net;
  // The label is a child of the hand points, so its height adds to theirs: 0.75 + 1.25 puts it 2.0
  // above the player's origin.
  engine::GameObject* hands = g->transform.Find("HandPoints")->gameObject();
  p->maxText = MakeLabel(scene, &hands->transform, "MaxText", {0, 1.25f, 0}, "max", {1, 0.3f, 0.3f, 1});
  p->maxText->SetActive(false);
  // One call fills two fields: the canvas to show or hide goes to upgradeImg, and the Text to
  // write into goes to upgradeText.
  p->upgradeImg = MakeLabel(scene, &g->transform, "UpgradeImg", {0, 2.4f, 0}, "", {0.5f, 1, 0.4f, 1}, &p->upgradeText);
  p->upgradeImg->SetActive(false);
  p->pushMoneyEffect = MakeObject(scene, "PushMoneyEffect", &g->transform, {0, 1.0f, 0});
  p->pushMoneyEffect->AddComponent<engine::ParticleEffect>()->color = {0.4f, 0.9f, 0.4f, 1};
  p->pushMoneyEffect->SetActive(false);
  p->speedEffect = MakeObject(scene, "SpeedEffect", &g->transform);
  p->speedEffect->AddComponent<engine::TrailRenderer>()->color = {0.5f, 0.8f, 1.0f, 1};
  p->speedEffect->SetActive(false);
  return p;
}

// `num` goes into the object's name and characterNum, while `employeeNum` is kept apart in its own
// field; the two must not be swapped.
Employee* BuildEmployee(engine::Scene& scene, int num, int employeeNum, Vec3 pos) {
  engine::GameObject* g = MakeObject(scene, "Employee" + std::to_string(num), nullptr, pos);
  auto* e = g->AddComponent<Employee>();
  e->characterType = CharacterType::Employee;
  e->characterNum = num;
  e->employeeNum = employeeNum;
  auto* body = g->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* box = g->AddComponent<engine::BoxCollider>();
  box->size = {0.6f, 1.0f, 0.6f};
  box->center = {0, 0.5f, 0};
  box->isTrigger = true;
  g->tag = "Employee";
  e->boxCollider = box;
  e->pathRequester = g->AddComponent<engine::PathRequester>();
  e->pathMover = g->AddComponent<engine::PathMover>();
  // The mover starts disabled, so a new employee stays at `pos` until other code enables it.
  e->pathMover->SetEnabled(false);
  e->animator = g->AddComponent<engine::Animator>();
  MakeBody(scene, &g->transform, {0.95f, 0.55f, 0.2f, 1}, "figure.employee");
  e->handPoints = MakeHandPoints(scene, &g->transform, 10);
  engine::GameObject* hands = g->transform.Find("HandPoints")->gameObject();
  e->maxText = MakeLabel(scene, &hands->transform, "MaxText", {0, 1.0f, 0}, "max", {1, 0.3f, 0.3f, 1});
  e->maxText->SetActive(false);
  e->employeeUI = MakeLabel(scene, &g->transform, "RecycleMark", {0, 2.2f, 0}, "♻", {0.4f, 0.9f, 0.4f, 1});
  e->employeeUI->SetActive(false);
  e->upgradeImg = MakeLabel(scene, &g->transform, "UpgradeImg", {0, 2.4f, 0}, "", {0.5f, 1, 0.4f, 1}, &e->upgradeText);
  e->upgradeImg->SetActive(false);
  engine::GameObject* effect = MakeObject(scene, "UnlockEffect", &g->transform, {0, 1, 0});
  e->unlockEffect = effect->AddComponent<engine::ParticleEffect>();
  // This camera is a child of the employee and so moves along with the figure. LookAt takes a
  // world position, here a point 1 above the spot where the employee is built.
  e->cvc = MakeObject(scene, "EmployeeCVC", &g->transform, {3, 8, -5});
  e->cvc->transform.LookAt(pos + Vec3{0, 1, 0});
  e->cvc->AddComponent<engine::VirtualCamera>()->priority = 20;
  e->cvc->SetActive(false);
  return e;
}

Cashier* BuildCashier(engine::Scene& scene, int num, engine::Transform* at) {
  // Without a transform the cashier is placed at the world origin. The position is read once, so
  // moving `at` later does not move the cashier.
  Vec3 pos = at ? at->Position() : Vec3{};
  engine::GameObject* g = MakeObject(scene, "Cashier" + std::to_string(num), nullptr, pos, -90);
  auto* c = g->AddComponent<Cashier>();
  c->characterType = CharacterType::Cashier;
  c->characterNum = num;
  c->cashierNum = num;
  MakeBody(scene, &g->transform, {0.6f, 0.3f, 0.75f, 1}, "figure.cashier");
  engine::GameObject* effect = MakeObject(scene, "UnlockEffect", &g->transform, {0, 1, 0});
  c->unlockEffect = effect->AddComponent<engine::ParticleEffect>();
  // The camera has no parent, so its offset is added to the world position by hand. As a child it
  // would have its offset turned by the cashier's -90 degrees and would view the counter from
  // another side.
  c->cvc = MakeObject(scene, "CashierCVC", nullptr, pos + Vec3{4, 8, -5});
  c->cvc->transform.LookAt(pos + Vec3{0, 1, 0});
  c->cvc->AddComponent<engine::VirtualCamera>()->priority = 20;
  c->cvc->SetActive(false);
  return c;
}

engine::Prefab MakeCustomerPrefab(engine::Color shirt) {
  return [shirt](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* g = scene.CreateObject("Customer", parent);
    auto* c = g->AddComponent<Customer>();
    c->characterType = CharacterType::Customer;
    // AddWalker has to come first, because the two GetComponent calls after it fetch the path
    // components that it adds.
    AddWalker(g, 0.35f, "Customer");
    c->pathRequester = g->GetComponent<engine::PathRequester>();
    c->pathMover = g->GetComponent<engine::PathMover>();
    c->animator = g->AddComponent<engine::Animator>();
    MakeBody(scene, &g->transform, shirt, "figure.customer", 0.95f);
    c->handPoints = MakeHandPoints(scene, &g->transform, 16, 0.2f);
    c->itemBoxPoint = MakePoint(scene, "ItemBoxPoint", &g->transform, {0, 0.7f, 0.5f});
    // The cart rolls behind the customer.
    engine::GameObject* cart = MakeObject(scene, "Cart", &g->transform, {0, 0, 0.9f});
    AddShape(cart, ShapeKind::Box, {0.6f, 0.45f, 0.7f}, colors::kMetal, {0, 0.5f, 0});
    auto* cartFollow = cart->AddComponent<Cart>();
    // The cart starts on the same spot as its target point, so it has no distance to make up at
    // first. The point is a child of the customer and turns with it.
    cartFollow->customerTrans = &g->transform;
    cartFollow->tarTrans = MakePoint(scene, "CartPoint", &g->transform, {0, 0, 0.9f});
    c->cart = &cart->transform;
    // The speech bubble with the wanted good and count.
    engine::GameObject* bubble =
        MakeWorldCanvas(scene, "CustomerCanvas", &g->transform, {0, 2.1f, 0}, kBubbleLabelClearance);
    bubble->GetComponent<engine::Canvas>()->holdsPlace = true;  // the labels near it give way
    auto* ui = bubble->AddComponent<CustomerUI>();
    ui->customer = c;
    ui->customerCanvas = bubble;
    // The window holds the icon, the count and the settle mark, while the anger and happy marks
    // hang on the bubble itself. Hiding the window therefore leaves those two free to show.
    engine::GameObject* window = MakeObject(scene, "Window", &bubble->transform);
    window->layer = kUILayer;
    auto* rect = window->AddComponent<engine::UIRect>();
    rect->size = {220, 110};
    window->AddComponent<engine::Image>()->sprite = "bubble";
    ui->customerWindow = window;
    // The icon covers x from -90 to -10 and the count from -15 to 105, both within the window's
    // half width of 110. No sprite is set here; the image is handed to CustomerUI through itemImg.
    engine::GameObject* icon = MakeObject(scene, "ItemImg", &window->transform, {-50, 0, 0});
    icon->layer = kUILayer;
    icon->AddComponent<engine::UIRect>()->size = {80, 80};
    ui->itemImg = icon->AddComponent<engine::Image>();
    ui->itemValueText =
        MakeWorldText(scene, &window->transform, "ItemValue", {45, 0, 0}, "0/0", 44, {0.2f, 0.2f, 0.2f, 1});
    ui->itemValueText->gameObject()->GetComponent<engine::UIRect>()->size = {120, 70};  // inside the bubble
    engine::GameObject* settle = MakeObject(scene, "SettleImg", &window->transform);
    settle->layer = kUILayer;
    settle->AddComponent<engine::UIRect>()->size = {90, 90};
    settle->AddComponent<engine::Image>()->sprite = "icon_settle";
    settle->SetActive(false);
    ui->settleImg = settle;
    engine::GameObject* anger = MakeObject(scene, "AngerImg", &bubble->transform, {0, 90, 0});
    anger->layer = kUILayer;
    anger->AddComponent<engine::UIRect>()->size = {70, 70};
    anger->AddComponent<engine::Image>()->sprite = "icon_anger";
    anger->SetActive(false);
    ui->angerImg = anger;
    // The happy mark shares its place with the anger mark, so the two would cover each other if
    // both were active. At y 90 with a height of 70 their lower edge is at 55, the top edge of the
    // 110 high window.
    engine::GameObject* happy = MakeObject(scene, "HappyImg", &bubble->transform, {0, 90, 0});
    happy->layer = kUILayer;
    happy->AddComponent<engine::UIRect>()->size = {70, 70};
    happy->AddComponent<engine::Image>()->sprite = "icon_happy";
    happy->SetActive(false);
    ui->happyImg = happy;
    c->customerUI = ui;
    return g;
  };
}

// A thief's bag holds four bundles (20 money): about a minute of a counter's takings
// in the middle of the game at a person's pace, so a theft hurts and a caught thief
// is worth the chase, but a thief every one to four minutes does not eat the shop's
// income while the player is busy on the far side of the farm.
constexpr std::int32_t kThiefBag = 4;

engine::Prefab MakeThiefPrefab() {
  return [](engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* g = scene.CreateObject("Thief", parent);
    auto* t = g->AddComponent<Thief>();
    t->characterType = CharacterType::Thief;
    // The limit and the number of hand points below both come from kThiefBag, so each stolen
    // bundle has a point of its own. Change the constant rather than one of the two uses.
    t->maxItemCount = kThiefBag;
    AddWalker(g, 0.35f, "Thief");
    t->pathRequester = g->GetComponent<engine::PathRequester>();
    t->pathMover = g->GetComponent<engine::PathMover>();
    t->pathMover->maxSpeed = 3.5f;
    t->animator = g->AddComponent<engine::Animator>();
    engine::GameObject* model = MakeBody(scene, &g->transform, {0.2f, 0.2f, 0.25f, 1}, "figure.thief");
    DrawnByModel(MakeShape(scene, "Mask", &model->transform, ShapeKind::Box, {0, 1.25f, 0.2f}, {0.46f, 0.12f, 0.1f},
                           {0.05f, 0.05f, 0.05f, 1}));
    t->handPoints = MakeHandPoints(scene, &g->transform, kThiefBag, 0.1f);
    // Over a thief who has stolen: "Thief!" in red, outlined so it reads on any ground.
    engine::Text* shout = nullptr;
    // MakeLabel sets `shout` before it returns, so the text can be given its term key, bold type
    // and outline straight afterwards.
    t->demon = MakeLabel(scene, &g->transform, "Demon", {0, 2.3f, 0}, "", {1, 0.2f, 0.2f, 1}, &shout);
    shout->termKey = "StrThief";
    shout->bold = true;
    shout->outlineColor = {0, 0, 0, 0.85f};
    t->demon->SetActive(false);
    return g;
  };
}
