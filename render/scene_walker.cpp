/*
 * Turns the scene graph into the flat lists the renderer draws. Collect clears the frame, sets
 * both clocks and hands each parentless object to Visit, which recurses with a copied Context, so
 * pose, opacity, canvas and animator reach descendants but not siblings. Visit reads an object's
 * components first for state, then again to emit shapes, effects and UI elements. Trails and pop
 * start times persist between frames, while bursts and hearts are recomputed from a clock. Trails,
 * bursts and pops run on unscaled time, strides and hearts on game time.
 */
#include "render/scene_walker.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/animator.h"

namespace render {

namespace {

using engine::Vec3;

const std::string kIsRun = "IsRun";

// Repeatable noise from 0 to 1 inclusive: the same pair gives the same value each frame, so
// scattered effects need no stored random state.
float Hash01(std::uint64_t a, std::uint64_t b) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// A slider's bar is a descendant named "Fill" when the scene gives it one.
bool HasFillChild(const engine::Transform& t) {
  // Searches the whole subtree and counts inactive objects too.
  for (const engine::Transform* c : t.children()) {
    const std::string& n = c->gameObject()->name;
    if (n == "Fill" || n == "fill" || HasFillChild(*c)) return true;
  }
  return false;
}

void PutInstance(std::vector<ShapeInstance>& list, const Mat4& m, const engine::Color& c) { AddInstance(list, m, c); }

const std::string kIsCarry = "IsCarry";
const std::string kModel = "Model";
const std::string kHappy = "HappyImg";

// A built thing pops: it overshoots while it grows, then wobbles to rest, in dust puffs.
constexpr double kPopSeconds = 0.8;

// Maps 0 to 0 and 1 to 1 but passes 1 on the way: 0.5 gives about 1.09.
float OutBack(float s) {
  const float c1 = 1.70158f, c3 = c1 + 1, u = s - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

// The offset is scaled before it is rotated; the other order would stretch it along the wrong
// axes. Normalizing keeps rounding errors from building up down a deep hierarchy.
SceneWalker::Pose SceneWalker::Pose::Child(const engine::Transform& t) const {
  Pose p;
  p.position = position + rotation * Vec3::Scale(scale, t.localPosition());
  p.rotation = (rotation * t.localRotation()).Normalized();
  p.scale = Vec3::Scale(scale, t.localScale());
  return p;
}

kit::Model SceneWalker::ModelOf(const std::string& material) {
  if (material.empty()) return kit::Model::Plain;
  auto it = models_.find(material);
  if (it == models_.end()) it = models_.emplace(material, kit::ModelNamed(material)).first;
  return it->second;
}

// The casts run once per concrete type and the bits are cached. A derived class gets the bit of
// each listed base it has, so callers test a bit and then use static_cast.
std::uint32_t SceneWalker::KindsOf(const engine::Component* c) {
  const std::type_index type(typeid(*c));
  auto it = kinds_.find(type);
  if (it != kinds_.end()) return it->second;
  std::uint32_t k = 0;
  if (dynamic_cast<const engine::MeshRenderer*>(c)) k |= kMesh;
  if (dynamic_cast<const engine::Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const engine::Image*>(c)) k |= kImage;
  if (dynamic_cast<const engine::Text*>(c)) k |= kText;
  if (dynamic_cast<const engine::Slider*>(c)) k |= kSlider;
  if (dynamic_cast<const engine::FadeGroup*>(c)) k |= kFade;
  if (dynamic_cast<const engine::Animator*>(c)) k |= kAnimator;
  if (dynamic_cast<const engine::ParticleEffect*>(c)) k |= kParticles;
  if (dynamic_cast<const engine::TrailRenderer*>(c)) k |= kTrail;
  if (dynamic_cast<const engine::Camera*>(c)) k |= kCamera;
  if (dynamic_cast<const engine::UIRect*>(c)) k |= kRect;
  kinds_.emplace(type, k);
  return k;
}

// The frame number must advance before the visits, because AddTrail stamps trails with it and the
// sweep below compares against it.
void SceneWalker::Collect(const engine::Scene& scene, FrameData& out) {
  out.Clear();
  ++frame_;
  now_ = scene.time.unscaledTime;
  gameTime_ = scene.time.time;
  out.unscaledTime = now_;
  const Context root;
  for (const auto& obj : scene.objects())
    if (!obj->transform.parent()) Visit(obj.get(), root, out);
  // Forget the trails of objects that are gone or switched off.
  if (frame_ % 60 == 0) {
    // At frame 60 a trail last seen in frame 57 or earlier goes; one seen in frame 58 stays.
    std::erase_if(trails_, [this](const auto& kv) { return kv.second.seenFrame < frame_ - 2; });
    // An entry outlives its pop by at least a second, so a model still short of full size in that
    // time is not taken for a new one.
    std::erase_if(growStart_, [this](const auto& kv) { return now_ - kv.second > kPopSeconds + 1.0; });
  }
}

void SceneWalker::Visit(const engine::GameObject* obj, const Context& parent, FrameData& out) {
  if (obj->isDestroyed() || !obj->activeSelf()) return;
  const engine::Transform& t = obj->transform;
  Context ctx = parent;
  ctx.world = parent.world.Child(t);
  // Tests the canvas inherited from above. An object that carries a world canvas itself starts at
  // the identity pose further down, and its children compose from there.
  const bool inWorldCanvas = ctx.canvas >= 0 && out.canvases[ctx.canvas].worldSpace;
  if (inWorldCanvas) ctx.canvasLocal = parent.canvasLocal.Child(t);
  // Must run before the components are read: it changes the scale that this object's shapes and
  // its children are drawn with.
  if (obj->name == kModel) GrowingModel(obj, ctx, out);
  if (inWorldCanvas && obj->name == kHappy) AddHearts(obj, out.canvases[ctx.canvas].anchor, out);

  std::uint32_t mask = 0;
  const engine::UIRect* rect = nullptr;
  const engine::Slider* slider = nullptr;
  // First pass: settles canvas, opacity, animator and camera before anything is emitted, so these
  // do not depend on where a graphic stands in the component list.
  for (const auto& comp : obj->components()) {
    const engine::Component* c = comp.get();
    if (c->isDestroyed()) continue;
    const std::uint32_t k = KindsOf(c);
    mask |= k;
    if ((k & kRect) && !rect) rect = static_cast<const engine::UIRect*>(c);
    if ((k & kSlider) && !slider && c->enabled()) slider = static_cast<const engine::Slider*>(c);
    if (k & kCanvas) {
      const auto* canvas = static_cast<const engine::Canvas*>(c);
      if (!canvas->enabled()) return;  // a switched-off canvas hides its whole tree
      CanvasInfo& info = out.canvases.emplace_back();
      info.canvas = canvas;
      info.sortingOrder = canvas->sortingOrder;
      info.worldSpace = canvas->worldSpace;
      info.mirrored = canvas->mirrored && !canvas->worldSpace;
      if (canvas->worldSpace) {
        info.anchor = ctx.world.position;
        // The absolute value keeps the size positive under a mirrored parent: world scale 0.01
        // with x scale -2 gives 0.02.
        info.unitScale = canvas->worldScale * std::fabs(ctx.world.scale.x);
        info.screenMargin = canvas->screenMargin;
        info.topMargin = canvas->topMargin;
        info.sideReach = canvas->sideReach;
        info.topReach = canvas->topReach;
        info.keepApart = canvas->keepApart;
        info.holdsPlace = canvas->holdsPlace;
        ctx.canvasLocal = Pose{};
      }
      // Kept as an index, since a pointer into the vector could dangle when a nested canvas makes
      // it grow.
      ctx.canvas = static_cast<int>(out.canvases.size()) - 1;
    }
    // The same product as engine::UISystem::EffectiveAlpha, built on the way down.
    if (k & kFade) ctx.alpha *= static_cast<const engine::FadeGroup*>(c)->alpha;
    if ((k & kAnimator) && c->enabled()) {
      ctx.animator = static_cast<const engine::Animator*>(c);
      if (ctx.animator->GetBool(kIsRun)) {
        // A running figure bobs (twice a stride) and leans forward a little; the game
        // clock drives it so a pause stops it.
        ctx.stride = static_cast<float>(gameTime_) * 6.5f + Hash01(obj->id(), 7) * 6.28f;
        // The sine's absolute value peaks twice per 6.28 of stride. The hash in the stride puts
        // figures out of step with each other, and the lift and lean pass on to the children.
        ctx.world.position.y += 0.07f * std::fabs(std::sin(ctx.stride));
        ctx.world.rotation = ctx.world.rotation * engine::Quat::AngleAxis(6.0f, Vec3::Right());
      }
    }
    // The first enabled main camera met in the walk wins. Its pose comes from the transform, so
    // the bob and pop added to the drawn pose do not move the view.
    if ((k & kCamera) && !out.hasCamera && c->enabled()) {
      const auto* cam = static_cast<const engine::Camera*>(c);
      if (cam->isMain) {
        out.hasCamera = true;
        out.cameraPosition = t.Position();
        out.cameraRotation = t.Rotation();
        out.fieldOfView = cam->fieldOfView;
      }
    }
  }
  // Opacity is tested under a canvas alone; shapes in the world go by their own colour's alpha.
  if (ctx.canvas >= 0 && ctx.alpha <= 0.002f) return;  // faded out: nothing below shows

  // Read again here because the loop above may have just opened a canvas.
  const bool inCanvas = ctx.canvas >= 0;
  const bool worldCanvas = inCanvas && out.canvases[ctx.canvas].worldSpace;
  const Mat4 world = (mask & (kMesh | kImage | kText | kSlider)) ? ctx.world.Matrix() : Mat4{};
  // Keeps the flat part of the matrix: a point (x, y) lands at (a*x + c*y + e, b*x + d*y + f).
  // With scale 2 and position (100, 50), the point (10, 5) lands at (120, 60). World canvases use
  // the pose inside the canvas, screen canvases the full one.
  auto element = [&](UiElement::Kind kind, const engine::Component* c, float fill) {
    const Mat4 m = worldCanvas ? ctx.canvasLocal.Matrix() : world;
    UiElement& e = out.ui.emplace_back();
    e.kind = kind;
    e.component = c;
    e.rect = rect;
    e.a = m.m[0], e.b = m.m[1], e.c = m.m[4], e.d = m.m[5], e.e = m.m[12], e.f = m.m[13];
    e.alpha = ctx.alpha;
    e.fill = fill;
    e.canvas = ctx.canvas;
  };

  if (mask & (kMesh | kParticles | kTrail | kImage | kText)) {
    // Graphics of one object: shapes, then its image, then its text on top.
    for (const auto& comp : obj->components()) {
      const engine::Component* c = comp.get();
      if (c->isDestroyed() || !c->enabled()) continue;
      const std::uint32_t k = KindsOf(c);
      if ((k & kMesh) && !inCanvas) {
        const auto* mr = static_cast<const engine::MeshRenderer*>(c);
        if (mr->color.a <= 0.002f) continue;
        const kit::Model model = ModelOf(mr->material);
        // A shape of this model emits nothing itself, not even a shadow.
        if (model == kit::Model::Part) continue;
        if (model != kit::Model::Plain) {
          kit::Subject subject;
          subject.world = world;
          subject.size = mr->size;
          subject.offset = mr->offset;
          subject.color = mr->color;
          subject.seed = obj->id();
          subject.time = static_cast<float>(gameTime_);
          if (ctx.animator) {
            subject.running = ctx.animator->GetBool(kIsRun);
            subject.carrying = ctx.animator->GetBool(kIsCarry);
            // True when the animator sits on this very object rather than on an ancestor.
            subject.working = ctx.animator->gameObject() == obj;
          }
          subject.stride = ctx.stride;
          kit::Draw(model, subject, out);
          continue;
        }
        // Offset and size apply inside the object's pose, so they turn and scale with it.
        const Mat4 m = world * Mat4::TRS(mr->offset, engine::Quat::Identity(), mr->size);
        // Alpha up to 0.002 was skipped above, and from there to 0.999 a shape is see-through and
        // casts no shadow. Opaque planes cast none either.
        const bool seeThrough = mr->color.a < 0.999f;
        auto& list = seeThrough ? out.transparent : out.opaque;
        PutInstance(list[static_cast<int>(mr->shape)], m, mr->color);
        if (!seeThrough && mr->shape != engine::ShapeKind::Plane) kit::PutShapeShadow(out, m);
      }
      if (k & kParticles) AddParticles(*static_cast<const engine::ParticleEffect*>(c), ctx.world.position, out);
      if (k & kTrail) AddTrail(*static_cast<const engine::TrailRenderer*>(c), ctx.world.position, out);
      if ((k & kImage) && inCanvas) {
        const auto* img = static_cast<const engine::Image*>(c);
        float fill = img->fillAmount;
        // The value is inherited, so it cuts descendants named Fill and not the slider's own
        // image, which is emitted before the value is set below. A full image under a half-way
        // slider gets 0.5.
        if (ctx.sliderFill >= 0 && (obj->name == "Fill" || obj->name == "fill")) fill *= ctx.sliderFill;
        element(UiElement::Kind::Image, c, fill);
      }
    }
  }
  // Placed after the object's images and before its texts, so a generated bar lies between them in
  // the list.
  if (slider && inCanvas) {
    ctx.sliderFill = engine::Clamp01(slider->Normalized());
    if (!HasFillChild(t)) element(UiElement::Kind::SliderFill, slider, ctx.sliderFill);
  }
  if ((mask & kText) && inCanvas)
    for (const auto& comp : obj->components()) {
      const engine::Component* c = comp.get();
      if (!c->isDestroyed() && c->enabled() && (KindsOf(c) & kText)) element(UiElement::Kind::Text, c, 1);
    }

  for (const engine::Transform* child : t.children()) Visit(child->gameObject(), ctx, out);
}

// Growth is read off the local scale: equal axes strictly between 0 and 0.999. The context is
// changed in place, so the pop affects the drawing and leaves the scene's transform alone.
void SceneWalker::GrowingModel(const engine::GameObject* obj, Context& ctx, FrameData& out) {
  const Vec3 ls = obj->transform.localScale();
  const bool growing = ls.x > 0 && ls.x < 0.999f && std::fabs(ls.x - ls.y) < 1e-3f && std::fabs(ls.x - ls.z) < 1e-3f;
  // Spares the lookup when nothing is popping.
  if (!growing && growStart_.empty()) return;
  auto it = growStart_.find(obj->id());
  // A model first seen at full size gets no entry and so never pops.
  if (growing && it == growStart_.end()) it = growStart_.emplace(obj->id(), now_).first;
  if (it == growStart_.end()) return;
  const float age = static_cast<float>(now_ - it->second);
  if (age > kPopSeconds || age < 0) return;
  float k = 1;
  // The pose already contains the local scale, so dividing by it leaves the eased scale in its
  // place: at 0.5 the factor is about 2.18 and the model is drawn at 1.09. Growing implies a scale
  // above zero, which the division needs.
  if (growing)
    k = OutBack(ls.x) / ls.x;
  else  // grown: a short wobble to rest
    k = 1 + 0.12f * std::sin(age * 22.0f) * std::exp(-age * 6.0f);
  ctx.world.scale = ctx.world.scale * k;
  // Dust puffs rolling out from the foot.
  const float f = age / static_cast<float>(kPopSeconds);
  const Vec3 at = ctx.world.position;
  auto& spheres = out.transparent[static_cast<int>(engine::ShapeKind::Sphere)];
  for (int i = 0; i < 10; ++i) {
    // Ten puffs 36 degrees apart, each shifted by up to 10.8 degrees. They spread from radius 1.2
    // to 3.4 while they shrink and fade out.
    const float a = 6.2832f * (static_cast<float>(i) + 0.3f * Hash01(obj->id(), i)) / 10;
    const float r = 1.2f + 2.2f * f;
    const float size = 0.9f * (1 - f) + 0.25f;
    PutInstance(spheres,
                Mat4::TRS(at + Vec3{std::cos(a) * r, 0.25f + 0.7f * f, std::sin(a) * r}, engine::Quat::Identity(),
                          Vec3{size, size * 0.8f, size}),
                {1, 0.98f, 0.92f, 0.7f * (1 - f)});
  }
}

void SceneWalker::AddHearts(const engine::GameObject* obj, const Vec3& anchor, FrameData& out) {
  // Three hearts rising and swaying beside the happy face, one after another; on the
  // game clock, so a pause (an open panel) holds them still with the rest of the world.
  for (int i = 0; i < 3; ++i) {
    // Each heart loops every 1.25 seconds, a third of a loop from the next; the hash shifts the
    // whole group per face.
    const float f = static_cast<float>(std::fmod(gameTime_ * 0.8 + i / 3.0 + Hash01(obj->id(), 9), 1.0));
    const float side = (i - 1) * 0.45f + 0.12f * std::sin(f * 9.0f + static_cast<float>(i));
    // A heart rises from 0.4 to 1.6 above the anchor and shrinks from 0.5 to 0.3 before it starts
    // again at the bottom.
    const Mat4 at = Mat4::TRS(anchor + Vec3{side, 0.4f + 1.2f * f, -0.2f}, engine::Quat::Identity(),
                              Vec3::One() * (0.5f * (1 - 0.4f * f)));
    kit::PutHeart(out, at);
  }
}

// Each position follows directly from the burst's age, so nothing is stored and frame rate does
// not change the paths.
void SceneWalker::AddParticles(const engine::ParticleEffect& p, const Vec3& origin, FrameData& out) {
  const double age = now_ - p.playedAt();
  // A zero duration must leave here, before the division below.
  if (age < 0 || age >= p.duration || p.duration <= 0) return;
  const float tt = static_cast<float>(age);
  const float k = tt / p.duration;
  // Mixing in the start time makes a replay on the same object scatter differently.
  const std::uint64_t seed = p.gameObject()->id() * 131 + static_cast<std::uint64_t>(p.playedAt() * 1000.0);
  auto& stars = out.opaque[kPetalsMesh];
  for (int i = 0; i < kParticlesPerBurst; ++i) {
    const float angle = 6.2832f * (static_cast<float>(i) + Hash01(seed, i)) / kParticlesPerBurst;
    const float out0 = 1.5f + 2.0f * Hash01(seed, i + 100);
    const float up = 3.0f + 2.5f * Hash01(seed, i + 200);
    // Flight under gravity, half of 9.8 being 4.9: an upward speed of 4 peaks about 0.82 above the
    // origin after 0.41 seconds.
    const Vec3 pos = origin + Vec3{std::cos(angle) * out0 * tt, up * tt - 4.9f * tt * tt, std::sin(angle) * out0 * tt};
    const float size = 0.3f * (1.0f - k) + 0.04f;
    const float shade = 0.8f + 0.4f * Hash01(seed, i + 300);
    const engine::Color c{std::min(1.0f, p.color.r * shade), std::min(1.0f, p.color.g * shade),
                          std::min(1.0f, p.color.b * shade), 1};
    const engine::Quat spin = engine::Quat::Euler(tt * 300.0f + static_cast<float>(i) * 40, tt * 200.0f, 0);
    PutInstance(stars, Mat4::TRS(pos, spin, Vec3{size, size * 0.5f, size}), c);
  }
}

void SceneWalker::AddTrail(const engine::TrailRenderer& tr, const Vec3& pos, FrameData& out) {
  Trail& trail = trails_[tr.gameObject()->id()];
  trail.seenFrame = frame_;
  // Drop points older than the trail's time (they are kept oldest first).
  int keep = 0;
  // Compacts in place; the write index never passes the read index, so no unread point is
  // overwritten.
  for (int i = 0; i < trail.count; ++i)
    if (now_ - trail.points[i].time < tr.time) trail.points[keep++] = trail.points[i];
  trail.count = keep;
  // A new point needs more than 0.05 units of movement (0.0025 is its square), so an object at
  // rest adds none and its trail runs out.
  const bool moved = trail.count == 0 || (trail.points[trail.count - 1].position - pos).SqrLength() > 0.0025f;
  if (moved) {
    // The array is full: the oldest point makes room, which keeps the order and stops the write
    // below from running past the end.
    if (trail.count == kMaxTrailPoints) {
      for (int i = 1; i < trail.count; ++i) trail.points[i - 1] = trail.points[i];
      --trail.count;
    }
    trail.points[trail.count++] = {pos, now_};
  }
  // A trail of twinkling stars.
  auto& stars = out.opaque[kPetalsMesh];
  // The newest point is left out, so a trail needs two points before a star shows.
  for (int i = 0; i + 1 < trail.count; ++i) {
    const float age = static_cast<float>(now_ - trail.points[i].time) / std::max(tr.time, 1e-3f);
    const float size = 0.3f * (1.0f - age) + 0.04f;
    const engine::Quat spin =
        engine::Quat::Euler(70.0f, static_cast<float>(now_) * 240.0f + static_cast<float>(i) * 50, 0);
    PutInstance(stars, Mat4::TRS(trail.points[i].position, spin, Vec3{size, size * 0.5f, size}), tr.color);
  }
}

}  // namespace render
