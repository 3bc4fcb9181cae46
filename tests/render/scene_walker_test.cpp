// Gathering a frame's draw data from the scene graph (no display needed).
#if defined(FTS_HAVE_RENDER)
#include "render/scene_walker.h"

#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "render/demo_scene.h"

namespace {

using engine::GameObject;
using engine::ShapeKind;
using engine::Vec3;

// Each test builds objects in scene, calls Collect and reads frame. The same walker and frame
// serve every Collect of a test, so effects that build up over time can be followed, and each
// Collect replaces the previous lists instead of adding to them.
class SceneWalkerTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  render::SceneWalker walker;
  render::FrameData frame;

  // The colour's alpha picks the list the shape ends up in: 1 goes to opaque, a value between to
  // transparent, and 0 to neither. The scene owns the returned object.
  GameObject* Mesh(const char* name, engine::Transform* parent, ShapeKind kind = ShapeKind::Box,
                   engine::Color color = {1, 0, 0, 1}) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* mr = o->AddComponent<engine::MeshRenderer>();
    mr->shape = kind;
    mr->color = color;
    return o;
  }
  // Adds a bare rect, which draws nothing by itself. A test must add an Image, Text or Slider
  // before the object yields an element in frame.ui.
  GameObject* Ui(const char* name, engine::Transform* parent) {
    GameObject* o = scene.CreateObject(name, parent);
    o->AddComponent<engine::UIRect>();
    return o;
  }
  // Counts opaque shapes only; tests that expect transparent ones look in frame.transparent.
  std::size_t Count(ShapeKind k) const { return frame.opaque[static_cast<int>(k)].size(); }
  // Particle and trail stars are filed under their own mesh index in the opaque lists, not under a
  // ShapeKind.
  std::size_t Stars() const { return frame.opaque[render::kPetalsMesh].size(); }
  void Collect() { walker.Collect(scene, frame); }
};

TEST_F(SceneWalkerTest, SkipsInactiveObjectsAndDisabledRenderers) {
  GameObject* root = Mesh("Root", nullptr);
  Mesh("Shown", &root->transform, ShapeKind::Sphere);
  GameObject* off = Mesh("Off", &root->transform, ShapeKind::Sphere);
  // This object is active itself and must vanish only because its parent is switched off.
  Mesh("UnderOff", &off->transform, ShapeKind::Sphere);
  off->SetActive(false);
  Mesh("Disabled", &root->transform, ShapeKind::Cone)->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  Mesh("Glass", &root->transform, ShapeKind::Cylinder, {1, 1, 1, 0.4f});
  Mesh("Invisible", &root->transform, ShapeKind::Capsule, {1, 1, 1, 0});
  Collect();
  EXPECT_EQ(Count(ShapeKind::Box), 1u);
  EXPECT_EQ(Count(ShapeKind::Sphere), 1u);
  EXPECT_EQ(Count(ShapeKind::Cone), 0u);
  EXPECT_EQ(frame.transparent[static_cast<int>(ShapeKind::Cylinder)].size(), 1u);
  // The three are Root's box, the sphere Shown and the see-through cylinder Glass.
  EXPECT_EQ(frame.ShapeCount(), 3u);
  off->SetActive(true);
  Collect();
  // Off and UnderOff come back beside Shown. A list not cleared between the two calls would hold 4
  // spheres here.
  EXPECT_EQ(Count(ShapeKind::Sphere), 3u);
}

TEST_F(SceneWalkerTest, WorldMatricesMatchTheTransforms) {
  GameObject* a = scene.CreateObject("A");
  a->transform.SetLocalPosition({3, 1, -2});
  a->transform.SetLocalEulerAngles({0, 30, 0});
  a->transform.SetLocalScale({2, 1, 0.5f});
  // B is turned under a parent that is turned and scaled unevenly, which shears it. No single
  // position, rotation and scale can express that, so the result is right only if the whole
  // matrices are multiplied.
  GameObject* b = Mesh("B", &a->transform);
  b->transform.SetLocalPosition({1, 2, 3});
  b->transform.SetLocalEulerAngles({10, 45, 5});
  auto* mr = b->GetComponent<engine::MeshRenderer>();
  mr->size = {1, 2, 3};
  mr->offset = {0, 0.5f, 0};
  Collect();
  ASSERT_EQ(Count(ShapeKind::Box), 1u);
  render::Mat4 m;
  std::copy(frame.opaque[0][0].model, frame.opaque[0][0].model + 16, m.m);
  for (const Vec3 corner : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, 0.2f, 0.1f}, Vec3{0, 0, 0}}) {
    // A unit shape is first scaled by size and then moved by offset. Corner (0.5, 0.5, 0.5) with
    // size (1, 2, 3) and offset (0, 0.5, 0) becomes (0.5, 1.5, 1.5), and the transform is applied
    // after that.
    const Vec3 shapeLocal = Vec3::Scale(corner, mr->size) + mr->offset;
    const Vec3 expected = b->transform.TransformPoint(shapeLocal);
    const Vec3 got = m.TransformPoint(corner);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
  }
}

TEST_F(SceneWalkerTest, FadeGroupsMultiplyLikeEffectiveAlphaAndZeroHidesTheTree) {
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* outer = Ui("Outer", &canvas->transform);
  outer->AddComponent<engine::FadeGroup>()->alpha = 0.5f;
  GameObject* inner = Ui("Inner", &outer->transform);
  inner->AddComponent<engine::FadeGroup>()->alpha = 0.6f;
  GameObject* img = Ui("Img", &inner->transform);
  img->AddComponent<engine::Image>();
  Collect();
  ASSERT_EQ(frame.ui.size(), 1u);
  EXPECT_FLOAT_EQ(frame.ui[0].alpha, engine::UISystem::EffectiveAlpha(img));
  // The groups multiply down the tree: 0.5 * 0.6 = 0.3.
  EXPECT_FLOAT_EQ(frame.ui[0].alpha, 0.3f);
  // With one factor at 0 the product is 0, and the image is left out of the list instead of being
  // kept with alpha 0.
  inner->GetComponent<engine::FadeGroup>()->alpha = 0;
  Collect();
  EXPECT_TRUE(frame.ui.empty());
}

TEST_F(SceneWalkerTest, UiElementsInHierarchyOrderWithTheirCanvas) {
  GameObject* back = scene.CreateObject("Back");
  // The canvas walked first gets the higher sorting order, so a list sorted by canvas order would
  // fail the checks below. The walker keeps hierarchy order and passes sortingOrder along.
  back->AddComponent<engine::Canvas>()->sortingOrder = 5;
  GameObject* front = scene.CreateObject("Front");
  front->AddComponent<engine::Canvas>()->sortingOrder = -1;
  GameObject* panel = Ui("Panel", &back->transform);
  panel->transform.SetLocalPosition({540, 900, 0});
  panel->AddComponent<engine::Image>()->sprite = "panel";
  GameObject* label = Ui("Label", &panel->transform);
  label->transform.SetLocalPosition({10, 20, 0});
  label->AddComponent<engine::Text>()->text = "Hi";
  GameObject* hiddenText = Ui("Hidden", &panel->transform);
  hiddenText->AddComponent<engine::Text>()->SetEnabled(false);
  Ui("Other", &front->transform)->AddComponent<engine::Image>();
  Collect();
  ASSERT_EQ(frame.canvases.size(), 2u);
  ASSERT_EQ(frame.ui.size(), 3u);
  EXPECT_EQ(frame.ui[0].kind, render::UiElement::Kind::Image);
  EXPECT_EQ(frame.ui[1].kind, render::UiElement::Kind::Text);
  // An element's canvas is an index into frame.canvases, and elements under the same canvas share
  // one entry.
  EXPECT_EQ(frame.ui[0].canvas, frame.ui[1].canvas);
  EXPECT_EQ(frame.canvases[frame.ui[0].canvas].sortingOrder, 5);
  EXPECT_EQ(frame.canvases[frame.ui[2].canvas].sortingOrder, -1);
  // A screen element's pose is its world position in reference units.
  EXPECT_FLOAT_EQ(frame.ui[1].e, label->transform.Position().x);
  // The label's own (10, 20) is added to the panel's (540, 900), so e and f come to 550 and 920.
  EXPECT_FLOAT_EQ(frame.ui[1].f, label->transform.Position().y);
  // A switched-off canvas hides everything under it.
  back->GetComponent<engine::Canvas>()->SetEnabled(false);
  Collect();
  // Only Other, under the Front canvas, is left.
  EXPECT_EQ(frame.ui.size(), 1u);
}

TEST_F(SceneWalkerTest, WorldCanvasElementsSitAroundTheAnchorInReferenceUnits) {
  GameObject* label = scene.CreateObject("Label");
  label->transform.SetLocalPosition({4, 2, 6});
  label->transform.SetLocalScale({2, 2, 2});
  auto* c = label->AddComponent<engine::Canvas>();
  c->worldSpace = true;
  c->worldScale = 0.01f;
  GameObject* price = Ui("Price", &label->transform);
  price->transform.SetLocalPosition({30, -10, 0});
  price->AddComponent<engine::Text>()->text = "$10";
  Collect();
  ASSERT_EQ(frame.canvases.size(), 1u);
  EXPECT_TRUE(frame.canvases[0].worldSpace);
  EXPECT_FLOAT_EQ(frame.canvases[0].anchor.x, 4);
  EXPECT_FLOAT_EQ(frame.canvases[0].anchor.z, 6);
  // The object's scale and the canvas's worldScale are multiplied: 2 * 0.01 = 0.02 world units for
  // each reference unit.
  EXPECT_FLOAT_EQ(frame.canvases[0].unitScale, 0.02f);
  ASSERT_EQ(frame.ui.size(), 1u);
  // The element keeps its own 30 and -10. The label's position and scale are not mixed in, since
  // anchor and unitScale already carry them.
  EXPECT_FLOAT_EQ(frame.ui[0].e, 30);
  EXPECT_FLOAT_EQ(frame.ui[0].f, -10);
}

TEST_F(SceneWalkerTest, SliderFillsItsFillChildOrDrawsItsOwnBar) {
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* plain = Ui("Plain", &canvas->transform);
  auto* s1 = plain->AddComponent<engine::Slider>();
  s1->maxValue = 4;
  // A value of 1 out of 4 fills a quarter of the bar, the 0.25 expected below.
  s1->SetValue(1);
  GameObject* styled = Ui("Styled", &canvas->transform);
  styled->AddComponent<engine::Slider>()->SetValue(0.5f);
  GameObject* area = Ui("FillArea", &styled->transform);
  GameObject* fill = Ui("Fill", &area->transform);
  // The child's own fill is multiplied by the slider's value: 0.8 * 0.5 = 0.4. Fill sits below
  // FillArea, so it must be found deeper than the slider's direct children.
  fill->AddComponent<engine::Image>()->fillAmount = 0.8f;
  Collect();
  // One element per slider: a slider with a fill child must not draw its own bar as well.
  ASSERT_EQ(frame.ui.size(), 2u);
  EXPECT_EQ(frame.ui[0].kind, render::UiElement::Kind::SliderFill);
  EXPECT_FLOAT_EQ(frame.ui[0].fill, 0.25f);
  EXPECT_EQ(frame.ui[1].kind, render::UiElement::Kind::Image);
  EXPECT_FLOAT_EQ(frame.ui[1].fill, 0.4f);
}

// A burst and a trail sparkle: little stars.
TEST_F(SceneWalkerTest, ParticlesShowOnlyWhilePlaying) {
  GameObject* fx = scene.CreateObject("Fx");
  auto* p = fx->AddComponent<engine::ParticleEffect>();
  p->duration = 0.5f;
  // Time passes before Play is called, to show that an effect does not start by itself.
  scene.Frame(0.1f);
  Collect();
  EXPECT_EQ(Stars(), 0u);
  p->Play();
  scene.Frame(0.1f);
  Collect();
  EXPECT_EQ(Stars(), static_cast<std::size_t>(render::SceneWalker::kParticlesPerBurst));
  // Together with the frame above, 0.6 s have passed since Play, which is more than the 0.5 s
  // duration.
  scene.Run(0.5f, 0.1f);
  Collect();
  EXPECT_EQ(Stars(), 0u);
}

TEST_F(SceneWalkerTest, TrailsFollowMovementAndFade) {
  GameObject* runner = scene.CreateObject("Runner");
  runner->AddComponent<engine::TrailRenderer>()->time = 0.3f;
  // Ten frames of 0.02 s make 0.2 s, less than the trail's 0.3 s, so even the oldest dots are
  // still alive when they are counted.
  for (int i = 0; i < 10; ++i) {
    runner->transform.SetLocalPosition(runner->transform.localPosition() + engine::Vec3{0.2f, 0, 0});
    scene.Frame(0.02f);
    Collect();
  }
  const std::size_t moving = Stars();
  EXPECT_GE(moving, 8u);
  for (int i = 0; i < 30; ++i) {  // standing still for 0.6 s: the dots fade away
    scene.Frame(0.02f);
    Collect();
  }
  EXPECT_EQ(Stars(), 0u);
}

// A spot being built pops: while its model grows it is drawn a little past its size,
// dust puffs roll out from its foot, and a moment after it has grown they are gone.
TEST_F(SceneWalkerTest, AGrowingModelPopsInDustPuffsThatSettle) {
  GameObject* area = scene.CreateObject("Area");
  GameObject* model = scene.CreateObject("Model", &area->transform);
  Mesh("Body", &model->transform);
  // No object here is a see-through sphere, so any found in this list are the puffs.
  auto puffs = [this] { return frame.transparent[static_cast<int>(ShapeKind::Sphere)].size(); };
  // Element 0 of the column-major matrix is the x scale while nothing is turned, and so the drawn
  // width of the unit box. at(0) throws if the box was not collected.
  auto drawnWidth = [this] { return frame.opaque[static_cast<int>(ShapeKind::Box)].at(0).model[0]; };
  scene.Frame(0.02f);
  Collect();
  EXPECT_EQ(puffs(), 0u) << "a model at rest puffs";
  // Changing the scale is all it takes to start the pop; the test sets no other state.
  model->transform.SetLocalScale(Vec3::One() * 0.8f);
  scene.Frame(0.02f);
  Collect();
  EXPECT_GT(puffs(), 0u);
  EXPECT_GT(drawnWidth(), 0.8f) << "a growing model is drawn past its size";
  model->transform.SetLocalScale(Vec3::One());
  for (int i = 0; i < 60; ++i) {  // 1.2 s after it has grown
    scene.Frame(0.02f);
    Collect();
  }
  EXPECT_EQ(puffs(), 0u);
  // The extra size must be gone completely, so that a finished model is drawn at its true scale.
  EXPECT_FLOAT_EQ(drawnWidth(), 1.0f);
}

TEST_F(SceneWalkerTest, RunningFiguresBobAndStandingOnesDoNot) {
  GameObject* fig = scene.CreateObject("Figure");
  auto* anim = fig->AddComponent<engine::Animator>();
  Mesh("Body", &fig->transform);
  float maxLift = 0;
  for (int i = 0; i < 30; ++i) {
    scene.Frame(0.02f);
    Collect();
    // Element 13 of the column-major matrix is the height. The maximum is kept over 30 frames
    // because a single frame could catch the figure at the bottom of its bob.
    maxLift = std::max(maxLift, frame.opaque[0][0].model[13]);
  }
  EXPECT_EQ(maxLift, 0.0f);
  anim->SetBool("IsRun", true);
  for (int i = 0; i < 30; ++i) {
    scene.Frame(0.02f);
    Collect();
    maxLift = std::max(maxLift, frame.opaque[0][0].model[13]);
  }
  // maxLift was exactly 0 after the standing frames, so whatever it holds now comes from running.
  EXPECT_GT(maxLift, 0.03f);
}

TEST_F(SceneWalkerTest, AHappyFacesHeartsRiseWhileTheGameRunsAndHoldStillInAPause) {
  GameObject* bubble = scene.CreateObject("Bubble");
  bubble->AddComponent<engine::Canvas>()->worldSpace = true;
  Ui("HappyImg", &bubble->transform)->AddComponent<engine::Image>();
  // The lambda returns a copy of the list. before and paused therefore keep their old heights
  // while later Collect calls refill frame.
  auto hearts = [this] { return frame.opaque[static_cast<int>(ShapeKind::Sphere)]; };
  scene.Frame(0.02f);
  Collect();
  ASSERT_EQ(hearts().size(), 6u) << "three hearts of two spheres each";
  const auto before = hearts();
  scene.Frame(0.1f);
  Collect();
  int moved = 0;
  // Each comparison adds 0 or 1. Matching by index works only because the hearts come in the same
  // order in every frame.
  for (std::size_t k = 0; k < before.size(); ++k) moved += hearts()[k].model[13] != before[k].model[13];
  EXPECT_EQ(moved, 6) << "the hearts rise";
  scene.time.timeScale = 0;  // an open panel pauses the game
  const auto paused = hearts();
  for (int i = 0; i < 5; ++i) {
    scene.Frame(0.1f);
    Collect();
    // Frames and Collect calls go on during the pause, so exact equality shows that the hearts
    // follow scaled time and not the number of calls.
    for (std::size_t k = 0; k < paused.size(); ++k) EXPECT_EQ(hearts()[k].model[13], paused[k].model[13]);
  }
}

TEST_F(SceneWalkerTest, TheDemoSceneHasACameraShapesAndUi) {
  const render::DemoScene demo = render::BuildDemoScene(scene);
  Collect();
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_EQ(frame.cameraPosition, demo.camera->transform.Position());
  EXPECT_GT(frame.ShapeCount(), 30u);
  EXPECT_GT(frame.ui.size(), 10u);
  bool titleFound = false;
  // The title is recognised by the object that owns the text component, so its wording and its
  // place in the list do not matter.
  for (const auto& e : frame.ui)
    titleFound |= e.kind == render::UiElement::Kind::Text && e.component->gameObject() == demo.title;
  EXPECT_TRUE(titleFound);
}

TEST_F(SceneWalkerTest, ASteadySceneIsCollectedWithoutAllocating) {
  render::BuildDemoScene(scene);
  render::AddCrowd(scene, 300, 10);
  for (int i = 0; i < 5; ++i) {  // the buffers and the trail history settle
    scene.Frame(1.0f / 60.0f);
    Collect();
  }
  long allocations = 0;
  for (int i = 0; i < 120; ++i) {
    scene.Frame(1.0f / 60.0f);
    // Counting starts after scene.Frame, so what the game logic allocates is left out and only
    // Collect is measured.
    render_test::AllocationCount count;
    Collect();
    allocations += count.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(frame.ShapeCount(), 300u);
  // The 0 above would mean nothing if the counter were not working. The vector object and its
  // buffer of 8 ints are two allocations, and the delete is not counted.
  render_test::AllocationCount probe;  // the counter does see allocations
  auto* p = new std::vector<int>(8);
  delete p;
  EXPECT_EQ(probe.count(), 2);
}

}  // namespace
#endif
