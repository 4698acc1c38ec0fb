#pragma once
// Loads PNG pictures once and shares them. The cache holds one reference to
// every texture it made; sprites hold their own. Pictures are at most
// kMaxPictureSide pixels on a side, checked in the file's header before it is
// decoded, so a hostile file cannot claim gigabytes.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Texture;

class TextureCache {
 public:
  static constexpr int kMaxPictureSide = 8192;

  static TextureCache& shared();

  // Textures are created in this renderer. Changing it (or setting null, before
  // the SDL renderer is destroyed) empties the cache and frees the pixels of
  // every texture of the old renderer, even those still held by sprites; they
  // then draw nothing.
  void setRenderer(SDL_Renderer* renderer);
  SDL_Renderer* getRenderer() const { return renderer_; }
  // Call before destroying an SDL renderer: frees the pixels of every texture
  // made in it, and empties the cache when it was the cache's renderer.
  void rendererDestroyed(SDL_Renderer* renderer);

  // `fileName` is a full path or a name that FileUtils resolves. Returns the
  // cached texture (owned by the cache), or null with a log line naming the
  // file when it is missing, not a regular file, not a PNG picture or larger
  // than kMaxPictureSide on a side, or when no renderer is set.
  Texture* addImage(const std::string& fileName);
  // The cached texture of a name already loaded, or null; loads nothing.
  Texture* textureForKey(const std::string& fileName) const;

  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& fileName);
  // Drops the textures that nothing but the cache holds.
  void removeUnusedTextures();
  void removeAll();
  size_t count() const { return textures_.size(); }

  // Bookkeeping of every live texture, so that a renderer change can free them.
  void textureCreated(Texture* texture);
  void textureDestroyed(Texture* texture);

 private:
  TextureCache() = default;
  std::string keyFor(const std::string& fileName) const;

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::string, Texture*> textures_;  // retained, by full path
  std::unordered_set<Texture*> live_;
};

}  // namespace engine
