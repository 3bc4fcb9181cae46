/*
 * Moves the object to its target's position plus a world-space offset.
 */
#include "characters/follow.h"

void Follow::LateUpdate() {
  if (tarTrans) transform()->SetPosition(tarTrans->Position() + followOffset);
}
