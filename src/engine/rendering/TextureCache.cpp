#include "engine/rendering/TextureCache.h"

#include <SDL_image.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TextureAtlas.h"

namespace engine {
namespace {

uint32_t bigEndian32(const std::string& bytes, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The picture's size from its PNG header (signature, then the IHDR chunk),
// read before anything is decoded; false with the reason when it is no PNG.
bool pngSize(const std::string& bytes, uint32_t& width, uint32_t& height, std::string& problem) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    problem = "not a PNG picture";
    return false;
  }
  width = bigEndian32(bytes, 16);
  height = bigEndian32(bytes, 20);
  return true;
}

// SDL_image decodes RGBA pictures as ABGR8888. Reordering the channels in
// place and viewing the same pixels as ARGB8888 spares the converted copy
// (16 MiB for a full atlas page) that would otherwise sit beside the decoded
// one while the texture is made. Null when the picture is in another layout.
SDL_Surface* argbViewInPlace(SDL_Surface* picture) {
  if (picture->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(picture)) return nullptr;
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) {
      const uint32_t p = row[x];
      row[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
  }
  return SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels, picture->w, picture->h, 32, picture->pitch,
                                            SDL_PIXELFORMAT_ARGB8888);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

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
  if (Texture* frame = atlasFrame(path)) return frame;
  std::string problem;
  Texture* texture = load(fileName, path, problem);
  if (!texture) {
    // Logged once per reason: a sprite asked for every frame must not flood the log.
    std::string& last = lastFailure_[path];
    if (!problem.empty() && problem != last) logAt(LogLevel::Warning, "TextureCache: %s", problem.c_str());
    last = problem;
    return nullptr;
  }
  lastFailure_.erase(path);
  textures_.emplace(path, texture);  // the cache keeps the creation reference
  return texture;
}

Texture* TextureCache::load(const std::string& fileName, const std::string& path, std::string& problem) {
  if (!FileUtils::shared().isFileExist(path)) {
    problem = "cannot load \"" + fileName + "\": no such file (" + path + ")";
    return nullptr;
  }
  std::string bytes, error;
  if (!FileUtils::shared().readFile(path, bytes, error)) {
    problem = "cannot load \"" + path + "\": " + error;
    return nullptr;
  }
  // The header says how much memory the pixels take: refuse a picture too
  // large (or a file claiming to be) before decoding a byte of it.
  uint32_t width = 0, height = 0;
  if (bytes.size() > static_cast<size_t>(INT_MAX)) error = "the file is too large for a picture";
  if (!error.empty() || !pngSize(bytes, width, height, error)) {
    problem = "cannot load \"" + path + "\": " + error;
    return nullptr;
  }
  if (width > static_cast<uint32_t>(kMaxPictureSide) || height > static_cast<uint32_t>(kMaxPictureSide)) {
    problem = "refusing \"" + path + "\": " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels, more than " + std::to_string(kMaxPictureSide) + " on a side";
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* picture = source ? IMG_LoadPNG_RW(source) : nullptr;
  if (source) SDL_RWclose(source);
  if (!picture) {
    problem = "cannot load \"" + path + "\": " + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* argb = argbViewInPlace(picture);
  Texture* texture = Texture::createFromSurface(renderer_, argb ? argb : picture, path);  // logs its own failure
  if (argb) SDL_FreeSurface(argb);  // the view only; the pixels are the picture's
  SDL_FreeSurface(picture);
  return texture;
}

const TextureAtlas* TextureCache::atlasOfFolder(const std::string& folder) {
  auto found = atlases_.find(folder);
  if (found != atlases_.end()) return found->second.get();
  std::unique_ptr<TextureAtlas> atlas;
  const std::string table = folder + TextureAtlas::kFolder + "/" + TextureAtlas::kFrameTable;
  if (FileUtils::shared().isFileExist(table)) {
    std::string text, error;
    atlas = std::make_unique<TextureAtlas>();
    if (!FileUtils::shared().readFile(table, text, error) || !atlas->parse(text, table, error)) {
      // The pictures' own files still draw; only the batching is lost.
      logAt(LogLevel::Warning, "TextureCache: ignoring atlas %s: %s", table.c_str(), error.c_str());
      atlas.reset();
    }
  }
  const TextureAtlas* result = atlas.get();
  atlases_.emplace(folder, std::move(atlas));
  return result;
}

Texture* TextureCache::atlasFrame(const std::string& path) {
  if (!usesAtlases_) return nullptr;
  const std::string folder = folderOf(path);
  const TextureAtlas* atlas = atlasOfFolder(folder);
  const TextureAtlas::Frame* frame = atlas ? atlas->frameFor(path.substr(folder.size())) : nullptr;
  if (!frame) return nullptr;
  const TextureAtlas::Page& pageFile = atlas->page(frame->page);
  Texture* page = nullptr;
  auto cached = textures_.find(pageFile.path);
  if (cached != textures_.end()) {
    page = cached->second;
  } else {
    std::string problem;
    page = load(pageFile.path, pageFile.path, problem);
    if (!page) {  // the picture's own file is tried next
      if (!problem.empty()) logAt(LogLevel::Warning, "TextureCache: atlas page: %s", problem.c_str());
      return nullptr;
    }
    textures_.emplace(pageFile.path, page);
  }
  if (page->getPixelsWide() != pageFile.width || page->getPixelsHigh() != pageFile.height) {
    logAt(LogLevel::Warning, "TextureCache: atlas page %s is %dx%d, its table says %dx%d; using the picture files",
          pageFile.path.c_str(), page->getPixelsWide(), page->getPixelsHigh(), pageFile.width, pageFile.height);
    return nullptr;
  }
  Texture* texture = new Texture(page, frame->rectInPixels, path);
  textures_.emplace(path, texture);  // the cache keeps the creation reference
  return texture;
}

void TextureCache::setScaleMode(SDL_ScaleMode mode) {
  scaleMode_ = mode;
  for (Texture* texture : live_)
    if (!texture->getPage() && texture->sdlTexture()) SDL_SetTextureScaleMode(texture->sdlTexture(), mode);
}

void TextureCache::setUsesAtlases(bool use) {
  if (use == usesAtlases_) return;
  usesAtlases_ = use;
  removeAll();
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
  // An atlas page is held by its frames; it becomes unused once they go, so
  // sweep until a pass frees nothing.
  for (bool freed = true; freed;) {
    freed = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->second->referenceCount() == 1) {
        Texture* texture = it->second;
        it = textures_.erase(it);
        texture->release();
        freed = true;
      } else {
        ++it;
      }
    }
  }
}

void TextureCache::removeAll() {
  lastFailure_.clear();
  std::vector<Texture*> held;
  held.reserve(textures_.size());
  for (auto& entry : textures_) held.push_back(entry.second);
  textures_.clear();
  atlases_.clear();  // read again: the files may have been made anew
  for (Texture* texture : held) texture->release();
}

void TextureCache::textureCreated(Texture* texture) { live_.insert(texture); }
void TextureCache::textureDestroyed(Texture* texture) { live_.erase(texture); }

}  // namespace engine
