/*
 * Turns PNG files into shared textures, kept by full path. addImage() looks for a cached texture,
 * then reads the file, checks the size in its header, decodes it and uploads it to the current
 * renderer. Two collections work side by side: textures_ owns a reference to each cached texture,
 * while live_ merely lists every existing texture, so that the pixels of a lost renderer can be
 * freed even where sprites still hold the texture.
 */
#include "engine/TextureCache.h"

#include <SDL_image.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {

uint32_t bigEndian32(const std::string& bytes, size_t at) {
  // The step through unsigned char keeps bytes from 0x80 up from being sign-extended. The bytes 00
  // 00 02 80 give 640.
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The picture's size from its PNG header (signature, then the IHDR chunk),
// read before anything is decoded; false with the reason when it is no PNG.
bool pngSize(const std::string& bytes, uint32_t& width, uint32_t& height, std::string& problem) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The fields read here end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width and height. The length test must come first, as the later reads rely on it.
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    problem = "not a PNG picture";
    return false;
  }
  width = bigEndian32(bytes, 16);
  height = bigEndian32(bytes, 20);
  return true;
}

}  // namespace

TextureCache& TextureCache::shared() {
  // Never destroyed: textures released during static destruction still report here.
  static TextureCache* cache = new TextureCache();
  return *cache;
}

void TextureCache::setRenderer(SDL_Renderer* renderer) {
  // Setting the same renderer again keeps the cache as it is.
  if (renderer == renderer_) return;
  if (renderer_) rendererDestroyed(renderer_);
  renderer_ = renderer;
}

void TextureCache::rendererDestroyed(SDL_Renderer* renderer) {
  if (!renderer) return;
  if (renderer == renderer_) {
    // Releasing comes before the loop below: textures held by the cache alone are deleted and
    // leave live_ here, and the loop then discards the pixels of those still held elsewhere.
    removeAll();
    renderer_ = nullptr;
  }
  for (Texture* texture : live_)
    if (texture->getOwnerRenderer() == renderer) texture->discardPixels();
}

std::string TextureCache::keyFor(const std::string& fileName) const {
  // Keyed by the resolved path, so two names that lead to the same file share one texture.
  return FileUtils::shared().fullPathForFilename(fileName);
}

Texture* TextureCache::addImage(const std::string& fileName) {
  if (fileName.empty()) {
    logAt(LogLevel::Warning, "TextureCache: cannot load an image without a name");
    return nullptr;
  }
  const std::string path = keyFor(fileName);
  auto found = textures_.find(path);
  if (found != textures_.end()) return found->second;
  if (!renderer_) {
    logAt(LogLevel::Warning, "TextureCache: cannot load \"%s\": no renderer", fileName.c_str());
    return nullptr;
  }
  if (!FileUtils::shared().isFileExist(path)) {
    logAt(LogLevel::Warning, "TextureCache: cannot load \"%s\": no such file (%s)", fileName.c_str(), path.c_str());
    return nullptr;
  }
  std::string bytes, error;
  if (!FileUtils::shared().readFile(path, bytes, error)) {
    logAt(LogLevel::Warning, "TextureCache: cannot load \"%s\": %s", path.c_str(), error.c_str());
    return nullptr;
  }
  // The header says how much memory the pixels take: refuse a picture too
  // large (or a file claiming to be) before decoding a byte of it.
  uint32_t width = 0, height = 0;
  // SDL_RWFromConstMem takes the length as an int, so a larger file could not be passed on below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) error = "the file is too large for a picture";
  if (!error.empty() || !pngSize(bytes, width, height, error)) {
    logAt(LogLevel::Warning, "TextureCache: cannot load \"%s\": %s", path.c_str(), error.c_str());
    return nullptr;
  }
  // A side of exactly 8192 is still accepted. At 4 bytes a pixel, 8192 by 8192 comes to 256 MB.
  if (width > static_cast<uint32_t>(kMaxPictureSide) || height > static_cast<uint32_t>(kMaxPictureSide)) {
    logAt(LogLevel::Warning, "TextureCache: refusing \"%s\": %ux%u pixels, more than %d on a side", path.c_str(),
          static_cast<unsigned>(width), static_cast<unsigned>(height), kMaxPictureSide);
    return nullptr;
  }
  // Reads straight from `bytes` without a copy, so `bytes` has to stay unchanged until the source
  // is closed.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* picture = source ? IMG_LoadPNG_RW(source) : nullptr;
  // IMG_LoadPNG_RW leaves the source open, whether it succeeds or fails.
  if (source) SDL_RWclose(source);
  if (!picture) {
    logAt(LogLevel::Warning, "TextureCache: cannot load \"%s\": %s", path.c_str(), IMG_GetError());
    return nullptr;
  }
  Texture* texture = Texture::createFromSurface(renderer_, picture, path);
  SDL_FreeSurface(picture);
  if (!texture) return nullptr;
  textures_.emplace(path, texture);  // the cache keeps the creation reference
  return texture;
}

Texture* TextureCache::textureForKey(const std::string& fileName) const {
  auto found = textures_.find(keyFor(fileName));
  return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture* texture) {
  if (!texture) return;
  // A search by value, since the map is ordered by path. A texture the cache does not hold is left
  // alone, with no reference released.
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      // Out of the map before the release, which may delete the texture, so the map does not keep
      // a dangling pointer.
      textures_.erase(it);
      texture->release();
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
  auto found = textures_.find(keyFor(fileName));
  if (found == textures_.end()) return;
  Texture* texture = found->second;
  textures_.erase(found);
  texture->release();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the cache's own reference.
    if (it->second->referenceCount() == 1) {
      Texture* texture = it->second;
      // erase() returns the next entry, so the loop advances only in the other branch.
      it = textures_.erase(it);
      texture->release();
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAll() {
  // The map is emptied before the first release, so code run by a texture's deletion finds no
  // entry that is about to go.
  std::vector<Texture*> held;
  held.reserve(textures_.size());
  for (auto& entry : textures_) held.push_back(entry.second);
  textures_.clear();
  for (Texture* texture : held) texture->release();
}

// Adds no reference; the entry stays valid because the texture's destructor takes it out.
void TextureCache::textureCreated(Texture* texture) { live_.insert(texture); }
void TextureCache::textureDestroyed(Texture* texture) { live_.erase(texture); }

}  // namespace engine
