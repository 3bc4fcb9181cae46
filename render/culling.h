// Frustum culling of shape instances on the CPU: instances whose bounding sphere lies
// wholly outside the view are dropped before upload, so llvmpipe (which shades
// vertices on the calling thread) only works on what can be seen. Used by the Renderer.
#pragma once

#include <vector>

#include "render/frame_data.h"
#include "render/mat4.h"

namespace render {

// Removes, in place and keeping order, the instances outside the clip volume of
// `viewProjection`. Returns how many were removed.
std::size_t CullInstances(std::vector<ShapeInstance>& instances, const Mat4& viewProjection);

// CullInstances over every list of the frame.
std::size_t CullFrame(FrameData& frame, const Mat4& viewProjection);

}  // namespace render
