// WorldUICamera: keeps the camera that draws world-space labels at the main
// camera's field of view.
#pragma once

#include "engine/camera.h"

class WorldUICamera : public engine::Component {
 public:
  engine::Camera* mainCamera = nullptr;
  engine::Camera* worldUICamera = nullptr;
  void LateUpdate() override;
};
