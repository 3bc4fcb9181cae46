/*
 * Fills one atlas texture and a table of cells, by one of two routes. Build first tries FromBaked,
 * which changes no member until its checks have passed, and then falls back to BuildFromFont,
 * which renders, packs and copies the glyphs itself. Both end in UploadLevels when GL is in use;
 * without GL the level 0 pixels stay in pixels_ instead. Find serves the cells afterwards, and its
 * pointers last only until the next successful build replaces the table.
 */
#include "render/icon_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>

#include "render/baked_icons.h"
#include "render/gl.h"
#include "render/mipmaps.h"
#include "render/picture_levels.h"

namespace render {

namespace {

// The font holds one bitmap strike: any size asked for gives the same 128-pixel glyphs.
constexpr int kFontSize = 109;
// Counted on all four sides, so neighbours in a row are 8 pixels apart.
constexpr int kPad = 4;  // empty pixels around each icon, so scaled-down icons do not bleed
constexpr int kAtlasWidth = 2048;

// Copies an SDL_ttf surface (straight alpha) into premultiplied RGBA rows at (dx, dy).
void CopyPremultiplied(SDL_Surface* src, std::vector<std::uint8_t>& dst, int dstW, int dx, int dy) {
  // Converted only when needed; the copy made here is freed at the end, while src stays the
  // caller's.
  SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? src
                       : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch in bytes, as a surface may pad them beyond 4 * w.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      std::uint8_t* d = &dst[(static_cast<std::size_t>(dy + y) * dstW + dx + x) * 4];
      // ARGB in, RGBA out, each colour scaled by its alpha and rounded down: red 200 at alpha 128
      // becomes 200 * 128 / 255 = 100.
      d[0] = static_cast<std::uint8_t>(((p >> 16) & 0xFF) * a / 255);
      d[1] = static_cast<std::uint8_t>(((p >> 8) & 0xFF) * a / 255);
      d[2] = static_cast<std::uint8_t>((p & 0xFF) * a / 255);
      d[3] = static_cast<std::uint8_t>(a);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (s != src) SDL_FreeSurface(s);
}

// The texture holds its own copy of the baked atlas: the program's pages of it (6 MB)
// go back to the system instead of staying in the window's memory. They are read
// again from the program file should another atlas take them.
void ReleasePages(const unsigned char* data, std::size_t size) {
#ifdef __linux__
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The start is rounded up and the end down, so only pages lying wholly inside the data are
  // dropped and neighbours on the edge pages are left alone. With 4096-byte pages, 10000 bytes at
  // address 5000 give 8192 to 12288, a single page.
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
  static_cast<void>(data);
  static_cast<void>(size);
#endif
}

}  // namespace

bool IconAtlas::HasBaked() { return BakedIcons().levels != nullptr; }

const char* IconAtlas::FontPath() { return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"; }

// Deleting needs the GL context the texture was made in, so the atlas has to go before the context
// does.
IconAtlas::~IconAtlas() {
  if (useGl_ && texture_) glDeleteTextures(1, &texture_);
}

bool IconAtlas::FromBaked(const std::vector<std::string>& icons) {
  if (!HasBaked()) return false;
  const BakedIconAtlas& baked = BakedIcons();
  const std::vector<PictureLevel> levels = UnpackLevels(baked.levels, baked.levelsSize);
  if (levels.empty()) return false;
  const int w = levels[0].width, h = levels[0].height;
  std::unordered_map<std::string, IconCell> cells;
  for (std::size_t i = 0; i < baked.cellCount; ++i) {
    const BakedIcon& b = baked.cells[i];
    // A cell reaching outside the picture rejects the whole baked atlas, and Build turns to the
    // font.
    if (b.x < 0 || b.y < 0 || b.x + b.width > w || b.y + b.height > h) return false;
    IconCell cell;
    cell.x = b.x, cell.y = b.y, cell.width = b.width, cell.height = b.height;
    cell.u0 = static_cast<float>(b.x) / static_cast<float>(w);
    cell.v0 = static_cast<float>(b.y) / static_cast<float>(h);
    cell.u1 = static_cast<float>(b.x + b.width) / static_cast<float>(w);
    cell.v1 = static_cast<float>(b.y + b.height) / static_cast<float>(h);
    cells[b.icon] = cell;
  }
  // An icon the sprite table names but the baked picture lacks: render them all afresh.
  for (const std::string& icon : icons)
    if (!icon.empty() && !cells.count(icon)) return false;
  // Members change only from here on, after the last check that can fail.
  width_ = w;
  height_ = h;
  cells_ = std::move(cells);
  baked_ = true;
  if (useGl_) {
    // Straight from the program's read-only data: nothing to decode or copy first.
    UploadLevels(levels);
    // Must follow the upload, which still reads these bytes.
    ReleasePages(baked.levels, baked.levelsSize);
  } else {
    pixels_.assign(levels[0].rgba, levels[0].rgba + static_cast<std::size_t>(w) * h * 4);
  }
  return true;
}

bool IconAtlas::Build(const std::vector<std::string>& icons, std::string* error) {
  return FromBaked(icons) || BuildFromFont(icons, error);
}

// Failing to start the library or open the font leaves the cells and size as they were. Icons that
// do not render are only collected in `failed`: the others are still packed and uploaded before
// false is returned.
bool IconAtlas::BuildFromFont(const std::vector<std::string>& icons, std::string* error) {
  baked_ = false;
  if (TTF_Init() != 0) {
    if (error) *error = std::string("icons: the font library did not start: ") + TTF_GetError();
    return false;
  }
  TTF_Font* font = TTF_OpenFont(FontPath(), kFontSize);
  if (!font) {
    if (error)
      *error = std::string("icons: cannot open ") + FontPath() +
               " (Debian package fonts-noto-color-emoji); icons are drawn as plain shapes";
    TTF_Quit();
    return false;
  }
  // Empty names are skipped and repeats dropped, so each icon is rendered once, in the order first
  // seen.
  std::vector<std::string> wanted;
  for (const std::string& icon : icons)
    if (!icon.empty() && std::find(wanted.begin(), wanted.end(), icon) == wanted.end()) wanted.push_back(icon);

  // Render first, then pack on shelves of one row height.
  struct Rendered {
    std::string icon;
    // Held until the copy loop below frees it; the surfaces that fail the checks are freed at
    // once.
    SDL_Surface* surface;
  };
  std::vector<Rendered> rendered;
  std::string failed;
  const SDL_Color white{255, 255, 255, 255};
  for (const std::string& icon : wanted) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, icon.c_str(), white);
    // A glyph wider than an empty row could never be placed, so it counts as failed here.
    if (s && s->w > 0 && s->h > 0 && s->w + 2 * kPad <= kAtlasWidth)
      rendered.push_back({icon, s});
    else {
      if (s) SDL_FreeSurface(s);
      failed += (failed.empty() ? "" : ", ") + icon;
    }
  }
  int x = 0, y = 0, rowHeight = 0;
  std::vector<std::pair<int, int>> places;
  for (const Rendered& r : rendered) {
    const int w = r.surface->w + 2 * kPad, h = r.surface->h + 2 * kPad;
    // Starts a new shelf below the tallest cell of this one. A glyph 128 wide takes 136 with its
    // padding, so 15 fit (2040 pixels) and the sixteenth wraps.
    if (x + w > kAtlasWidth) x = 0, y += rowHeight, rowHeight = 0;
    places.emplace_back(x + kPad, y + kPad);
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  width_ = kAtlasWidth;
  // At least one row, so that the texture stays valid when nothing rendered.
  height_ = std::max(1, y + rowHeight);
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  cells_.clear();
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    SDL_Surface* s = rendered[i].surface;
    const auto [px, py] = places[i];
    CopyPremultiplied(s, pixels_, width_, px, py);
    IconCell cell;
    cell.x = px, cell.y = py;
    cell.width = s->w, cell.height = s->h;
    cell.u0 = static_cast<float>(px) / static_cast<float>(width_);
    cell.v0 = static_cast<float>(py) / static_cast<float>(height_);
    cell.u1 = static_cast<float>(px + s->w) / static_cast<float>(width_);
    cell.v1 = static_cast<float>(py + s->h) / static_cast<float>(height_);
    cells_[rendered[i].icon] = cell;
    SDL_FreeSurface(s);
  }
  TTF_CloseFont(font);
  TTF_Quit();

  Upload();
  if (!failed.empty()) {
    if (error) *error = "icons: these did not render: " + failed;
    return false;
  }
  return true;
}

void IconAtlas::Upload() {
  if (!useGl_) return;
  const std::vector<MipLevel> mips = MipChain(pixels_.data(), width_, height_);
  // Level 0 points into pixels_ and the smaller levels into mips, so both must live until
  // UploadLevels returns.
  std::vector<PictureLevel> levels{{width_, height_, pixels_.data()}};
  for (const MipLevel& m : mips) levels.push_back({m.width, m.height, m.rgba.data()});
  UploadLevels(levels);
  // The texture holds them now.
  std::vector<std::uint8_t>().swap(pixels_);
}

void IconAtlas::UploadLevels(const std::vector<PictureLevel>& levels) {
  if (levels.empty()) return;
  // The texture name is made once; a later build replaces the images under the same name.
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Says that the rows are tightly packed, whatever earlier uploads left in this shared GL state.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Icons are drawn from a quarter to full size: mipmaps keep them smooth when small.
  for (std::size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[i].rgba);
  // Without this limit a chain that ends before 1 x 1 would count as incomplete under the mipmap
  // filter below, and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const IconCell* IconAtlas::Find(std::string_view icon) const {
  // The table is keyed by std::string, hence the copy for the lookup. An unknown icon gives null.
  auto it = cells_.find(std::string(icon));
  return it == cells_.end() ? nullptr : &it->second;
}

}  // namespace render
