// The last picture of the world, kept while the world stands still. An open panel
// pauses the game, and then the same shapes are drawn from the same eye frame after
// frame: drawing them again costs a software renderer most of the frame, copying the
// kept picture a small part of it. Used by the Renderer.
#pragma once

#include <array>
#include <vector>

#include "render/frame_data.h"
#include "render/mat4.h"

namespace render {

class WorldPicture {
 public:
  WorldPicture() = default;
  ~WorldPicture();
  WorldPicture(const WorldPicture&) = delete;
  WorldPicture& operator=(const WorldPicture&) = delete;

  enum class Use {
    Draw,         // the world changed: draw it
    DrawAndKeep,  // the same as last frame: draw it once more and keep the picture
    ShowKept,     // the kept picture is this frame's world: copy it instead of drawing
  };
  // What this frame does with the world: everything the world pass reads is compared
  // with the last frame's (the shapes after culling, the view, the dimming, the size).
  Use Compare(const FrameData& frame, const Mat4& viewProjection, float dim, int width, int height);
  // Copies the world just drawn into the width x height rectangle at (x, y) of the bound
  // framebuffer (before anything else is drawn over it) into the kept picture.
  void Keep(int x, int y, int width, int height);
  // Copies the kept picture into that rectangle of the bound framebuffer, as drawn.
  void Show(int x, int y, int width, int height) const;
  bool kept() const { return kept_; }

 private:
  void Release();

  // The last frame's world.
  std::array<std::vector<ShapeInstance>, kMeshCount> opaque_, transparent_;
  std::array<std::size_t, kMeshCount> opaqueDetailed_{};
  std::vector<ShapeInstance> shadows_;
  Mat4 viewProjection_;
  float dim_ = -1;
  int width_ = 0, height_ = 0;
  bool compared_ = false;  // the fields above hold a frame
  bool kept_ = false;      // the picture holds that frame's world

  unsigned int framebuffer_ = 0, texture_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace render
