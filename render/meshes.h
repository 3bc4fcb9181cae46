// Low-poly meshes built in code, each fitting the unit box centred on the origin (an
// instance's matrix scales it): one per engine::ShapeKind, then the few the model kit
// (render/kit.h) adds: the soft shadow disc, the ground's patchy grid and a flower's
// petals. Used by the world pass, which uploads them once and draws them instanced.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/visuals.h"

namespace render {

constexpr int kShapeKindCount = 6;

// The ground grid: kGroundCells cells a side, row by row in z, two triangles (six
// indices) a cell; its light and dark patches are laid on kGroundShadeCells a side.
constexpr int kGroundCells = 48;
constexpr int kGroundShadeCells = 12;
// The index of the ground grid's vertex at column x and row z (0 to kGroundCells).
constexpr std::uint16_t GroundVertex(int x, int z) { return static_cast<std::uint16_t>(z * (kGroundCells + 1) + x); }

// The kit's own meshes follow the shape kinds.
enum KitMesh : int {
  kShadowMesh = kShapeKindCount,  // a disc dark in the middle, fading to nothing at the rim
  kGroundMesh,                    // a flat grid whose corners are shaded in patches (kGroundCells)
  kPetalsMesh,                    // a flat star of petals
  kMeshCount
};

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float shade = 1;  // multiplies the instance's colour (the shadow's alpha)
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside (right-handed)
};

// Round shapes come in two levels of detail; small ones on screen use the low one.
enum class Detail { High, Low };

// Box: 1x1x1. Cylinder and cone: diameter 1, height 1 (the cone's tip at +y).
// Sphere: diameter 1. Plane: 1x1 in x and z at y = 0, facing up. Capsule: diameter 1,
// height 1, with round caps shaped for a 1:2 capsule (size it (d, 2d, d)).
Mesh BuildShapeMesh(engine::ShapeKind kind, Detail detail = Detail::High);
// Any mesh by index: a shape kind below kShapeKindCount, else a KitMesh.
Mesh BuildMesh(int id, Detail detail = Detail::High);

}  // namespace render
