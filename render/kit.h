// The model kit: every drawn thing the game names by its mesh renderer's `material`
// ("figure.player", "good.honey", "tree", ...) is one small function here, built
// from a few shared parts (the shape meshes and the kit's own) and drawn instanced
// with everything else. A look is changed here and nowhere else. Also the soft blob
// shadow every standing object casts. Used by the SceneWalker; needs no GL.
#pragma once

#include <cstdint>
#include <string>

#include "render/frame_data.h"

namespace render::kit {

enum class Model : std::uint8_t {
  Plain,  // no model: the shape itself
  Part,   // drawn by the model of an object above it
  Ground,
  Path,
  Fence,
  Tree,
  Bush,
  Flowers,
  Machine,
  Rack,
  Soil,
  Sheep,
  Hive,
  FigurePlayer,
  FigureEmployee,
  FigureCashier,
  FigureCustomer,
  FigureThief,
  Sunflower,
  Corn,
  Honey,
  Wool,
  Oil,
  Flour,
  Bread,
  Milk,
};

Model ModelNamed(const std::string& material);

// What a model needs to know about the thing it draws this frame.
struct Subject {
  Mat4 world;                  // the object's world pose (without the shape's size)
  engine::Vec3 size{1, 1, 1};  // the mesh renderer's size
  engine::Vec3 offset;         // the mesh renderer's offset
  engine::Color color;         // the mesh renderer's colour
  std::uint64_t seed = 0;      // the object's id: steady per-object variety
  float time = 0;              // game seconds (a pause stops every motion)
  bool running = false;        // a figure's "IsRun"
  bool carrying = false;       // a figure's "IsCarry"
  bool working = false;        // a machine's animator is on
  float stride = 0;            // a figure's walking phase, radians
};

void Draw(Model model, const Subject& s, FrameData& out);

// A soft round shadow on the ground under (x, z), `rx` by `rz` across.
void PutShadow(FrameData& out, float x, float z, float rx, float rz, float strength = 1);

// A small red heart facing the camera, in the frame `at` (about a unit across).
void PutHeart(FrameData& out, const Mat4& at);

// The shadow of a plain shape standing on the ground (nothing for flat or huge ones),
// judged from its world matrix.
void PutShapeShadow(FrameData& out, const Mat4& m);

}  // namespace render::kit
