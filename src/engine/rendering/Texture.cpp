#include "engine/rendering/Texture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"

namespace engine {

Texture::Texture(SDL_Renderer* owner, SDL_Texture* texture, int pixelsWide, int pixelsHigh, std::string key)
    : texture_(texture), owner_(owner), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), key_(std::move(key)) {
  TextureCache::shared().textureCreated(this);
}

Texture::Texture(Texture* page, const Rect& frameInPixels, std::string key)
    : texture_(nullptr),
      owner_(page->getOwnerRenderer()),
      page_(page),
      pixelsWide_(static_cast<int>(frameInPixels.size.width)),
      pixelsHigh_(static_cast<int>(frameInPixels.size.height)),
      frameX_(static_cast<int>(frameInPixels.origin.x)),
      frameY_(static_cast<int>(frameInPixels.origin.y)),
      key_(std::move(key)) {
  page_->retain();
  TextureCache::shared().textureCreated(this);
}

Texture::~Texture() {
  TextureCache::shared().textureDestroyed(this);
  discardPixels();
  if (page_) page_->release();
}

Vec2 Texture::textureCoordinate(float xPixels, float yPixels) const {
  const int w = page_ ? page_->pixelsWide_ : pixelsWide_;
  const int h = page_ ? page_->pixelsHigh_ : pixelsHigh_;
  if (w <= 0 || h <= 0) return {};
  return {normalisedTexel(frameX_ + xPixels, w), normalisedTexel(frameY_ + yPixels, h)};
}

float Texture::normalisedTexel(float texel, int size) {
  // SDL's software renderer turns the coordinate back into a texel by
  // truncating coordinate × size: a quotient rounded down would land one
  // texel short (1463 / 2048 × 2048 gives 1462.9999).
  const float extent = static_cast<float>(size);
  float u = texel / extent;
  while (u * extent < texel) u = std::nextafter(u, 2.0f);
  return u;
}

Texture* Texture::createFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& key) {
  if (!renderer || !surface) {
    logAt(LogLevel::Warning, "Texture: cannot make \"%s\": %s", key.c_str(), renderer ? "no picture" : "no renderer");
    return nullptr;
  }
  // One pixel layout for every picture, the same as the offscreen target's,
  // lets the software renderer blend without converting each pixel. A
  // surface already in it is uploaded as it is (an atlas page is 16 MiB).
  const bool converted = surface->format->format != SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* argb = converted ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : surface;
  if (!argb) {
    logAt(LogLevel::Warning, "Texture: cannot convert \"%s\": %s", key.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_Texture* texture = nullptr;
  if (OffscreenTarget::surfaceOf(renderer)) {
    // Our rasteriser reads the pixels of textures drawn headless. A
    // streaming texture of the software renderer locks onto its own
    // surface, so reading it copies nothing.
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  } else {
    texture = SDL_CreateTextureFromSurface(renderer, argb);
  }
  const int w = argb->w, h = argb->h;
  if (converted) SDL_FreeSurface(argb);
  if (!texture) {
    logAt(LogLevel::Warning, "Texture: cannot upload \"%s\": %s", key.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, TextureCache::shared().getScaleMode());
  return new Texture(renderer, texture, w, h, key);
}

Size Texture::getContentSize() const {
  const float scale = Director::shared().getContentScaleFactor();
  return {pixelsWide_ / scale, pixelsHigh_ / scale};
}

void Texture::discardPixels() {
  // A frame's pixels are its page's: they go with the page.
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

}  // namespace engine
