#include "render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/localization.h"
#include "engine/log.h"
#include "render/gl.h"
#include "render/gl_program.h"
#include "render/label_layout.h"
#include "render/label_slide.h"
#include "render/text_fit.h"

namespace render {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aShape;
out vec2 vUV;
out vec2 vLocal;
flat out vec2 vHalf;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vUV = aUV;
  vLocal = aLocal;
  vHalf = aHalf;
  vColor = aColor;
  vShape = aShape;
  gl_Position = aClip;
}
)";

// What every fragment program starts with: the inputs, and the test for the part of
// a bar that does not show (vShape.w: the part shown along x; negative: from the right).
const char* kFragmentPrelude = R"(
in vec2 vUV;
in vec2 vLocal;
flat in vec2 vHalf;
in vec4 vColor;
flat in vec4 vShape;
out vec4 fragColor;
bool OutsideFill() {
  float fill = abs(vShape.w);
  float along = vShape.w < 0.0 ? vHalf.x - vLocal.x : vLocal.x + vHalf.x;
  return fill < 0.999 && along > 2.0 * vHalf.x * fill;
}
)";

// Three small fragment programs instead of one with a branch per shape: llvmpipe
// runs every branch of a shader for every pixel, so each program does only its own
// work. Distances are in the element's local units; fwidth turns them into pixels for
// a one-pixel soft edge at any scale or distance.
const char* kTextFragment = R"(uniform sampler2D uTex;
void main() {
  if (OutsideFill()) discard;
  vec4 c = texture(uTex, vUV) * vColor;
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Rounded boxes; circles are boxes with full corners; a line width > 0 leaves the outline only.
const char* kBoxFragment = R"(void main() {
  if (OutsideFill()) discard;
  float r = vShape.y;
  vec2 q = abs(vLocal) - vHalf + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float t = vShape.z;
  d = t > 0.0 ? abs(d + t * 0.5) - t * 0.5 : d;
  float px = max(length(fwidth(vLocal)) * 0.70710678, 1e-5);
  float cover = clamp(0.5 - d / px, 0.0, 1.0);
  if (cover <= 0.002) discard;
  fragColor = vColor * cover;
}
)";

// Triangles (tip at the top edge) and five-point stars, picked by vShape.x.
const char* kFigureFragment = R"(float sdTriangle(vec2 p, vec2 h) {
  vec2 q = vec2(h.x, 2.0 * h.y);
  p = vec2(abs(p.x), h.y - p.y);
  vec2 a = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
  vec2 b = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
  vec2 d = min(vec2(dot(a, a), -(p.x * q.y - p.y * q.x)), vec2(dot(b, b), -(p.y - q.y)));
  return -sqrt(d.x) * sign(d.y);
}
float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
  if (OutsideFill()) discard;
  float m = min(vHalf.x, vHalf.y);
  float d = vShape.x < 4.5 ? sdTriangle(vLocal, vHalf) : sdStar5(vLocal / m, 0.95, 0.5) * m;
  float px = max(length(fwidth(vLocal)) * 0.70710678, 1e-5);
  float cover = clamp(0.5 - d / px, 0.0, 1.0);
  if (cover <= 0.002) discard;
  fragColor = vColor * cover;
}
)";

// The solid inside of a large box: its colour, nothing to compute.
const char* kSolidFragment = R"(void main() { fragColor = vColor; }
)";

// The window depths the interface uses, in front of everything the world draws (the
// world's nearest depth is its near plane, at 0).
constexpr float kUiDepthSpan = 0.004f;

// Boxes smaller than this on screen (pixels, either side) are drawn whole: their inside
// saves less than the extra draw calls cost.
constexpr float kSliceMinPixels = 48.0f;
// How far inside a box's curve or outline its solid inside begins, in pixels (the soft edge is one).
constexpr float kSliceMarginPixels = 2.0f;

void InsertionSort(std::vector<int>& v, const auto& before) {
  for (std::size_t i = 1; i < v.size(); ++i)
    for (std::size_t j = i; j > 0 && before(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

}  // namespace

UiPass::~UiPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (opaqueVao_) glDeleteVertexArrays(1, &opaqueVao_);
  if (opaqueVbo_) glDeleteBuffers(1, &opaqueVbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (white_) glDeleteTextures(1, &white_);
  for (unsigned int p : programs_)
    if (p) glDeleteProgram(p);
}

bool UiPass::Init(std::string* error) {
  const char* fragments[kProgramCount] = {kTextFragment, kBoxFragment, kFigureFragment, kSolidFragment};
  for (int i = 0; i < kProgramCount; ++i) {
    programs_[i] = BuildProgram(kVertex, (std::string(kFragmentPrelude) + fragments[i]).c_str(), error);
    if (!programs_[i]) return false;
  }
  texLoc_ = glGetUniformLocation(programs_[kTextProgram], "uTex");
  struct Attr {
    int size;
    std::size_t offset;
  };
  glGenBuffers(1, &ebo_);
  const Attr attrs[] = {{4, offsetof(Vertex, clip)}, {2, offsetof(Vertex, uv)},    {2, offsetof(Vertex, local)},
                        {2, offsetof(Vertex, half)}, {4, offsetof(Vertex, color)}, {4, offsetof(Vertex, shape)}};
  for (auto [vao, vbo] : {std::pair{&vao_, &vbo_}, std::pair{&opaqueVao_, &opaqueVbo_}}) {
    glGenVertexArrays(1, vao);
    glBindVertexArray(*vao);
    glGenBuffers(1, vbo);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    for (int i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(static_cast<GLuint>(i));
      glVertexAttribPointer(static_cast<GLuint>(i), attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(attrs[i].offset));
    }
  }
  glBindVertexArray(0);
  const std::uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Without the icon font the game still runs; the icons are then missing, and we say why.
  std::string iconError;
  if (!icons_.Build(SpriteIcons(), &iconError)) engine::Log::Write(iconError);
  return true;
}

const std::string& UiPass::TermText(const std::string& key) {
  auto it = terms_.find(key);
  if (it == terms_.end()) it = terms_.emplace(key, engine::Localization::Get(key)).first;
  return it->second;
}

void UiPass::ToClip(const UiElement& e, const Placement& place, float lx, float ly, float out[4]) const {
  const float x = e.a * lx + e.c * ly + e.e, y = e.b * lx + e.d * ly + e.f;
  if (place.world) {
    const engine::Vec3 p = place.anchor + place.right * x + place.up * y;
    const Vec4 clip = *place.viewProjection * Vec4{p.x, p.y, p.z, 1};
    out[0] = clip.x, out[1] = clip.y, out[2] = clip.z, out[3] = clip.w;
  } else {
    const ReferenceMapping& m = *place.mapping;
    out[0] = (m.offsetX + x * m.scale) / static_cast<float>(m.width) * 2 - 1;
    out[1] = y * m.scale / static_cast<float>(m.height) * 2 - 1;
    out[2] = 0;
    out[3] = 1;
  }
}

void UiPass::AddToBatch(int program, int page) {
  // Consecutive quads of one program share a draw call; texts also need the same atlas page.
  const std::size_t quad = vertices_.size() / 4 - 1;
  if (batches_.empty() || batches_.back().program != program ||
      (page >= 0 && batches_.back().page >= 0 && batches_.back().page != page))
    batches_.push_back({program, page, quad, 0});
  if (page >= 0) batches_.back().page = page;
  ++batches_.back().quadCount;
}

namespace {

// A quad's bounds on the screen in normalised device units; false when part of it is
// behind the eye.
bool ScreenBounds(const float* clip0, std::size_t stride, float bounds[4]) {
  bounds[0] = bounds[1] = 1e9f;
  bounds[2] = bounds[3] = -1e9f;
  for (int i = 0; i < 4; ++i) {
    const float* c = clip0 + static_cast<std::size_t>(i) * stride;
    if (c[3] <= 1e-6f) return false;
    const float x = c[0] / c[3], y = c[1] / c[3];
    bounds[0] = std::min(bounds[0], x), bounds[1] = std::min(bounds[1], y);
    bounds[2] = std::max(bounds[2], x), bounds[3] = std::max(bounds[3], y);
  }
  return true;
}

}  // namespace

// A quad drawn before a nearer solid inside that covers it whole fails the depth test
// at every pixel, yet a software rasterizer still sets it up and tests each of its
// pixels: a page opened over a panel hides nearly all of that panel. Such quads are left
// out. The upright boxes' insides (AddSlicedBox's hiders) hide others, and only quads
// whose bounds lie within one (edges on its edges count: the same edge covers the same
// pixels), so the picture stays the same.
void UiPass::LeaveOutHidden() {
  constexpr std::size_t kMostHiders = 8;  // the largest insides hide nearly everything hidden
  if (hiders_.empty()) return;
  std::sort(hiders_.begin(), hiders_.end(), [](const Hider& a, const Hider& b) { return a.area > b.area; });
  if (hiders_.size() > kMostHiders) hiders_.resize(kMostHiders);
  auto hidden = [this](const Vertex* v, std::uint32_t order) {
    float b[4];
    if (!ScreenBounds(v[0].clip, sizeof(Vertex) / sizeof(float), b)) return false;
    for (const Hider& h : hiders_)
      if (h.order > order && b[0] >= h.bounds[0] && b[1] >= h.bounds[1] && b[2] <= h.bounds[2] && b[3] <= h.bounds[3])
        return true;
    return false;
  };
  // The solid insides.
  std::size_t kept = 0;
  for (std::size_t q = 0; q < opaque_.size() / 4; ++q) {
    if (hidden(&opaque_[q * 4], opaqueOrder_[q])) continue;
    std::copy_n(opaque_.begin() + static_cast<std::ptrdiff_t>(q * 4), 4,
                opaque_.begin() + static_cast<std::ptrdiff_t>(kept * 4));
    opaqueOrder_[kept++] = opaqueOrder_[q];
  }
  hiddenQuads_ = static_cast<int>(opaque_.size() / 4 - kept);
  opaque_.resize(kept * 4);
  opaqueOrder_.resize(kept);
  // The blended quads, batch by batch (a batch left empty goes).
  kept = 0;
  std::size_t batchesKept = 0;
  for (const Batch& b : batches_) {
    Batch out = b;
    out.firstQuad = kept;
    out.quadCount = 0;
    for (std::size_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) {
      if (hidden(&vertices_[q * 4], blendedOrder_[q])) continue;
      std::copy_n(vertices_.begin() + static_cast<std::ptrdiff_t>(q * 4), 4,
                  vertices_.begin() + static_cast<std::ptrdiff_t>(kept * 4));
      blendedOrder_[kept++] = blendedOrder_[q];
      ++out.quadCount;
    }
    if (out.quadCount) batches_[batchesKept++] = out;
  }
  hiddenQuads_ += static_cast<int>(vertices_.size() / 4 - kept);
  vertices_.resize(kept * 4);
  blendedOrder_.resize(kept);
  batches_.resize(batchesKept);
}

// A button's box, its icon, its label, then the next button's box: in the order they
// are added nearly every quad would need a draw call of its own, and a software
// rasteriser (SwiftShader in a browser, llvmpipe) pays for every call. A quad can go
// with others of its kind as long as it keeps after every earlier quad of another kind
// that it overlaps: its level is one above the highest such quad's (and no lower than
// an earlier overlapping quad of its own kind), and the quads are drawn level by level,
// each kind's quads in the order they were added. Quads that overlap keep their order,
// so every pixel blends the same colours in the same order.
void UiPass::MergeBatches() {
  const std::size_t quads = vertices_.size() / 4;
  if (batches_.size() < 2) return;
  constexpr int kGrid = 16;         // cells per side over the screen, to compare only quads that may meet
  constexpr float kMargin = 0.01f;  // a little over a pixel: soft edges count as overlap
  places_.resize(quads);
  std::vector<std::pair<int, int>>& kinds = kinds_;
  kinds.clear();
  for (const Batch& b : batches_) {
    const std::pair<int, int> key{b.program, b.program == kTextProgram ? b.page : -1};
    const auto found = std::find(kinds.begin(), kinds.end(), key);
    const int kind = static_cast<int>(found - kinds.begin());
    if (found == kinds.end()) kinds.push_back(key);
    for (std::size_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) places_[q].kind = kind;
  }
  if (kinds.size() < 2) return;
  cells_.resize(kGrid * kGrid);
  for (auto& cell : cells_) cell.clear();
  auto cellOf = [](float ndc) { return std::clamp(static_cast<int>((ndc + 1) * 0.5f * kGrid), 0, kGrid - 1); };
  for (std::size_t q = 0; q < quads; ++q) {
    QuadPlace& p = places_[q];
    p.x0 = p.y0 = 1e9f;
    p.x1 = p.y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
      const Vertex& v = vertices_[q * 4 + i];
      if (v.clip[3] <= 1e-6f) {  // behind the eye: taken as covering everything
        p.x0 = p.y0 = -1e9f;
        p.x1 = p.y1 = 1e9f;
        break;
      }
      const float x = v.clip[0] / v.clip[3], y = v.clip[1] / v.clip[3];
      p.x0 = std::min(p.x0, x - kMargin), p.x1 = std::max(p.x1, x + kMargin);
      p.y0 = std::min(p.y0, y - kMargin), p.y1 = std::max(p.y1, y + kMargin);
    }
    p.level = 0;
    const int cx0 = cellOf(p.x0), cx1 = cellOf(p.x1), cy0 = cellOf(p.y0), cy1 = cellOf(p.y1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        std::vector<std::uint32_t>& cell = cells_[static_cast<std::size_t>(cy * kGrid + cx)];
        for (std::uint32_t j : cell) {
          const QuadPlace& o = places_[j];
          if (o.x0 < p.x1 && p.x0 < o.x1 && o.y0 < p.y1 && p.y0 < o.y1)
            p.level = std::max(p.level, o.level + (o.kind != p.kind ? 1 : 0));
        }
        cell.push_back(static_cast<std::uint32_t>(q));
      }
  }
  mergedOrder_.resize(quads);
  for (std::size_t q = 0; q < quads; ++q) mergedOrder_[q] = static_cast<std::uint32_t>(q);
  // Ties keep the order added (a plain sort: stable_sort would allocate every frame).
  std::sort(mergedOrder_.begin(), mergedOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const QuadPlace &pa = places_[a], &pb = places_[b];
    if (pa.level != pb.level) return pa.level < pb.level;
    return pa.kind != pb.kind ? pa.kind < pb.kind : a < b;
  });
  merged_.clear();
  batches_.clear();
  for (std::uint32_t q : mergedOrder_) {
    merged_.insert(merged_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(q * 4),
                   vertices_.begin() + static_cast<std::ptrdiff_t>(q * 4 + 4));
    const auto& [program, page] = kinds[static_cast<std::size_t>(places_[q].kind)];
    if (batches_.empty() || batches_.back().program != program || batches_.back().page != page)
      batches_.push_back({program, page, merged_.size() / 4 - 1, 0});
    ++batches_.back().quadCount;
  }
  vertices_.swap(merged_);
}

void UiPass::AddQuad(const UiElement& e, const Placement& place, float cx, float cy, float hw, float hh, float radians,
                     const float uv[4], const engine::Color& c, const float shape[4], int program, int page) {
  const float cs = std::cos(radians), sn = std::sin(radians);
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const float cornerUv[4][2] = {{uv[0], uv[3]}, {uv[2], uv[3]}, {uv[2], uv[1]}, {uv[0], uv[1]}};
  for (int i = 0; i < 4; ++i) {
    const float ox = corner[i][0] * hw, oy = corner[i][1] * hh;
    Vertex& v = vertices_.emplace_back();
    ToClip(e, place, cx + ox * cs - oy * sn, cy + ox * sn + oy * cs, v.clip);
    v.uv[0] = cornerUv[i][0], v.uv[1] = cornerUv[i][1];
    v.local[0] = ox, v.local[1] = oy;
    v.half[0] = hw, v.half[1] = hh;
    v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
    for (int k = 0; k < 4; ++k) v.shape[k] = shape[k];
  }
  blendedOrder_.push_back(nextOrder_++);
  AddToBatch(program, page);
}

void UiPass::AddSlicedBox(const UiElement& e, const Placement& place, float cx, float cy, float hw, float hh,
                          float radians, float corner, float edge, const engine::Color& c, const float shape[4],
                          Inside inside) {
  const float cs = std::cos(radians), sn = std::sin(radians);
  // The grid's lines, and each of its points in clip space once, so neighbouring cells
  // share their corners exactly (no seam, no pixel drawn twice). Lines 1 and 4 are the
  // thin band along the straight edges, 2 and 3 bound the corners' curves.
  const float xs[6] = {-hw, -hw + edge, -hw + corner, hw - corner, hw - edge, hw};
  const float ys[6] = {-hh, -hh + edge, -hh + corner, hh - corner, hh - edge, hh};
  float clip[6][6][4];
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i)
      ToClip(e, place, cx + xs[i] * cs - ys[j] * sn, cy + xs[i] * sn + ys[j] * cs, clip[j][i]);
  const std::uint32_t order = nextOrder_++;
  auto cell = [&](std::vector<Vertex>& out, int i, int j) {
    const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
    for (const auto& [ci, cj] : corners) {
      Vertex& v = out.emplace_back();
      for (int k = 0; k < 4; ++k) v.clip[k] = clip[cj][ci][k];
      v.uv[0] = v.uv[1] = 0;
      v.local[0] = xs[ci], v.local[1] = ys[cj];
      v.half[0] = hw, v.half[1] = hh;
      v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
      for (int k = 0; k < 4; ++k) v.shape[k] = shape[k];
    }
  };
  auto outer = [](int k) { return k == 0 || k == 4; };
  auto nearCorner = [](int k) { return k != 2; };
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;  // an empty line of cells
      // The band along the edges and the corners' squares carry the soft edge and the
      // curve; the cross between them is one colour (or, for an outline, empty).
      if (outer(i) || outer(j) || (nearCorner(i) && nearCorner(j))) {
        cell(vertices_, i, j);
        blendedOrder_.push_back(order);
        AddToBatch(kBoxProgram, -1);
      } else if (inside == Inside::kSolid) {
        cell(opaque_, i, j);
        opaqueOrder_.push_back(order);
      } else if (inside == Inside::kFlat) {
        cell(vertices_, i, j);
        blendedOrder_.push_back(order);
        AddToBatch(kSolidProgram, -1);
      }
    }
  // An upright box on the screen hides what lies wholly within its inside: the cross's
  // row and its column, each a rectangle its cells fill without a gap.
  if (inside == Inside::kSolid && radians == 0 && e.b == 0 && e.c == 0 && !place.world) {
    auto hider = [&](const float* lo, const float* hi) {
      Hider h{
          {std::min(lo[0], hi[0]), std::min(lo[1], hi[1]), std::max(lo[0], hi[0]), std::max(lo[1], hi[1])}, 0, order};
      h.area = (h.bounds[2] - h.bounds[0]) * (h.bounds[3] - h.bounds[1]);
      if (h.area > 0) hiders_.push_back(h);
    };
    hider(clip[2][1], clip[3][4]);
    hider(clip[1][2], clip[4][3]);
  }
}

bool UiPass::IsDimmingLayer(const UiElement& e, const Placement& place, float* alpha) const {
  if (place.world || e.kind != UiElement::Kind::Image || std::fabs(e.fill) < 0.999f || e.b != 0 || e.c != 0 || !e.rect)
    return false;
  const auto* img = static_cast<const engine::Image*>(e.component);
  const SpriteLook& look = LookupSprite(img->sprite);
  if (look.parts.size() != 1) return false;
  const SpritePart& part = look.parts[0];
  if (part.prim != Prim::RoundRect || part.radius != 0 || part.rotation != 0 || part.x0 != 0 || part.y0 != 0 ||
      part.x1 != 1 || part.y1 != 1)
    return false;
  const float black = 1.0f / 512.0f;
  if (part.color.r * img->color.r > black || part.color.g * img->color.g > black || part.color.b * img->color.b > black)
    return false;
  const float a = part.color.a * img->color.a * e.alpha;
  if (a >= 0.999f) return false;
  // It must cover the whole picture, or the darkening would reach past it.
  const engine::Vec2 mn{-e.rect->pivot.x * e.rect->size.x, -e.rect->pivot.y * e.rect->size.y};
  const engine::Vec2 mx = mn + e.rect->size;
  float lo[4], hi[4];
  ToClip(e, place, mn.x, mn.y, lo);
  ToClip(e, place, mx.x, mx.y, hi);
  const float edge = 1.0f - 1e-4f;
  if (std::min(lo[0], hi[0]) > -edge || std::max(lo[0], hi[0]) < edge || std::min(lo[1], hi[1]) > -edge ||
      std::max(lo[1], hi[1]) < edge)
    return false;
  *alpha = std::max(0.0f, a);
  return true;
}

void UiPass::AddImage(const UiElement& e, const Placement& place, engine::Vec2 mn, engine::Vec2 mx) {
  static const float kNoUv[4] = {0, 0, 1, 1};
  const float w = mx.x - mn.x, h = mx.y - mn.y;
  if (e.kind == UiElement::Kind::SliderFill) {
    // A slider without a "Fill" child: a green bar inset in its rectangle.
    const float inset = std::min(w, h) * 0.15f;
    const float hw = std::max(0.0f, w * 0.5f - inset), hh = std::max(0.0f, h * 0.5f - inset);
    const float a = e.alpha;
    const float shape[4] = {static_cast<float>(Prim::RoundRect), hh, 0, e.fill};
    AddQuad(e, place, mn.x + w * 0.5f, mn.y + h * 0.5f, hw, hh, 0, kNoUv, {0.42f * a, 0.8f * a, 0.3f * a, a}, shape,
            kBoxProgram, -1);
    return;
  }
  const auto* img = static_cast<const engine::Image*>(e.component);
  if (e.fill == 0.0f) return;  // negative fills come from the right
  float dimming = 0;
  if (!plain_ && IsDimmingLayer(e, place, &dimming)) {
    // Everything under it darkens by its share: what is already in the frame now, the
    // world and the sky through dim().
    const float keep = 1.0f - dimming;
    for (auto* list : {&vertices_, &opaque_})
      for (Vertex& v : *list)
        for (int k = 0; k < 3; ++k) v.color[k] *= keep;
    dim_ *= keep;
    return;
  }
  // Screen pixels per local unit, for the large boxes drawn as a rim around a solid inside.
  const float pixelsPerLocal = place.pixelsPerUnit * std::sqrt(std::fabs(e.a * e.d - e.b * e.c));
  for (const SpritePart& part : LookupSprite(img->sprite).parts) {
    const float a = part.color.a * img->color.a * e.alpha;
    if (a <= 0.002f) continue;
    const float x0 = mn.x + w * part.x0, x1 = mn.x + w * part.x1;
    const float y0 = mn.y + h * part.y0, y1 = mn.y + h * part.y1;
    float hw = std::fabs(x1 - x0) * 0.5f, hh = std::fabs(y1 - y0) * 0.5f;
    if (hw <= 0 || hh <= 0) continue;
    if (part.prim == Prim::Icon) {
      // Colour icons keep their own colours (the image colour gives only opacity) and
      // their shape: fitted into the part's rectangle.
      const IconCell* cell = part.icon ? icons_.Find(part.icon) : nullptr;
      if (!cell) continue;
      const float k = std::min(hw / static_cast<float>(cell->width), hh / static_cast<float>(cell->height));
      hw = static_cast<float>(cell->width) * k, hh = static_cast<float>(cell->height) * k;
      const float uv[4] = {cell->u0, cell->v0, cell->u1, cell->v1};
      const float shape[4] = {static_cast<float>(Prim::Textured), 0, 0, e.fill};
      AddQuad(e, place, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, hw, hh, part.rotation * engine::kDeg2Rad, uv, {a, a, a, a},
              shape, kTextProgram, kIconPage);
      continue;
    }
    const float m = std::min(hw, hh);
    // Ellipses and rings draw as boxes with full round corners.
    const bool round = part.prim == Prim::Ellipse || part.prim == Prim::Ring;
    const bool outline = part.prim == Prim::Ring || part.prim == Prim::RoundRectBorder;
    const bool figure = part.prim == Prim::Triangle || part.prim == Prim::Star;
    const float shape[4] = {static_cast<float>(part.prim), round ? m : std::min(part.radius * m, m),
                            outline ? part.thickness * m : 0.0f, e.fill};
    const engine::Color c{part.color.r * img->color.r * a, part.color.g * img->color.g * a,
                          part.color.b * img->color.b * a, a};
    const bool box = part.prim == Prim::RoundRect || part.prim == Prim::RoundRectBorder;
    if ((box || part.prim == Prim::Ellipse) && !plain_ && !place.world && std::fabs(e.fill) >= 0.999f &&
        2 * std::min(hw, hh) * pixelsPerLocal >= kSliceMinPixels) {
      // Inside the curve (and inside the outline, for a border) every pixel is the same:
      // an opaque fill's is its colour, drawn solid; a see-through fill's is its colour
      // too, blended without the curve's sums; an outline's is empty (not drawn at all).
      // Along the straight edges that begins a soft edge (and the outline's width) in;
      // only the corners need the curve's whole radius.
      const float margin = kSliceMarginPixels / pixelsPerLocal;
      float edge = outline ? shape[2] + margin : margin;
      float corner = std::max(shape[1], edge);
      if (part.prim == Prim::Ellipse && hw == hh) {
        // A circle has no straight edge: its flat inside is the square within it.
        edge = corner = std::min(hw, hh) * (1.0f - 0.70710678f) + margin;
      }
      const Inside inside = outline ? Inside::kEmpty : a >= 0.999f ? Inside::kSolid : Inside::kFlat;
      if (corner <= std::min(hw, hh) && std::max(hw, hh) - corner >= 2 * margin) {
        AddSlicedBox(e, place, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, hw, hh, part.rotation * engine::kDeg2Rad, corner,
                     edge, c, shape, inside);
        continue;
      }
    }
    AddQuad(e, place, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, hw, hh, part.rotation * engine::kDeg2Rad, kNoUv, c, shape,
            figure ? kFigureProgram : kBoxProgram, -1);
  }
}

void UiPass::AddText(const UiElement& e, const Placement& place, engine::Vec2 mn, engine::Vec2 mx, bool hasRect,
                     TextRenderer& text) {
  const auto* t = static_cast<const engine::Text*>(e.component);
  const std::string& s = t->termKey.empty() ? t->text : TermText(t->termKey);
  const float a = t->color.a * e.alpha;
  if (s.empty() || a <= 0.002f || t->fontSize <= 0) return;
  // Rasterize at the element's scale in quarter steps, so a popping panel re-renders
  // its texts a few times rather than every frame.
  const float scale = std::sqrt(std::fabs(e.a * e.d - e.b * e.c));
  if (scale < 0.05f) return;
  const float q = std::max(0.25f, std::round(scale * 4.0f) / 4.0f);
  float px = t->fontSize * place.pixelsPerUnit * q;
  if (place.world) px = std::round(px * 0.5f) * 2.0f;  // even sizes: less churn as the camera glides
  const int pixelSize = std::min(400, static_cast<int>(std::lround(px)));
  if (pixelSize < 4) return;
  const float used = static_cast<float>(pixelSize) / t->fontSize;  // raster pixels per local unit
  TextStyle style;
  style.pixelSize = pixelSize;
  style.color = t->color;
  style.outlineColor = t->outlineColor;
  style.align = t->align;
  if (place.mirrored && t->align != engine::TextAlign::Center)  // a mirrored layout swaps the sides
    style.align = t->align == engine::TextAlign::Left ? engine::TextAlign::Right : engine::TextAlign::Left;
  style.bold = t->bold;
  style.wrapWidth = hasRect ? std::max(0, static_cast<int>((mx.x - mn.x) * used)) : 0;
  // The player's text size: larger, as far as the text's rectangle holds it (and a
  // text too long for its rectangle even at its own size a little smaller).
  {
    const int maxHeight = hasRect ? static_cast<int>((mx.y - mn.y) * used) : 0;
    TextStyle trial = style;
    style.pixelSize = FittedPixelSize(style.pixelSize, engine::Text::sizeScale, style.wrapWidth, maxHeight,
                                      [&](int px, int& w, int& h) {
                                        trial.pixelSize = px;
                                        const TextImage* i = text.Get(s, trial);
                                        if (!i) return false;
                                        w = i->width, h = i->height;
                                        return true;
                                      });
  }
  const TextImage* img = text.Get(s, style);
  if (!img) return;
  const float w = static_cast<float>(img->width) / used, h = static_cast<float>(img->height) / used;
  float cx = (mn.x + mx.x) * 0.5f;
  if (style.align == engine::TextAlign::Left) cx = mn.x + w * 0.5f;
  if (style.align == engine::TextAlign::Right) cx = mx.x - w * 0.5f;
  const float uv[4] = {img->u0, img->v0, img->u1, img->v1};
  const float shape[4] = {static_cast<float>(Prim::Textured), 0, 0, 1};
  AddQuad(e, place, cx, (mn.y + mx.y) * 0.5f, w * 0.5f, h * 0.5f, 0, uv, {a, a, a, a}, shape, kTextProgram, img->page);
}

void UiPass::AddStem(const WorldLabelBox& b, const Placement& place) {
  // A label moved clear of another points back to where it stood: a line from its
  // edge to a dot there, white with a dark rim.
  const float moved = b.y - b.restY;
  if (std::fabs(moved) < 12.0f || place.pixelsPerUnit <= 0) return;
  const float unit = 1.0f / place.pixelsPerUnit;  // canvas units per pixel
  const float edge = moved > 0 ? -b.down : b.up;  // pixels from the drawn centre
  const float end = -moved;
  if (std::fabs(end - edge) < 4.0f) return;
  static const float kNoUv[4] = {0, 0, 1, 1};
  const UiElement identity;
  const float cy = (edge + end) * 0.5f * unit, half = std::fabs(end - edge) * 0.5f * unit;
  const engine::Color rim{0.08f * 0.8f, 0.1f * 0.8f, 0.12f * 0.8f, 0.8f}, line{1, 1, 1, 1};
  const float bar[4] = {static_cast<float>(Prim::RoundRect), 0, 0, 1};
  AddQuad(identity, place, 0, cy, 4.5f * unit, half, 0, kNoUv, rim, bar, kBoxProgram, -1);
  AddQuad(identity, place, 0, cy, 2.0f * unit, half, 0, kNoUv, line, bar, kBoxProgram, -1);
  const float dotRim[4] = {static_cast<float>(Prim::Ellipse), 9.0f * unit, 0, 1};
  const float dot[4] = {static_cast<float>(Prim::Ellipse), 6.0f * unit, 0, 1};
  AddQuad(identity, place, 0, end * unit, 9.0f * unit, 9.0f * unit, 0, kNoUv, rim, dotRim, kBoxProgram, -1);
  AddQuad(identity, place, 0, end * unit, 6.0f * unit, 6.0f * unit, 0, kNoUv, line, dot, kBoxProgram, -1);
}

void UiPass::AddElement(const UiElement& element, const Placement& place, TextRenderer& text) {
  if (std::fabs(element.a * element.d - element.b * element.c) < 1e-10f) return;  // scaled to nothing
  UiElement e = element;
  if (place.mirrored) {
    // Right to left: the position mirrors, the element itself does not; bars fill from the right.
    e.e = engine::kReferenceWidth - e.e;
    e.fill = -e.fill;
  }
  engine::Vec2 mn{-50, -50}, mx{50, 50};
  if (e.rect) {
    mn = {-e.rect->pivot.x * e.rect->size.x, -e.rect->pivot.y * e.rect->size.y};
    mx = mn + e.rect->size;
  }
  if (e.kind == UiElement::Kind::Text)
    AddText(e, place, mn, mx, e.rect != nullptr, text);
  else
    AddImage(e, place, mn, mx);
}

void UiPass::Prepare(const FrameData& frame, const Mat4& viewProjection, const engine::Vec3& cameraPosition,
                     const engine::Quat& cameraRotation, float fovY, const ReferenceMapping& mapping,
                     TextRenderer& text) {
  drawCalls_ = 0;
  vertices_.clear();
  opaque_.clear();
  blendedOrder_.clear();
  opaqueOrder_.clear();
  hiders_.clear();
  hiddenQuads_ = 0;
  nextOrder_ = 0;
  dim_ = 1;
  batches_.clear();
  if (engine::Localization::revision() != termsRevision_) {
    terms_.clear();
    termsRevision_ = engine::Localization::revision();
  }
  const std::size_t n = frame.canvases.size();
  depth_.assign(n, 0.0f);

  // The labels that keep apart, laid out in the picture.
  LabelView view;
  view.viewProjection = &viewProjection;
  view.cameraPosition = cameraPosition;
  view.cameraRotation = cameraRotation;
  view.fovY = fovY;
  view.mapping = mapping;
  const std::vector<WorldLabelBox>& labels = layout_.LayOut(frame, view);
  placed_.assign(n, -1);
  for (std::size_t i = 0; i < labels.size(); ++i)
    placed_[static_cast<std::size_t>(labels[i].canvas)] = static_cast<int>(i);

  // World labels: camera-facing, farthest first so nearer ones cover them.
  const engine::Vec3 right = cameraRotation * engine::Vec3::Right(), up = cameraRotation * engine::Vec3::Up(),
                     forward = cameraRotation * engine::Vec3::Forward();
  const float tanHalf = std::tan(fovY * engine::kDeg2Rad * 0.5f);
  order_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    if (!frame.canvases[i].worldSpace) continue;
    depth_[i] = engine::Vec3::Dot(frame.canvases[i].anchor - cameraPosition, forward);
    if (depth_[i] > 0.3f) order_.push_back(static_cast<int>(i));
  }
  InsertionSort(order_, [this](int a, int b) { return depth_[a] > depth_[b]; });
  for (int idx : order_) {
    const CanvasInfo& c = frame.canvases[idx];
    if (layout_.Hidden(static_cast<std::size_t>(idx))) continue;
    Placement p;
    p.world = true;
    p.viewProjection = &viewProjection;
    p.anchor = c.anchor;
    const float worldPerPixel = 2.0f * depth_[idx] * tanHalf / static_cast<float>(mapping.height);
    const WorldLabelBox* laid = placed_[idx] >= 0 ? &labels[static_cast<std::size_t>(placed_[idx])] : nullptr;
    if (laid) {
      // Where the layout put it: slid clear of the bars and moved clear of the others.
      p.anchor = p.anchor + right * ((laid->x - laid->anchorX) * worldPerPixel) +
                 up * ((laid->y - laid->anchorY) * worldPerPixel);
    } else if (c.screenMargin > 0 || c.topMargin > 0) {
      // Slide the label (in the camera's plane) clear of the side bars and the money
      // counter at the top.
      const Vec4 clip = viewProjection * Vec4{c.anchor.x, c.anchor.y, c.anchor.z, 1};
      if (clip.w > 0.01f) {
        if (c.screenMargin > 0) {
          const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(mapping.width);  // pixels
          const float target =
              SlideIntoMargins(x, mapping.offsetX, mapping.offsetX + engine::kReferenceWidth * mapping.scale,
                               c.screenMargin * mapping.scale);
          p.anchor = p.anchor + right * ((target - x) * worldPerPixel);
        }
        if (c.topMargin > 0) {
          const float height = static_cast<float>(mapping.height);
          const float y = (clip.y / clip.w * 0.5f + 0.5f) * height;  // pixels from the bottom
          const float target = SlideBelowTop(y, height, c.topMargin * mapping.scale);
          p.anchor = p.anchor + up * ((target - y) * worldPerPixel);
        }
      }
    }
    p.right = right * c.unitScale;
    p.up = up * c.unitScale;
    p.pixelsPerUnit = c.unitScale * static_cast<float>(mapping.height) / (2.0f * depth_[idx] * tanHalf);
    if (laid) {
      p.right = p.right * laid->shrink, p.up = p.up * laid->shrink, p.pixelsPerUnit *= laid->shrink;
      AddStem(*laid, p);
    }
    for (const UiElement& e : frame.ui)
      if (e.canvas == idx) AddElement(e, p, text);
  }

  // Screen canvases: by sorting order, ties in hierarchy order.
  order_.clear();
  for (std::size_t i = 0; i < n; ++i)
    if (!frame.canvases[i].worldSpace) order_.push_back(static_cast<int>(i));
  InsertionSort(order_,
                [&frame](int a, int b) { return frame.canvases[a].sortingOrder < frame.canvases[b].sortingOrder; });
  Placement screen;
  screen.mapping = &mapping;
  screen.pixelsPerUnit = mapping.scale;
  for (int idx : order_) {
    screen.mirrored = frame.canvases[idx].mirrored;
    for (const UiElement& e : frame.ui)
      if (e.canvas == idx) AddElement(e, screen, text);
  }

  // Later is nearer: each quad's depth from its place in the order, in front of the world.
  const float step = kUiDepthSpan / static_cast<float>(nextOrder_ + 1);
  auto placeInDepth = [step, this](std::vector<Vertex>& list, const std::vector<std::uint32_t>& order) {
    for (std::size_t q = 0; q < order.size(); ++q) {
      const float ndc = 2.0f * step * static_cast<float>(nextOrder_ - order[q]) - 1.0f;
      for (int i = 0; i < 4; ++i) list[q * 4 + i].clip[2] = ndc * list[q * 4 + i].clip[3];
    }
  };
  placeInDepth(vertices_, blendedOrder_);
  placeInDepth(opaque_, opaqueOrder_);
  if (!plain_) {
    LeaveOutHidden();
    MergeBatches();
  }
  // The solid insides nearest first, so each pixel is coloured once.
  const std::size_t solid = opaque_.size() / 4;
  for (std::size_t q = 0; q < solid / 2; ++q)
    std::swap_ranges(opaque_.begin() + static_cast<std::ptrdiff_t>(q * 4),
                     opaque_.begin() + static_cast<std::ptrdiff_t>(q * 4 + 4),
                     opaque_.begin() + static_cast<std::ptrdiff_t>((solid - 1 - q) * 4));
}

bool UiPass::HiddenRect(int width, int height, int rect[4]) const {
  // A tenth of the picture at least: each strip drawn around it sets the ground up again.
  constexpr float kLeastShare = 0.1f;
  const Hider* best = nullptr;
  for (const Hider& h : hiders_)
    if (!best || h.area > best->area) best = &h;
  if (!best || best->area < kLeastShare * 4) return false;
  // The pixels wholly inside: their centres are, so the inside colours each of them.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  rect[0] = std::max(0, static_cast<int>(std::ceil((best->bounds[0] + 1) * 0.5f * w)));
  rect[1] = std::max(0, static_cast<int>(std::ceil((best->bounds[1] + 1) * 0.5f * h)));
  rect[2] = std::min(width, static_cast<int>(std::floor((best->bounds[2] + 1) * 0.5f * w)));
  rect[3] = std::min(height, static_cast<int>(std::floor((best->bounds[3] + 1) * 0.5f * h)));
  return rect[2] > rect[0] && rect[3] > rect[1];
}

void UiPass::Upload(unsigned int vbo, std::size_t& capacity, const std::vector<Vertex>& vertices) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (vertices.size() > capacity) capacity = vertices.size() + vertices.size() / 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
  const std::size_t quadCount = vertices.size() / 4;
  if (quadCount > indexQuads_) {
    indexQuads_ = quadCount + quadCount / 2 + 64;
    std::vector<std::uint32_t> idx(indexQuads_ * 6);
    for (std::size_t q = 0; q < indexQuads_; ++q) {
      const auto b = static_cast<std::uint32_t>(q * 4);
      const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
}

void UiPass::DrawOpaque() {
  if (opaque_.empty()) return;
  glBindVertexArray(opaqueVao_);
  Upload(opaqueVbo_, opaqueCapacity_, opaque_);
  glUseProgram(programs_[kSolidProgram]);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(opaque_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  glBindVertexArray(0);
}

void UiPass::DrawBlended(TextRenderer& text) {
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  Upload(vbo_, vertexCapacity_, vertices_);
  glUseProgram(programs_[kTextProgram]);
  glUniform1i(texLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  // Tested against the solid insides drawn in front of them, never written.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // colours are premultiplied
  int current = -1;
  for (const Batch& b : batches_) {
    if (b.program != current) glUseProgram(programs_[b.program]);
    current = b.program;
    const unsigned int tex = b.page == kIconPage ? icons_.texture() : b.page >= 0 ? text.PageTexture(b.page) : 0;
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace render
