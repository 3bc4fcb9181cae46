// Where the world labels that keep apart (the prices over pads, the piles' counts, the
// staff circles' names, the blind box's price, the customers' wish bubbles) stand in
// the picture: each slid inside the side margins and below the top margin (see
// label_slide.h), then moved up or down just enough that no two of them cover each
// other; one whose place is out of the picture is not shown. Wish bubbles are placed before labels, so a label gives
// way to a bubble; among each kind the one nearer the camera keeps its place. Used by the UI pass and by the tests that
// check the picture's labels, with no GL needed.
#pragma once

#include <vector>

#include "render/frame_data.h"
#include "render/mat4.h"
#include "render/reference_mapping.h"

namespace render {

struct WorldLabelBox {
  int canvas = -1;                              // index into FrameData::canvases
  float anchorX = 0, anchorY = 0;               // where its place is seen (pixels from the picture's bottom left)
  float x = 0, y = 0;                           // where its centre is drawn
  float restY = 0;                              // where it stood before moving clear of the others
  float left = 0, right = 0, down = 0, up = 0;  // its reach from the centre, pixels
  float depth = 0;                              // along the camera's view
  float shrink = 1;                             // drawn this much smaller, to fit between the side bars
  bool bubble = false;                          // a wish bubble: placed first

  float MinX() const { return x - left; }
  float MaxX() const { return x + right; }
  float MinY() const { return y - down; }
  float MaxY() const { return y + up; }
  bool Overlaps(const WorldLabelBox& o, float gap = 0) const {
    return MinX() < o.MaxX() + gap && o.MinX() < MaxX() + gap && MinY() < o.MaxY() + gap && o.MinY() < MaxY() + gap;
  }
};

struct LabelView {
  const Mat4* viewProjection = nullptr;
  engine::Vec3 cameraPosition;
  engine::Quat cameraRotation;
  float fovY = 40;
  ReferenceMapping mapping;
};

// Pixels kept between two labels.
constexpr float kLabelGap = 4;
// A label kept clear of the screen's edges never looks larger than this many times its
// size in the screen's own units: a camera's close shot brings it near, and it would
// otherwise grow to cover what the shot is of.
constexpr float kLargestLabelScale = 1.3f;

// Lays out the labels of one frame after another, reusing its buffers.
class WorldLabelLayout {
 public:
  // The boxes of this frame's labels that keep apart and are in the picture, laid out;
  // valid until the next call.
  const std::vector<WorldLabelBox>& LayOut(const FrameData& frame, const LabelView& view);
  // Whether the last layout hides this canvas: a label that keeps apart whose place is
  // out of the picture (it would otherwise stand at the edge, under a side bar).
  bool Hidden(std::size_t canvas) const { return canvas < hidden_.size() && hidden_[canvas]; }

 private:
  struct Bounds {
    float minX, minY, maxX, maxY;
    bool Empty() const { return minX > maxX; }
  };
  std::vector<Bounds> bounds_;
  std::vector<WorldLabelBox> boxes_;
  std::vector<float> limits_;
  std::vector<char> hidden_;
};

// Moves the boxes (by y only) so that none covers another, the earlier in `boxes`
// keeping their places first; a box keeps its centre at or below `topLimit[i]`.
void SpreadApart(std::vector<WorldLabelBox>& boxes, const std::vector<float>& topLimit, float gap);

}  // namespace render
