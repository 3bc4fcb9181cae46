// The colour-icon atlas the build baked (render/tools/bake_icons.cpp): its pixels and
// mipmaps as they went into the program (a block of render/picture_levels.h), and where
// each icon lies in it. Both are
// empty in a build without one (the web page). Used by render/icon_atlas.cpp.
#pragma once

#include <cstddef>

namespace render {

struct BakedIcon {
  const char* icon;  // UTF-8
  int x, y, width, height;
};

struct BakedIconAtlas {
  const unsigned char* levels = nullptr;
  std::size_t levelsSize = 0;
  const BakedIcon* cells = nullptr;
  std::size_t cellCount = 0;
};

const BakedIconAtlas& BakedIcons();

}  // namespace render
