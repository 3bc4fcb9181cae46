/*
 * Copies the main camera's field of view in each LateUpdate.
 */
#include "characters/world_ui_camera.h"

void WorldUICamera::LateUpdate() {
  if (mainCamera && worldUICamera) worldUICamera->fieldOfView = mainCamera->fieldOfView;
}
