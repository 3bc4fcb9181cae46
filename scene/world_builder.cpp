/*
 * Builds world objects on top of MakeObject, which creates, places and turns them; the other
 * functions then add a shape, a collider, a canvas or a text. Functions named Add work on an
 * object the caller already has, while the Make ones create a new one under the given parent.
 * Layers are set here for solid bodies and labels only, so a trigger pad's layer is up to its
 * caller.
 */
#include "scene/world_builder.h"

engine::GameObject* MakeObject(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               engine::Vec3 localPos, float yRotation) {
  engine::GameObject* g = scene.CreateObject(name, parent);
  g->transform.SetLocalPosition(localPos);
  if (yRotation != 0) g->transform.SetLocalRotation(engine::Quat::Euler(0, yRotation, 0));
  return g;
}

engine::MeshRenderer* AddShape(engine::GameObject* obj, engine::ShapeKind kind, engine::Vec3 size, engine::Color color,
                               engine::Vec3 offset) {
  auto* m = obj->AddComponent<engine::MeshRenderer>();
  m->shape = kind;
  m->size = size;
  m->color = color;
  // The offset goes to the renderer, not the transform, so children and colliders keep the
  // object's own origin.
  m->offset = offset;
  return m;
}

engine::GameObject* MakeShape(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                              engine::ShapeKind kind, engine::Vec3 localPos, engine::Vec3 size, engine::Color color) {
  engine::GameObject* g = MakeObject(scene, name, parent, localPos);
  AddShape(g, kind, size, color);
  return g;
}

engine::BoxCollider* AddTriggerBox(engine::GameObject* obj, engine::Vec3 size, const std::string& tag,
                                   engine::Vec3 center) {
  auto* c = obj->AddComponent<engine::BoxCollider>();
  c->size = size;
  c->center = center;
  c->isTrigger = true;
  // The tag belongs to the whole object, so a second box with another tag would replace the first
  // one's; an empty tag leaves it as it is.
  if (!tag.empty()) obj->tag = tag;
  return c;
}

engine::GameObject* MakeSolid(engine::Scene& scene, engine::Transform* parent, engine::Vec3 localPos,
                              engine::Vec3 size) {
  engine::GameObject* g = MakeObject(scene, "Solid", parent, localPos);
  // The body gets no mesh, so whatever should be visible there has to be made separately.
  g->layer = kObstacleLayer;
  auto* c = g->AddComponent<engine::BoxCollider>();
  c->size = size;
  c->isTrigger = false;
  return g;
}

engine::Transform* MakePoint(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                             engine::Vec3 localPos, float yRotation) {
  // The transform is part of its object, so the pointer is good only while that object lives.
  return &MakeObject(scene, name, parent, localPos, yRotation)->transform;
}

engine::GameObject* MakeWorldCanvas(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                    engine::Vec3 localPos, LabelClearance clear) {
  engine::GameObject* g = MakeObject(scene, name, parent, localPos);
  g->layer = kUILayer;
  auto* c = g->AddComponent<engine::Canvas>();
  c->worldSpace = true;
  // One canvas unit is a hundredth of a world unit: a label 300 wide spans 3 units at scale 1.
  c->worldScale = 0.01f;
  c->screenMargin = clear.side;
  c->topMargin = clear.top;
  // One margin above zero is enough to keep the label apart from others, but each reach is set
  // only with its own margin. kPadLabelClearance {370, 220} sets both, giving reaches of 200 and
  // 170; the default {0, 0} sets neither.
  c->keepApart = clear.side > 0 || clear.top > 0;
  if (clear.side > 0) c->sideReach = kSideBarReach;
  if (clear.top > 0) c->topReach = kMoneyCounterReach;
  return g;
}

engine::Text* MakeWorldText(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                            engine::Vec3 localPos, const std::string& text, float fontSize, engine::Color color) {
  engine::GameObject* g = MakeObject(scene, name, parent, localPos);
  g->layer = kUILayer;
  auto* r = g->AddComponent<engine::UIRect>();
  r->size = {300, 100};
  auto* t = g->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->outlineColor = {0, 0, 0, 0.6f};
  return t;
}
