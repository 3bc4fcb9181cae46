// The Shops button and panel of every shop's screen: the list of shops, each with
// its name and built count, and the buttons that open the next shop or travel.
#pragma once

#include "engine/scene.h"
#include "scene/hud_builder.h"

void BuildShops(HudContext& hud, engine::Transform& canvas, engine::Transform& leftBar);
