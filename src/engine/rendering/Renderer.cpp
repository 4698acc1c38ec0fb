#include "engine/rendering/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/rendering/SoftwareRasterizer.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TextureCache.h"

namespace engine {
namespace {

// An SDL stream into a string, for pictures written in one checked step.
struct StringStream {
  std::string* out;
  size_t at;
};

StringStream& streamOf(SDL_RWops* rw) { return *static_cast<StringStream*>(rw->hidden.unknown.data1); }

Sint64 streamSize(SDL_RWops* rw) { return static_cast<Sint64>(streamOf(rw).out->size()); }

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  StringStream& stream = streamOf(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.at)
                                              : static_cast<Sint64>(stream.out->size());
  if (base + offset < 0) return -1;
  stream.at = static_cast<size_t>(base + offset);
  return base + offset;
}

size_t streamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  StringStream& stream = streamOf(rw);
  const size_t bytes = size * count;
  if (stream.out->size() < stream.at + bytes) stream.out->resize(stream.at + bytes);
  std::memcpy(&(*stream.out)[stream.at], data, bytes);
  stream.at += bytes;
  return count;
}

int streamClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

bool encodePng(SDL_Surface* picture, std::string& png) {
  png.clear();
  StringStream stream{&png, 0};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = streamSize;
  rw->seek = streamSeek;
  rw->read = streamRead;
  rw->write = streamWrite;
  rw->close = streamClose;
  rw->hidden.unknown.data1 = &stream;
  return IMG_SavePNG_RW(picture, rw, 1) == 0 && !png.empty();
}

SDL_BlendMode toSdl(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

// Room for this many quads is made up front; most frames never grow past it.
constexpr size_t kInitialQuads = 1024;

// A quad reaching past the target is cut once its bounds cover this share of
// the target: below it, what SDL scales off screen costs little.
constexpr float kCutShareOfTarget = 0.25f;

float cross(SDL_FPoint a, SDL_FPoint b) { return a.x * b.y - a.y * b.x; }
SDL_FPoint minus(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }

// One piece of a cut along one side of a quad: quad parameters [s0, s1]
// (0..1 across the quad) showing texels t0..t1 (texel units, t0 at s0).
struct Span {
  float s0, s1, t0, t1;
};

// Cuts the visible parameters [sLo, sHi] of a side whose texel coordinate runs
// from `texelAt0` (s = 0) to `texelAt1` (s = 1) at whole texels: a partial
// texel at either end becomes its own piece showing just that texel, so a
// renderer that samples whole texels draws each pixel from the texel it
// showed before the cut. Returns the number of spans (at most 3).
int texelSpans(float sLo, float sHi, float texelAt0, float texelAt1, Span out[3]) {
  const float run = texelAt1 - texelAt0;
  auto paramOf = [&](float texel) { return (texel - texelAt0) / run; };
  const float a = texelAt0 + sLo * run, b = texelAt0 + sHi * run;
  const float lo = std::min(a, b), hi = std::max(a, b);
  const float firstEdge = std::floor(lo) + 1, lastEdge = std::ceil(hi) - 1;
  // Each piece in texel space: visible [va, vb], drawn from texels [ta, tb].
  float pieces[3][4];
  int n = 0;
  if (firstEdge > lastEdge) {
    pieces[n++][0] = lo, pieces[0][1] = hi, pieces[0][2] = std::floor(lo), pieces[0][3] = std::floor(lo) + 1;
  } else {
    float* p = pieces[n++];
    p[0] = lo, p[1] = firstEdge, p[2] = firstEdge - 1, p[3] = firstEdge;
    if (lastEdge > firstEdge) {
      p = pieces[n++];
      p[0] = firstEdge, p[1] = lastEdge, p[2] = firstEdge, p[3] = lastEdge;
    }
    p = pieces[n++];
    p[0] = lastEdge, p[1] = hi, p[2] = lastEdge, p[3] = lastEdge + 1;
  }
  for (int i = 0; i < n; ++i) {
    const float* p = pieces[i];
    Span span{paramOf(p[0]), paramOf(p[1]), p[2], p[3]};
    if (span.s0 > span.s1) span = {span.s1, span.s0, span.t1, span.t0};
    out[i] = span;
  }
  return n;
}

// The pixel whose centre is the first at or past an edge at `position`.
float firstPixelFrom(float position) { return std::ceil(position - 0.5f); }

// The offscreen targets alive, so that a renderer and the texture code can
// tell an SDL renderer drawing into one (engine thread only). Never freed: a
// target held by a static object goes after the function statics made later.
std::vector<const OffscreenTarget*>& liveTargets() {
  static auto* targets = new std::vector<const OffscreenTarget*>();
  return *targets;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Size viewSizeInPoints, float pixelsPerPoint)
    : sdl_(sdl), viewSize_(viewSizeInPoints), pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f) {
  outputHeightPixels_ = viewSize_.height * pixelsPerPoint_;
  SDL_RendererInfo info;
  softwareRenderer_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  vertices_.resize(kInitialQuads * 4);
  growIndices(kInitialQuads);
  SDL_Surface* surface = OffscreenTarget::surfaceOf(sdl);
  if (SoftwareRasterizer::canDrawInto(surface)) software_ = std::make_unique<SoftwareRasterizer>(surface);
}

Renderer::~Renderer() = default;

void Renderer::setDrawsInSoftware(bool on) {
  flush();
  softwareOn_ = on;
}

void Renderer::setViewSize(Size viewSizeInPoints, float pixelsPerPoint) {
  flush();
  viewSize_ = viewSizeInPoints;
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
  outputHeightPixels_ = viewSize_.height * pixelsPerPoint_;
}

void Renderer::beginFrame(Color4B clear) {
  vertexCount_ = 0;
  drawCalls_ = 0;
  verticesDrawn_ = 0;
  SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl_);
}

void Renderer::growIndices(size_t quads) {
  size_t have = indices_.size() / 6;
  if (have >= quads) return;
  indices_.reserve(quads * 6);
  for (size_t q = have; q < quads; ++q) {
    int base = static_cast<int>(q * 4);
    // bl, br, tl and tl, br, tr: the two triangles share the br–tl diagonal.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
}

void Renderer::useBatch(SDL_Texture* texture, BlendMode blend) {
  if (vertexCount_ != 0 && (texture != batchTexture_ || blend != batchBlend_)) flush();
  batchTexture_ = texture;
  batchBlend_ = blend;
}

inline SDL_Vertex* Renderer::appendQuad() {
  if (vertexCount_ + 4 > vertices_.size()) vertices_.resize(vertices_.size() * 2);
  SDL_Vertex* v = vertices_.data() + vertexCount_;
  vertexCount_ += 4;
  return v;
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                        BlendMode blend) {
  // Nothing to see: transparent quads change no pixel in either blend mode.
  if (!texture || color.a == 0) return;
  SDL_Texture* sdlTexture = texture->sdlTexture();
  if (!sdlTexture) return;
  SDL_FPoint position[4];
  for (int i = 0; i < 4; ++i) position[i] = toPixels(corners[i]);
  float left = position[0].x, right = left, top = position[0].y, bottom = top;
  for (const SDL_FPoint& p : position) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  const float width = viewSize_.width * pixelsPerPoint_, height = outputHeightPixels_;
  if (right <= 0 || bottom <= 0 || left >= width || top >= height) return;  // off the target
  useBatch(sdlTexture, blend);
  const SDL_Color c = toSdl(color);
  const SDL_FPoint texCoords[4] = {{uv[0].x, uv[0].y}, {uv[1].x, uv[1].y}, {uv[2].x, uv[2].y}, {uv[3].x, uv[3].y}};
  const bool inside = left >= 0 && top >= 0 && right <= width && bottom <= height;
  const bool large = (right - left) * (bottom - top) >= kCutShareOfTarget * width * height;
  if (cutsLargeQuads_ && !inside && large && !drawsInSoftware()) {
    appendVisiblePart(sdlTexture, position, texCoords, c);
    return;
  }
  appendQuad(position, texCoords, c);
}

void Renderer::appendQuad(const SDL_FPoint position[4], const SDL_FPoint uv[4], SDL_Color color) {
  SDL_Vertex* v = appendQuad();
  for (int i = 0; i < 4; ++i) {
    v[i].position = position[i];
    v[i].color = color;
    v[i].tex_coord = uv[i];
  }
}

void Renderer::appendVisiblePart(SDL_Texture* texture, const SDL_FPoint p[4], const SDL_FPoint uv[4],
                                 SDL_Color color) {
  // Sprites, labels and layers give parallelograms: p = p0 + s·across + t·up
  // with s, t in 0..1, and the texture coordinates follow the same s and t.
  const SDL_FPoint across = minus(p[1], p[0]), up = minus(p[2], p[0]);
  const float det = cross(across, up);
  const SDL_FPoint far = {p[1].x + up.x, p[1].y + up.y};
  if (std::fabs(det) < 1e-3f || std::fabs(far.x - p[3].x) > 0.01f || std::fabs(far.y - p[3].y) > 0.01f) {
    appendQuad(p, uv, color);
    return;
  }
  // The target's corners in (s, t): their bounds, within the quad, hold
  // every visible pixel (exactly the visible part when the quad is upright).
  const float width = viewSize_.width * pixelsPerPoint_, height = outputHeightPixels_;
  const SDL_FPoint targetCorners[4] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
  float sLo = 1, sHi = 0, tLo = 1, tHi = 0;
  for (const SDL_FPoint& corner : targetCorners) {
    const SDL_FPoint d = minus(corner, p[0]);
    const float s = cross(d, up) / det, t = cross(across, d) / det;
    sLo = std::min(sLo, s), sHi = std::max(sHi, s), tLo = std::min(tLo, t), tHi = std::max(tHi, t);
  }
  sLo = std::max(sLo, 0.0f), sHi = std::min(sHi, 1.0f), tLo = std::max(tLo, 0.0f), tHi = std::min(tHi, 1.0f);
  if (sLo >= sHi || tLo >= tHi) return;
  auto at = [&](float s, float t) { return SDL_FPoint{p[0].x + s * across.x + t * up.x, p[0].y + s * across.y + t * up.y}; };
  auto uvAt = [&](float s, float t) {
    return SDL_FPoint{uv[0].x + s * (uv[1].x - uv[0].x) + t * (uv[2].x - uv[0].x),
                      uv[0].y + s * (uv[1].y - uv[0].y) + t * (uv[2].y - uv[0].y)};
  };
  const bool upright = across.y == 0 && up.x == 0 && uv[1].y == uv[0].y && uv[2].x == uv[0].x;
  // SDL's software renderer rasterises a turned quad as triangles, clipped
  // to the target without a temporary: a cut would only move its samples.
  if (softwareRenderer_ && !upright) {
    appendQuad(p, uv, color);
    return;
  }
  int texW = 0, texH = 0;
  if (!softwareRenderer_ || !upright || SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) != 0) {
    // Filtering renderers interpolate texture coordinates: a plain cut draws the same pixels.
    const SDL_FPoint cut[4] = {at(sLo, tLo), at(sHi, tLo), at(sLo, tHi), at(sHi, tHi)};
    const SDL_FPoint cutUv[4] = {uvAt(sLo, tLo), uvAt(sHi, tLo), uvAt(sLo, tHi), uvAt(sHi, tHi)};
    appendQuad(cut, cutUv, color);
    return;
  }
  // SDL's software renderer draws an upright quad as a scaled copy of whole
  // texels between whole pixels. Cut at texel edges, with the pixel edges
  // where the uncut quad's texels change, so every pixel shows its old texel.
  Span sSpans[3], tSpans[3];
  const int ns = texelSpans(sLo, sHi, uv[0].x * texW, uv[1].x * texW, sSpans);
  const int nt = texelSpans(tLo, tHi, uv[0].y * texH, uv[2].y * texH, tSpans);
  // SDL scales a filtered, blended copy through a temporary as large as the
  // copy: bands of at most an eighth of the target keep it small.
  std::vector<Span> bands;
  const float texelHeight = std::fabs(up.y) / std::max(std::fabs(uv[2].y - uv[0].y) * texH, 1e-6f);
  const int perBand = std::max(1, static_cast<int>(height / 8 / std::max(texelHeight, 1e-3f)));
  for (int j = 0; j < nt; ++j) {
    const Span& t = tSpans[j];
    const int texels = static_cast<int>(std::lround(std::fabs(t.t1 - t.t0)));
    if (texels <= perBand) {
      bands.push_back(t);
      continue;
    }
    const float step = (t.t1 > t.t0 ? 1.0f : -1.0f) * static_cast<float>(perBand);
    const float paramPerTexel = (t.s1 - t.s0) / std::fabs(t.t1 - t.t0);
    for (int done = 0; done < texels; done += perBand) {
      const int n = std::min(perBand, texels - done);
      const float t0 = t.t0 + step * static_cast<float>(done) / static_cast<float>(perBand);
      const float t1 = t0 + step * static_cast<float>(n) / static_cast<float>(perBand);
      bands.push_back({t.s0 + paramPerTexel * static_cast<float>(done),
                       t.s0 + paramPerTexel * static_cast<float>(done + n), t0, t1});
    }
  }
  for (int i = 0; i < ns; ++i) {
    const Span& s = sSpans[i];
    const float x0 = firstPixelFrom(p[0].x + s.s0 * across.x), x1 = firstPixelFrom(p[0].x + s.s1 * across.x);
    if (x0 == x1) continue;
    for (const Span& t : bands) {
      const float y0 = firstPixelFrom(p[0].y + t.s0 * up.y), y1 = firstPixelFrom(p[0].y + t.s1 * up.y);
      if (y0 == y1) continue;
      const SDL_FPoint piece[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
      const float u0 = Texture::normalisedTexel(s.t0, texW), u1 = Texture::normalisedTexel(s.t1, texW);
      const float v0 = Texture::normalisedTexel(t.t0, texH), v1 = Texture::normalisedTexel(t.t1, texH);
      const SDL_FPoint pieceUv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
      appendQuad(piece, pieceUv, color);
    }
  }
}

void Renderer::drawSolidQuad(const Vec2 corners[4], const Color4B colors[4]) {
  if (colors[0].a == 0 && colors[1].a == 0 && colors[2].a == 0 && colors[3].a == 0) return;
  useBatch(nullptr, BlendMode::Alpha);
  SDL_Vertex* v = appendQuad();
  for (int i = 0; i < 4; ++i) {
    v[i].position = toPixels(corners[i]);
    v[i].color = toSdl(colors[i]);
    v[i].tex_coord = {0, 0};
  }
}

void Renderer::flush() {
  if (vertexCount_ == 0) return;
  // Drawing into an SDL render target instead of the surface is SDL's business.
  if (drawsInSoftware() && !SDL_GetRenderTarget(sdl_)) {
    flushInSoftware();
  } else {
    submitToSdl(vertices_.data(), vertexCount_ / 4);
  }
  ++drawCalls_;
  verticesDrawn_ += vertexCount_;
  vertexCount_ = 0;
}

void Renderer::submitToSdl(const SDL_Vertex* vertices, size_t quads) {
  growIndices(quads);
  // SDL takes the blend mode of a textured draw from the texture, and of an
  // untextured one from the renderer, at the moment the draw is queued.
  if (batchTexture_) {
    SDL_SetTextureBlendMode(batchTexture_, toSdl(batchBlend_));
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, toSdl(batchBlend_));
  }
  if (SDL_RenderGeometry(sdl_, batchTexture_, vertices, static_cast<int>(quads * 4), indices_.data(),
                         static_cast<int>(quads * 6)) != 0) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      logAt(LogLevel::Warning, "Renderer: SDL_RenderGeometry failed: %s", SDL_GetError());
    }
  }
}

void Renderer::flushInSoftware() {
  const SDL_Vertex* quad = vertices_.data();
  const size_t quads = vertexCount_ / 4;
  // What SDL has queued (the frame's clear) lands before our pixels, and
  // what it is handed here lands before the quads after it.
  SDL_RenderFlush(sdl_);
  auto throughSdl = [&](const SDL_Vertex* vertices, size_t count) {
    submitToSdl(vertices, count);
    SDL_RenderFlush(sdl_);
  };
  if (!batchTexture_) {
    for (size_t q = 0; q < quads; ++q, quad += 4)
      if (!software_->drawSolidQuad(quad)) throughSdl(quad, 1);
    return;
  }
  // The software renderer's streaming textures lock onto their own pixels,
  // without a copy (see Texture::createFromSurface).
  Uint32 format = 0;
  int w = 0, h = 0;
  void* pixels = nullptr;
  int pitch = 0;
  auto lock = [&] { return SDL_LockTexture(batchTexture_, nullptr, &pixels, &pitch) == 0; };
  if (SDL_QueryTexture(batchTexture_, &format, nullptr, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      !lock()) {
    throughSdl(quad, quads);
    return;
  }
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(batchTexture_, &mode);
  SoftwareRasterizer::Picture picture;
  picture.width = w, picture.height = h, picture.linear = mode != SDL_ScaleModeNearest;
  bool locked = true;
  for (size_t q = 0; q < quads; ++q, quad += 4) {
    if (!locked) {
      if (!lock()) {
        throughSdl(quad, quads - q);
        return;
      }
      locked = true;
    }
    picture.pixels = static_cast<const uint32_t*>(pixels);
    picture.pitchInPixels = pitch / 4;
    if (software_->drawTexturedQuad(picture, batchBlend_, quad)) continue;
    SDL_UnlockTexture(batchTexture_);
    locked = false;
    throughSdl(quad, 1);
  }
  if (locked) SDL_UnlockTexture(batchTexture_);
}

void Renderer::endFrame() {
  flush();
  // A software renderer on a surface has no window to present to.
  if (SDL_RenderGetWindow(sdl_)) SDL_RenderPresent(sdl_);
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
  flush();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
    logAt(LogLevel::Warning, "Renderer: cannot save screenshot \"%s\": no output size: %s", pngPath.c_str(), SDL_GetError());
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    logAt(LogLevel::Warning, "Renderer: cannot save screenshot \"%s\": %s", pngPath.c_str(), SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (!ok) {
    logAt(LogLevel::Warning, "Renderer: cannot read pixels for screenshot \"%s\": %s", pngPath.c_str(), SDL_GetError());
  } else {
    // Encoded in memory and written in one checked step: SDL_image reports
    // success onto a full disk.
    std::string png;
    std::string error;
    if (!encodePng(shot, png)) {
      logAt(LogLevel::Warning, "Renderer: cannot encode screenshot \"%s\": %s", pngPath.c_str(),
            IMG_GetError());
      ok = false;
    } else if (!FileUtils::writeFile(pngPath, png, error)) {
      logAt(LogLevel::Warning, "Renderer: cannot write screenshot \"%s\": %s", pngPath.c_str(),
            error.c_str());
      ok = false;
    }
  }
  SDL_FreeSurface(shot);
  return ok;
}

Color4B Renderer::readPixel(int xPixels, int yPixels) {
  flush();
  SDL_Rect one{xPixels, yPixels, 1, 1};
  Uint32 argb = 0;
  if (SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_ARGB8888, &argb, sizeof argb) != 0) {
    return {0, 0, 0, 0};
  }
  return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
          static_cast<uint8_t>(argb >> 24)};
}

// ---- OffscreenTarget ----

OffscreenTarget::OffscreenTarget(int widthPixels, int heightPixels) : width_(widthPixels), height_(heightPixels) {
  if (widthPixels <= 0 || heightPixels <= 0) {
    logAt(LogLevel::Error, "OffscreenTarget: bad size %dx%d", widthPixels, heightPixels);
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    logAt(LogLevel::Error, "OffscreenTarget: cannot make a %dx%d surface: %s", widthPixels, heightPixels, SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    logAt(LogLevel::Error, "OffscreenTarget: cannot make a software renderer: %s", SDL_GetError());
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return;
  }
  liveTargets().push_back(this);
}

SDL_Surface* OffscreenTarget::surfaceOf(const SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  for (const OffscreenTarget* target : liveTargets())
    if (target->renderer_ == renderer) return target->surface_;
  return nullptr;
}

OffscreenTarget::~OffscreenTarget() {
  auto& targets = liveTargets();
  targets.erase(std::remove(targets.begin(), targets.end(), this), targets.end());
  if (renderer_) {
    // Textures made in this renderer must not outlive it.
    TextureCache::shared().rendererDestroyed(renderer_);
    SDL_DestroyRenderer(renderer_);
  }
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
