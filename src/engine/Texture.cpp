/*
 * Wraps an SDL texture together with its renderer, pixel size and cache key. Each one reports its
 * creation and destruction to the TextureCache, which can so discard the pixels when their
 * renderer goes away, while the object itself lives on for its holders.
 */
#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

Texture::Texture(SDL_Renderer* owner, SDL_Texture* texture, int pixelsWide, int pixelsHigh, std::string key)
    : texture_(texture), owner_(owner), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), key_(std::move(key)) {
  TextureCache::shared().textureCreated(this);
}

Texture::~Texture() {
  // Leaves the cache's list first, so that no later renderer change reaches a deleted texture.
  TextureCache::shared().textureDestroyed(this);
  discardPixels();
}

Texture* Texture::createFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& key) {
  if (!renderer || !surface) {
    logAt(LogLevel::Warning, "Texture: cannot make \"%s\": %s", key.c_str(), renderer ? "no picture" : "no renderer");
    return nullptr;
  }
  // One pixel layout for every picture, the same as the offscreen target's,
  // lets the software renderer blend without converting each pixel.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    logAt(LogLevel::Warning, "Texture: cannot convert \"%s\": %s", key.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb);
  // Read now, because the surface is freed on the next line whether or not the upload worked.
  const int w = argb->w, h = argb->h;
  SDL_FreeSurface(argb);
  if (!texture) {
    logAt(LogLevel::Warning, "Texture: cannot upload \"%s\": %s", key.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return new Texture(renderer, texture, w, h, key);
}

Size Texture::getContentSize() const {
  const float scale = Director::shared().getContentScaleFactor();
  // Pixels to points: 200 pixels at a content scale of 2 are 100 points.
  return {pixelsWide_ / scale, pixelsHigh_ / scale};
}

void Texture::discardPixels() {
  if (texture_) SDL_DestroyTexture(texture_);
  // Makes a second call harmless: the destructor calls this again after a renderer change has
  // already discarded the pixels.
  texture_ = nullptr;
}

}  // namespace engine
