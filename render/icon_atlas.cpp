#include "render/icon_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_image.h>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>

#include "render/baked_icons.h"
#include "render/gl.h"
#include "render/mipmaps.h"

namespace render {

namespace {

// The font holds one bitmap strike: any size asked for gives the same 128-pixel glyphs.
constexpr int kFontSize = 109;
constexpr int kPad = 4;  // empty pixels around each icon, so scaled-down icons do not bleed
constexpr int kAtlasWidth = 2048;

// Copies an SDL_ttf surface (straight alpha) into premultiplied RGBA rows at (dx, dy).
void CopyPremultiplied(SDL_Surface* src, std::vector<std::uint8_t>& dst, int dstW, int dx, int dy) {
  SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? src
                       : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      std::uint8_t* d = &dst[(static_cast<std::size_t>(dy + y) * dstW + dx + x) * 4];
      d[0] = static_cast<std::uint8_t>(((p >> 16) & 0xFF) * a / 255);
      d[1] = static_cast<std::uint8_t>(((p >> 8) & 0xFF) * a / 255);
      d[2] = static_cast<std::uint8_t>((p & 0xFF) * a / 255);
      d[3] = static_cast<std::uint8_t>(a);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (s != src) SDL_FreeSurface(s);
}

// The baked atlas decoded: premultiplied RGBA, top row first, as the decoder gave it
// (no copy: the texture takes it from there), and its mipmaps.
struct Decoded {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  std::vector<MipLevel> mips;
};

Decoded Decode() {
  Decoded d;
  const BakedIconAtlas& baked = BakedIcons();
  if (!baked.png) return d;
  int channels = 0;
  d.pixels.reset(stbi_load_from_memory(baked.png, static_cast<int>(baked.pngSize), &d.width, &d.height, &channels, 4));
  if (d.pixels) d.mips = MipChain(d.pixels.get(), d.width, d.height);
  return d;
}

// A decoding started ahead, waiting to be taken.
std::mutex decodingMutex;
std::future<Decoded> decoding;

// The decoded atlas: the one started ahead, or decoded now.
Decoded TakeDecoded() {
  std::future<Decoded> started;
  {
    std::lock_guard lock(decodingMutex);
    started = std::move(decoding);
  }
  return started.valid() ? started.get() : Decode();
}

}  // namespace

bool IconAtlas::HasBaked() { return BakedIcons().png != nullptr; }

void IconAtlas::StartDecoding() {
  if (!HasBaked()) return;
  std::lock_guard lock(decodingMutex);
  if (!decoding.valid()) decoding = std::async(std::launch::async, Decode);
}

const char* IconAtlas::FontPath() { return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"; }

IconAtlas::~IconAtlas() {
  if (useGl_ && texture_) glDeleteTextures(1, &texture_);
}

bool IconAtlas::FromBaked(const std::vector<std::string>& icons) {
  if (!HasBaked()) return false;
  Decoded d = TakeDecoded();
  if (!d.pixels) return false;
  std::unordered_map<std::string, IconCell> cells;
  const BakedIconAtlas& baked = BakedIcons();
  for (std::size_t i = 0; i < baked.cellCount; ++i) {
    const BakedIcon& b = baked.cells[i];
    if (b.x < 0 || b.y < 0 || b.x + b.width > d.width || b.y + b.height > d.height) return false;
    IconCell cell;
    cell.x = b.x, cell.y = b.y, cell.width = b.width, cell.height = b.height;
    cell.u0 = static_cast<float>(b.x) / static_cast<float>(d.width);
    cell.v0 = static_cast<float>(b.y) / static_cast<float>(d.height);
    cell.u1 = static_cast<float>(b.x + b.width) / static_cast<float>(d.width);
    cell.v1 = static_cast<float>(b.y + b.height) / static_cast<float>(d.height);
    cells[b.icon] = cell;
  }
  // An icon the sprite table names but the baked picture lacks: render them all afresh.
  for (const std::string& icon : icons)
    if (!icon.empty() && !cells.count(icon)) return false;
  width_ = d.width;
  height_ = d.height;
  cells_ = std::move(cells);
  baked_ = true;
  if (useGl_) {
    UploadPixels(d.pixels.get(), d.mips);
  } else {
    pixels_.assign(d.pixels.get(), d.pixels.get() + static_cast<std::size_t>(width_) * height_ * 4);
  }
  return true;
}

bool IconAtlas::Build(const std::vector<std::string>& icons, std::string* error) {
  return FromBaked(icons) || BuildFromFont(icons, error);
}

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
  std::vector<std::string> wanted;
  for (const std::string& icon : icons)
    if (!icon.empty() && std::find(wanted.begin(), wanted.end(), icon) == wanted.end()) wanted.push_back(icon);

  // Render first, then pack on shelves of one row height.
  struct Rendered {
    std::string icon;
    SDL_Surface* surface;
  };
  std::vector<Rendered> rendered;
  std::string failed;
  const SDL_Color white{255, 255, 255, 255};
  for (const std::string& icon : wanted) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, icon.c_str(), white);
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
    if (x + w > kAtlasWidth) x = 0, y += rowHeight, rowHeight = 0;
    places.emplace_back(x + kPad, y + kPad);
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  width_ = kAtlasWidth;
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
  UploadPixels(pixels_.data(), MipChain(pixels_.data(), width_, height_));
  // The texture holds them now.
  std::vector<std::uint8_t>().swap(pixels_);
}

void IconAtlas::UploadPixels(const std::uint8_t* pixels, const std::vector<MipLevel>& mips) {
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Icons are drawn from a quarter to full size: mipmaps keep them smooth when small.
  for (std::size_t i = 0; i < mips.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, mips[i].width, mips[i].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, mips[i].rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mips.size()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const IconCell* IconAtlas::Find(std::string_view icon) const {
  auto it = cells_.find(std::string(icon));
  return it == cells_.end() ? nullptr : &it->second;
}

}  // namespace render
