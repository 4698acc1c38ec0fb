#pragma once
// Loads PNG pictures once and shares them. The cache holds one reference to
// every texture it made; sprites hold their own.
//
// A picture whose folder holds an atlas (Atlas/frames.txt, see TextureAtlas)
// with a frame of its name is served as that frame of the atlas page, so
// sprites of different pictures share one SDL texture and batch together. A
// file found first in a search path lies in a folder without that atlas and
// is loaded from its own file: a player's own picture still wins. Pictures are at most
// kMaxPictureSide pixels on a side, checked in the file's header before it is
// decoded, so a hostile file cannot claim gigabytes.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Texture;
class TextureAtlas;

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
  // than kMaxPictureSide on a side, or when no renderer is set. A file that
  // keeps failing for the same reason is logged once, but tried each time.
  Texture* addImage(const std::string& fileName);
  // The cached texture of a name already loaded, or null; loads nothing.
  Texture* textureForKey(const std::string& fileName) const;

  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& fileName);
  // Drops the textures that nothing but the cache holds.
  void removeUnusedTextures();
  void removeAll();
  size_t count() const { return textures_.size(); }

  // How textures made from now on (and those alive) are sampled when drawn
  // scaled: linear (the default; smooth pictures in a window) or nearest.
  void setScaleMode(SDL_ScaleMode mode);
  SDL_ScaleMode getScaleMode() const { return scaleMode_; }
  // Off: every picture is loaded from its own file (for comparisons and
  // measurements). On by default.
  void setUsesAtlases(bool use);
  bool usesAtlases() const { return usesAtlases_; }

  // Bookkeeping of every live texture, so that a renderer change can free them.
  void textureCreated(Texture* texture);
  void textureDestroyed(Texture* texture);

 private:
  TextureCache();
  ~TextureCache();
  std::string keyFor(const std::string& fileName) const;
  // The frame of `path` in its folder's atlas, loading the page; null when it has none.
  Texture* atlasFrame(const std::string& path);
  const TextureAtlas* atlasOfFolder(const std::string& folder);
  // Null with the reason in `problem` (empty when Texture has logged it).
  Texture* load(const std::string& fileName, const std::string& path, std::string& problem);

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::string, Texture*> textures_;  // retained, by full path
  std::unordered_set<Texture*> live_;
  std::unordered_map<std::string, std::string> lastFailure_;  // by full path: the reason last logged
  SDL_ScaleMode scaleMode_ = SDL_ScaleModeLinear;
  bool usesAtlases_ = true;
  // Parsed frame tables by folder (with a trailing '/'); null where a folder has none.
  std::unordered_map<std::string, std::unique_ptr<TextureAtlas>> atlases_;
};

}  // namespace engine
