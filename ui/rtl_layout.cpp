/*
 * Asks for the reading direction once a frame and copies it to the canvases.
 */
#include "ui/rtl_layout.h"

#include "core/config.h"

bool RtlLayout::IsRightToLeft() { return Config::curLanguage == Language::Arabic; }

void RtlLayout::LateUpdate() {
  const bool rtl = IsRightToLeft();
  for (engine::Canvas* c : canvases)
    if (c) c->mirrored = rtl;
}
