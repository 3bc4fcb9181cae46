/*
 * Embeds the baked icon atlas in the program and hands it out as one shared, read-only
 * description. The assembler block places the pixel data between two labels, and BakedIcons joins
 * that range with the cell table.
 */
#include "render/baked_icons.h"

#ifdef FTS_BAKED_ICONS_DIR
// The atlas and its mipmaps go into the read-only data as they are, byte for byte.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl fts_baked_icon_levels\n"
    ".hidden fts_baked_icon_levels\n"
    "fts_baked_icon_levels:\n"
    ".incbin \"" FTS_BAKED_ICONS_DIR
    "/icon_atlas.levels\"\n"
    ".globl fts_baked_icon_levels_end\n"
    ".hidden fts_baked_icon_levels_end\n"
    "fts_baked_icon_levels_end:\n"
    ".previous\n");
extern "C" __attribute__((visibility("hidden"))) const unsigned char fts_baked_icon_levels[];
extern "C" __attribute__((visibility("hidden"))) const unsigned char fts_baked_icon_levels_end[];
#endif

namespace render {

#ifdef FTS_BAKED_ICONS_DIR
namespace {
const BakedIcon kCells[] = {
#include "icon_cells.inc"
};
}  // namespace
#endif

const BakedIconAtlas& BakedIcons() {
#ifdef FTS_BAKED_ICONS_DIR
  // The labels mark the first byte and the one past the last, so their difference is the size in
  // bytes.
  static const BakedIconAtlas atlas{fts_baked_icon_levels,
                                    static_cast<std::size_t>(fts_baked_icon_levels_end - fts_baked_icon_levels), kCells,
                                    sizeof kCells / sizeof kCells[0]};
#else
  // The member defaults leave null pointers and zero counts.
  static const BakedIconAtlas atlas;
#endif
  return atlas;
}

}  // namespace render
