#include "engine/TextureCache.h"

#include <SDL_image.h>

#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

TextureCache& TextureCache::shared() {
  // Never destroyed: textures released during static destruction still report here.
  static TextureCache* cache = new TextureCache();
  return *cache;
}

void TextureCache::setRenderer(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  if (renderer_) rendererDestroyed(renderer_);
  renderer_ = renderer;
}

void TextureCache::rendererDestroyed(SDL_Renderer* renderer) {
  if (!renderer) return;
  if (renderer == renderer_) {
    removeAll();
    renderer_ = nullptr;
  }
  for (Texture* texture : live_)
    if (texture->getOwnerRenderer() == renderer) texture->discardPixels();
}

std::string TextureCache::keyFor(const std::string& fileName) const {
  return FileUtils::shared().fullPathForFilename(fileName);
}

Texture* TextureCache::addImage(const std::string& fileName) {
  if (fileName.empty()) {
    log("TextureCache: cannot load an image without a name");
    return nullptr;
  }
  const std::string path = keyFor(fileName);
  auto found = textures_.find(path);
  if (found != textures_.end()) return found->second;
  if (!renderer_) {
    log("TextureCache: cannot load \"%s\": no renderer", fileName.c_str());
    return nullptr;
  }
  if (!FileUtils::shared().isFileExist(path)) {
    log("TextureCache: cannot load \"%s\": no such file (%s)", fileName.c_str(), path.c_str());
    return nullptr;
  }
  SDL_Surface* picture = IMG_Load(path.c_str());
  if (!picture) {
    log("TextureCache: cannot load \"%s\": %s", path.c_str(), IMG_GetError());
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
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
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
    if (it->second->referenceCount() == 1) {
      Texture* texture = it->second;
      it = textures_.erase(it);
      texture->release();
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAll() {
  std::vector<Texture*> held;
  held.reserve(textures_.size());
  for (auto& entry : textures_) held.push_back(entry.second);
  textures_.clear();
  for (Texture* texture : held) texture->release();
}

void TextureCache::textureCreated(Texture* texture) { live_.insert(texture); }
void TextureCache::textureDestroyed(Texture* texture) { live_.erase(texture); }

}  // namespace engine
