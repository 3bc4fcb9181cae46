/*
 * Holds a copy of the drawn world in a texture and decides each frame whether it can replace
 * drawing. Compare comes first and looks at the inputs alone: changed ones drop the copy and
 * become the new reference, unchanged ones lead to one more drawing and then to the copy. Keep
 * fills the texture by blitting from the bound framebuffer, and Show blits it back to the same
 * place. They share kept_, which Release clears, so a copy never outlives the inputs it was drawn
 * from.
 */
#include "render/world_picture.h"

#include <cstring>

#include "render/gl.h"

namespace render {

namespace {

// Compares bytes, so 0.0 and -0.0 count as different, which costs no more than a redraw. Empty
// lists skip memcmp, because data() of an empty vector may be null.
bool SameShapes(const std::vector<ShapeInstance>& a, const std::vector<ShapeInstance>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ShapeInstance)) == 0);
}

// Binds `draw` and `read` as the framebuffers a blit writes and reads, and gives back
// the ones bound before.
struct BlitBinding {
  BlitBinding() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // A blit is clipped by the scissor box, which is set for the window's picture.
    glDisable(GL_SCISSOR_TEST);
  }
  ~BlitBinding() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    if (scissor) glEnable(GL_SCISSOR_TEST);
  }
  GLint draw = 0, read = 0;
  bool scissor = false;
};

}  // namespace

WorldPicture::~WorldPicture() { Release(); }

void WorldPicture::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  textureWidth_ = textureHeight_ = 0;
  kept_ = false;
}

WorldPicture::Use WorldPicture::Compare(const FrameData& frame, const Mat4& viewProjection, float dim, int width,
                                        int height) {
  bool same = compared_ && width == width_ && height == height_ && dim == dim_ &&
              std::memcmp(viewProjection.m, viewProjection_.m, sizeof viewProjection.m) == 0 &&
              frame.opaqueDetailed == opaqueDetailed_ && SameShapes(frame.shadows, shadows_);
  for (int k = 0; same && k < kMeshCount; ++k)
    same = SameShapes(frame.opaque[k], opaque_[k]) && SameShapes(frame.transparent[k], transparent_[k]);
  // With a world that stops moving, the first frame returns Draw, the second DrawAndKeep and the
  // third ShowKept. If Keep stored nothing, kept_ stays false and DrawAndKeep is returned again.
  if (same) return kept_ ? Use::ShowKept : Use::DrawAndKeep;
  // A moving world: the picture is of no use, and its memory is given back until the
  // world stands still again.
  Release();
  // assign reuses the storage the vectors already have, so a moving world seldom allocates here.
  for (int k = 0; k < kMeshCount; ++k) {
    opaque_[k].assign(frame.opaque[k].begin(), frame.opaque[k].end());
    transparent_[k].assign(frame.transparent[k].begin(), frame.transparent[k].end());
  }
  shadows_.assign(frame.shadows.begin(), frame.shadows.end());
  opaqueDetailed_ = frame.opaqueDetailed;
  viewProjection_ = viewProjection;
  dim_ = dim;
  width_ = width;
  height_ = height;
  compared_ = true;
  return Use::Draw;
}

void WorldPicture::Keep(int x, int y, int width, int height) {
  // binding.draw is the framebuffer the world was drawn into, and later the blit's source. The
  // destructor puts both bindings back on each early return too.
  const BlitBinding binding;
  // A multisampled framebuffer takes no blit from a single-sampled picture: keep none.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(binding.draw));
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  if (samples > 0) return;
  if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
    Release();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Clears the names as well, so the next Keep starts over with a new texture.
      Release();
      return;
    }
    textureWidth_ = width;
    textureHeight_ = height;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(binding.draw));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  kept_ = true;
}

void WorldPicture::Show(int x, int y, int width, int height) const {
  const BlitBinding binding;
  // The draw side stays as the caller bound it. The size must be the one given to Keep.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace render
