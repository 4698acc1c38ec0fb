/*
 * Collects quads into one vertex buffer and hands them to SDL in batches, each with a single
 * texture and blend mode. The draw methods queue four vertices per quad; flush() submits them when
 * the texture or blend changes, when the view changes, before pixels are read back and at the end
 * of the frame. Quads therefore reach SDL in the order they were drawn. OffscreenTarget pairs a
 * surface with a software renderer that draws into it.
 */
#include "engine/Renderer.h"

#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

SDL_BlendMode toSdl(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

// Room for this many quads is made up front; most frames never grow past it.
constexpr size_t kInitialQuads = 1024;

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Size viewSizeInPoints, float pixelsPerPoint)
    : sdl_(sdl), viewSize_(viewSizeInPoints), pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f) {
  outputHeightPixels_ = viewSize_.height * pixelsPerPoint_;
  vertices_.resize(kInitialQuads * 4);
  growIndices(kInitialQuads);
}

void Renderer::setViewSize(Size viewSizeInPoints, float pixelsPerPoint) {
  // Draws what is queued under the old view first, so that one batch does not mix quads placed at
  // two scales.
  flush();
  viewSize_ = viewSizeInPoints;
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
  outputHeightPixels_ = viewSize_.height * pixelsPerPoint_;
}

void Renderer::beginFrame(Color4B clear) {
  // Quads still queued from before are dropped, not drawn. The buffer keeps its size for reuse.
  vertexCount_ = 0;
  drawCalls_ = 0;
  verticesDrawn_ = 0;
  SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl_);
}

void Renderer::growIndices(size_t quads) {
  size_t have = indices_.size() / 6;
  // Indices are only ever added: a quad's six depend on nothing but its number, so those already
  // made stay right for every batch.
  if (have >= quads) return;
  indices_.reserve(quads * 6);
  for (size_t q = have; q < quads; ++q) {
    // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 10, 9, 11.
    int base = static_cast<int>(q * 4);
    // bl, br, tl and tl, br, tr: the two triangles share the br–tl diagonal.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
}

void Renderer::useBatch(SDL_Texture* texture, BlendMode blend) {
  // The flush must come before the new values are stored, because it draws with batchTexture_ and
  // batchBlend_.
  if (vertexCount_ != 0 && (texture != batchTexture_ || blend != batchBlend_)) flush();
  batchTexture_ = texture;
  batchBlend_ = blend;
}

inline SDL_Vertex* Renderer::appendQuad() {
  // The buffer starts with 4096 vertices, so the 1025th quad of a batch doubles it to 8192.
  // Growing may move the storage, so a returned pointer is good only until the next call.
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
  // A texture whose pixels were discarded ends here. Passed on, its null would mean an untextured
  // batch and draw a plain coloured quad.
  if (!sdlTexture) return;
  useBatch(sdlTexture, blend);
  const SDL_Color c = toSdl(color);
  SDL_Vertex* v = appendQuad();
  for (int i = 0; i < 4; ++i) {
    v[i].position = toPixels(corners[i]);
    v[i].color = c;
    v[i].tex_coord = {uv[i].x, uv[i].y};
  }
}

void Renderer::drawSolidQuad(const Vec2 corners[4], const Color4B colors[4]) {
  // One visible corner is enough to draw, since SDL blends the corner colours across the quad.
  if (colors[0].a == 0 && colors[1].a == 0 && colors[2].a == 0 && colors[3].a == 0) return;
  // A null texture marks the untextured batch, so solid quads drawn in a row share one draw call.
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
  const size_t quads = vertexCount_ / 4;
  // The vertex buffer may have grown since the last flush, so the indices catch up here. Three
  // quads need 12 vertices and 18 indices.
  growIndices(quads);
  // SDL takes the blend mode of a textured draw from the texture, and of an
  // untextured one from the renderer, at the moment the draw is queued.
  if (batchTexture_) {
    SDL_SetTextureBlendMode(batchTexture_, toSdl(batchBlend_));
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, toSdl(batchBlend_));
  }
  if (SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), static_cast<int>(vertexCount_),
                         indices_.data(), static_cast<int>(quads * 6)) != 0) {
    // Shared by all renderers: the first failure is logged and later ones stay silent, so a draw
    // failing in every frame does not flood the log.
    static bool reported = false;
    if (!reported) {
      reported = true;
      logAt(LogLevel::Warning, "Renderer: SDL_RenderGeometry failed: %s", SDL_GetError());
    }
  }
  ++drawCalls_;
  verticesDrawn_ += vertexCount_;
  // Emptied even when the draw failed, so a failed batch is counted but not tried again.
  vertexCount_ = 0;
}

void Renderer::endFrame() {
  flush();
  // A software renderer on a surface has no window to present to.
  if (SDL_RenderGetWindow(sdl_)) SDL_RenderPresent(sdl_);
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
  // Queued quads are not in SDL's output yet; without this they would be absent from the picture.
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
  // From here a failure sets `ok` instead of returning, so that both outcomes reach the one
  // SDL_FreeSurface below.
  bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (!ok) {
    logAt(LogLevel::Warning, "Renderer: cannot read pixels for screenshot \"%s\": %s", pngPath.c_str(), SDL_GetError());
  } else if (IMG_SavePNG(shot, pngPath.c_str()) != 0) {
    logAt(LogLevel::Warning, "Renderer: cannot write screenshot \"%s\": %s", pngPath.c_str(), IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(shot);
  return ok;
}

Color4B Renderer::readPixel(int xPixels, int yPixels) {
  flush();
  SDL_Rect one{xPixels, yPixels, 1, 1};
  Uint32 argb = 0;
  if (SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_ARGB8888, &argb, sizeof argb) != 0) {
    // A failed read looks the same to the caller as a fully transparent black pixel.
    return {0, 0, 0, 0};
  }
  // Alpha is in the top byte: 0xFF102030 becomes r 0x10, g 0x20, b 0x30, a 0xFF.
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
    // Cleared so that the destructor does not free the surface a second time.
    surface_ = nullptr;
  }
}

OffscreenTarget::~OffscreenTarget() {
  if (renderer_) {
    // Textures made in this renderer must not outlive it.
    TextureCache::shared().rendererDestroyed(renderer_);
    SDL_DestroyRenderer(renderer_);
  }
  // Freed last, since the software renderer draws into this surface.
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
