/*
 * Sets the label to the shared camera rotation on every LateUpdate.
 */
#include "characters/fixed_rotate.h"

#include "core/common.h"

void FixedRotate::LateUpdate() {
  if (const Common* common = Common::Instance()) transform()->SetEulerAngles(common->cameraRotate);
}
