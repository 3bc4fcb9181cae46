// The front end's frame: reads the scene graph and UI tree and draws the lit world,
// the world-space labels, then the screen UI, with OpenGL 3.3. Needs a current GL
// context (render/window.h). Used by app/, the render tests and the benchmark.
#pragma once

#include <memory>
#include <string>

#include "engine/scene.h"
#include "render/frame_data.h"
#include "render/scene_walker.h"
#include "render/text.h"
#include "render/ui_pass.h"
#include "render/world_pass.h"

namespace render {

struct RenderStats {
  int shapes = 0;  // drawn, after culling
  int culled = 0;  // shapes outside the view
  int triangles = 0;
  int uiElements = 0;
  int uiQuads = 0;
  int uiSolidQuads = 0;      // the solid insides of large boxes, drawn before the standing world
  int uiHiddenQuads = 0;     // interface quads left out, wholly behind a nearer solid inside
  int worldHolePixels = 0;   // pixels the world was not drawn at, under a solid inside
  int groundLayer = 0;       // shapes painted in the ground layer, without depth
  int lawnCellsLeftOut = 0;  // cells of the lawn's grid not drawn, wholly under a floor
  int flatShaded = 0;        // shapes whose faces are one colour, drawn by the flat program
  float dim = 1;             // what the world and sky were darkened by (an open panel's dimming)
  int drawCalls = 0;
  int uiDrawCalls = 0;      // of drawCalls, the interface's
  int textsRasterized = 0;  // texts that missed the cache this frame
};

class Renderer {
 public:
  // Null (with the reason in *error) when the interface's shaders do not build; the
  // world's are built by the first frame with a world, and a failure is logged.
  static std::unique_ptr<Renderer> Create(std::string* error = nullptr);

  // Draws the scene into a width x height pixel rectangle of the current framebuffer
  // whose bottom left corner is (x, y); nothing outside it is touched.
  void Draw(const engine::Scene& scene, int width, int height, int x = 0, int y = 0);
  // Draws the 9:16 picture letterboxed into the whole framebuffer, the bars black.
  void DrawLetterboxed(const engine::Scene& scene, int framebufferWidth, int framebufferHeight);
  // Han characters follow this language ("Japanese", "Korean", "ChineseSimplified",
  // "ChineseTraditional"); empty follows engine::Localization's current language.
  void SetLanguageHint(const std::string& language) { languageHint_ = language; }
  const RenderStats& stats() const { return stats_; }
  // The interface drawn the plain way, every layer blended whole (for checking pictures).
  void SetPlainInterface(bool plain) { ui_.SetPlain(plain); }
  // The world drawn the plain way, every opaque shape depth tested (for checking pictures).
  void SetPlainWorld(bool plain) { world_.SetPlain(plain); }
  // Every shape's colour interpolated, boxes too (for checking pictures).
  void SetFlatFaces(bool flat) { world_.SetFlatFaces(flat); }
  const FrameData& lastFrame() const { return frame_; }
  TextRenderer& text() { return text_; }

  // The clear colour behind the world.
  static engine::Color SkyColor() { return {0.56f, 0.79f, 0.96f, 1}; }

 private:
  Renderer() = default;
  SceneWalker walker_;
  FrameData frame_;
  WorldPass world_;
  enum class WorldState { Waiting, Ready, Failed };
  WorldState worldState_ = WorldState::Waiting;
  UiPass ui_;
  TextRenderer text_;
  std::string languageHint_;
  RenderStats stats_;
  // The eye as drawn: it eases after the game's camera instead of jumping with it.
  engine::Vec3 drawnEye_;
  double drawnEyeTime_ = -1;
};

}  // namespace render
