// Frustum culling and level of detail for shape instances on the CPU: instances wholly
// outside the view are dropped, and round shapes small on screen are marked for the
// low-detail mesh (llvmpipe pays for every vertex and triangle). Used by the Renderer.
#pragma once

#include <vector>

#include "render/frame_data.h"
#include "render/mat4.h"

namespace render {

struct CullView {
  Mat4 viewProjection;
  float pixelsAtUnitDepth = 0;  // screen pixels per world unit one unit in front; 0: no low detail
  float detailPixels = 12;      // bounding radius on screen below which the low-detail mesh is used
};

// Removes the instances outside the view and moves those drawn in full detail to the
// front; returns how many were removed and sets *detailed to the full-detail count.
std::size_t CullInstances(std::vector<ShapeInstance>& instances, const CullView& view, std::size_t* detailed);

// CullInstances over every list of the frame (see-through shapes stay in full detail).
std::size_t CullFrame(FrameData& frame, const CullView& view);

}  // namespace render
