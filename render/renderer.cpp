#include "render/renderer.h"

#include <cmath>

#include "engine/localization.h"
#include "engine/log.h"
#include "render/culling.h"
#include "render/gl.h"
#include "render/reference_mapping.h"

namespace render {

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  // The world's program and meshes wait for the first frame with a world in it: the
  // loading screen, the first picture a start shows, has none.
  if (!r->ui_.Init(error)) return nullptr;
  if (!r->text_.hasFonts() && error) *error = "no fonts found: texts will not show";
  return r;
}

void Renderer::DrawLetterboxed(const engine::Scene& scene, int framebufferWidth, int framebufferHeight) {
  const PictureRect r = FitPortrait(framebufferWidth, framebufferHeight);
  if (r.width != framebufferWidth || r.height != framebufferHeight) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // GL counts rows from the bottom.
  Draw(scene, r.width, r.height, r.x, framebufferHeight - r.y - r.height);
}

void Renderer::Draw(const engine::Scene& scene, int width, int height, int x, int y) {
  if (width <= 0 || height <= 0) return;
  text_.SetLanguageHint(languageHint_.empty() ? engine::Localization::CurrentLanguage() : languageHint_);
  text_.BeginFrame();
  walker_.Collect(scene, frame_);
  if (worldState_ == WorldState::Waiting && frame_.ShapeCount() > 0) {
    std::string error;
    worldState_ = world_.Init(&error) ? WorldState::Ready : WorldState::Failed;
    if (worldState_ == WorldState::Failed) engine::Log::Write("render: the world cannot be drawn: " + error);
  }

  engine::Vec3 eye = frame_.cameraPosition;
  engine::Quat look = frame_.cameraRotation;
  float fov = frame_.fieldOfView;
  if (!frame_.hasCamera) {
    // No main camera: look at the origin from above and behind.
    eye = {0, 14, -14};
    look = engine::Quat::LookRotation(engine::Vec3{0, -1, 1});
    fov = 40;
  }
  // The drawn eye eases after the camera (the game's own camera, which the headless game
  // also runs, follows the player rigidly); a cut, a long frame or a pause snaps it.
  const double dt = frame_.unscaledTime - drawnEyeTime_;
  if (drawnEyeTime_ < 0 || dt <= 0 || dt > 0.25 || (eye - drawnEye_).SqrLength() > 36.0f) {
    drawnEye_ = eye;
  } else if ((eye - drawnEye_).SqrLength() < 1e-6f) {
    // Within a millimetre: there, so a still camera gives the same view frame after frame.
    drawnEye_ = eye;
  } else {
    drawnEye_ = drawnEye_ + (eye - drawnEye_) * (1.0f - std::exp(-9.0f * static_cast<float>(dt)));
  }
  drawnEyeTime_ = frame_.unscaledTime;
  eye = drawnEye_;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Mat4 viewProjection = Mat4::Perspective(fov, aspect, 0.3f, 500.0f) * Mat4::ViewFromCamera(eye, look);

  CullView cull;
  cull.viewProjection = viewProjection;
  cull.pixelsAtUnitDepth = static_cast<float>(height) * 0.5f / std::tan(fov * engine::kDeg2Rad * 0.5f);
  // The same things take the full mesh at every window size: llvmpipe pays per triangle,
  // and a big window is no faster at setting them up.
  cull.detailPixels = 20.0f * static_cast<float>(height) / 960.0f;
  stats_.culled = static_cast<int>(CullFrame(frame_, cull));

  // The interface first (its texts rasterized, the dimming of an open panel known),
  // then drawn around the world: its solid insides before it, the rest over it.
  ui_.Prepare(frame_, viewProjection, eye, look, fov, ReferenceMapping::ForWindow(width, height), text_);
  glViewport(x, y, width, height);
  // The clear would otherwise wipe the letterbox bars too.
  glScissor(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
  const engine::Color sky = SkyColor();
  const float dim = ui_.dim();
  glClearColor(sky.r * dim, sky.g * dim, sky.b * dim, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The ground layer is painted without depth, so the interface's solid insides come
  // after it (covering it) and before the standing world (hiding it behind them).
  const bool world = worldState_ == WorldState::Ready;
  stats_.worldHolePixels = 0;
  // Under a panel's solid inside the world would only be painted over (the ground) or
  // fail the depth test (what stands on it): it is drawn around it, strip by strip (the
  // scissor costs the rasterizer nothing per pixel).
  int hole[4];
  const bool holed = world && ui_.HiddenRect(width, height, hole);
  auto aroundHole = [&](auto&& draw) {
    if (!holed) return draw();
    const int strips[4][4] = {{0, 0, width, hole[1]},
                              {0, hole[3], width, height - hole[3]},
                              {0, hole[1], hole[0], hole[3] - hole[1]},
                              {hole[2], hole[1], width - hole[2], hole[3] - hole[1]}};
    for (const auto& s : strips) {
      if (s[2] <= 0 || s[3] <= 0) continue;
      glScissor(x + s[0], y + s[1], s[2], s[3]);
      draw();
    }
    glScissor(x, y, width, height);
  };
  if (holed) stats_.worldHolePixels = (hole[2] - hole[0]) * (hole[3] - hole[1]);
  if (world) {
    world_.Prepare(frame_, viewProjection, dim);
    aroundHole([&] { world_.DrawGround(); });
  }
  ui_.DrawOpaque();
  if (world) aroundHole([&] { world_.DrawStanding(); });
  ui_.DrawBlended(text_);
  glDisable(GL_SCISSOR_TEST);

  stats_.shapes = static_cast<int>(frame_.ShapeCount());
  stats_.triangles = world_.triangles();
  stats_.uiElements = static_cast<int>(frame_.ui.size());
  stats_.uiQuads = ui_.quads();
  stats_.uiSolidQuads = ui_.solidQuads();
  stats_.uiHiddenQuads = ui_.hiddenQuads();
  stats_.groundLayer = world_.groundLayerInstances();
  stats_.lawnCellsLeftOut = world_.groundCellsLeftOut();
  stats_.flatShaded = world_.flatShaded();
  stats_.dim = dim;
  stats_.drawCalls = world_.drawCalls() + ui_.drawCalls();
  stats_.uiDrawCalls = ui_.drawCalls();
  stats_.textsRasterized = text_.rasterizedThisFrame();
}

}  // namespace render
