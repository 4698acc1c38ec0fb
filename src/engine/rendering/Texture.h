#pragma once
// A picture in the renderer's memory. Made by the texture cache from PNG files.
#include <SDL.h>

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture : public Ref {
 public:
  // Takes ownership of `texture`, made in `owner`; `key` names it in log lines
  // and in the cache.
  Texture(SDL_Renderer* owner, SDL_Texture* texture, int pixelsWide, int pixelsHigh, std::string key);
  // One picture of an atlas page: `frameInPixels` of `page` (retained), which
  // keeps the pixels. Draws share the page's SDL texture, so pictures of one
  // page batch together.
  Texture(Texture* page, const Rect& frameInPixels, std::string key);
  ~Texture() override;

  // Uploads the surface (which stays the caller's) into a texture of `renderer`.
  // Null, with a log line naming `key`, on failure. Not autoreleased: the
  // caller owns the one reference.
  static Texture* createFromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                    const std::string& key);

  // Null once the pixels are gone (the renderer that held them went away).
  // For an atlas frame, its page's texture.
  SDL_Texture* sdlTexture() const { return page_ ? page_->sdlTexture() : texture_; }
  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }
  Size getContentSizeInPixels() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
  }
  // In points: pixels ÷ the director's content scale factor.
  Size getContentSize() const;
  const std::string& getKey() const { return key_; }
  SDL_Renderer* getOwnerRenderer() const { return owner_; }

  // The atlas page this picture is a frame of, or null for a picture of its own.
  Texture* getPage() const { return page_; }
  // Where the picture's pixels lie in sdlTexture(): the frame, or the whole texture.
  Rect getRectInTexture() const {
    return {static_cast<float>(frameX_), static_cast<float>(frameY_), static_cast<float>(pixelsWide_),
            static_cast<float>(pixelsHigh_)};
  }
  // A point in this picture's pixels (origin top left) as a normalised
  // coordinate of sdlTexture(), for the renderer's uv.
  Vec2 textureCoordinate(float xPixels, float yPixels) const;
  // texel ÷ size, never so low that size × it falls below `texel`.
  static float normalisedTexel(float texel, int size);

  // Frees the pixels now; the texture object stays valid but draws nothing.
  void discardPixels();

 private:
  SDL_Texture* texture_;
  SDL_Renderer* owner_;
  Texture* page_ = nullptr;  // retained
  int pixelsWide_, pixelsHigh_;
  int frameX_ = 0, frameY_ = 0;
  std::string key_;
};

}  // namespace engine
