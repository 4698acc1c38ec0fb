/*
 * Shows a pixel rectangle of a texture as one tinted quad. The create functions run an initialiser
 * through makeSprite, and a successful one retains the texture and then calls setTextureRect,
 * which derives the size in points and the texture coordinates. Flips recompute only the
 * coordinates. draw combines these cached values with the node's transform, colour and opacity and
 * hands the quad to the renderer.
 */
#include "engine/nodes/Sprite.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TextureCache.h"

namespace engine {
namespace {

template <typename Init>
Sprite* makeSprite(Init init) {
  Sprite* sprite = new Sprite();
  if (!init(sprite)) {
    // A failed initialiser gives up the reference from new, so the half-built sprite goes and the
    // caller gets null.
    sprite->release();
    return nullptr;
  }
  return autoreleased(sprite);
}

Rect wholeTexture(const Texture* texture) {
  return {0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
}

}  // namespace

Sprite* Sprite::create(const std::string& fileName) {
  return makeSprite([&](Sprite* s) { return s->initWithFile(fileName); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rectInPixels) {
  return makeSprite([&](Sprite* s) { return s->initWithFile(fileName, rectInPixels); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectInPixels) {
  return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rectInPixels); });
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
  if (texture_) texture_->release();
}

bool Sprite::initWithFile(const std::string& fileName) {
  Texture* texture = TextureCache::shared().addImage(fileName);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rectInPixels) {
  Texture* texture = TextureCache::shared().addImage(fileName);
  return texture && initWithTexture(texture, rectInPixels);
}

bool Sprite::initWithTexture(Texture* texture) {
  if (!texture) return false;
  return initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rectInPixels) {
  if (!texture) return false;
  // The texture must be in place before setTextureRect, which computes coordinates from texture_.
  assignRetained(texture_, texture);
  setTextureRect(rectInPixels);
  return true;
}

void Sprite::setTexture(Texture* texture) {
  assignRetained(texture_, texture);
  // A null texture leaves an empty rectangle, so the content size drops to zero as well.
  setTextureRect(texture ? wholeTexture(texture) : Rect());
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
  rect_ = rectInPixels;
  const float scale = Director::shared().getContentScaleFactor();
  // At a content scale factor of 2, a 200 x 100 pixel rectangle becomes 100 x 50 points. draw uses
  // this copy, so a later setContentSize does not stretch the picture.
  quadSize_ = {rect_.size.width / scale, rect_.size.height / scale};
  setContentSize(quadSize_);
  updateTexCoords();
}

void Sprite::setFlipX(bool flip) {
  if (flip == flipX_) return;
  flipX_ = flip;
  updateTexCoords();
}

void Sprite::setFlipY(bool flip) {
  if (flip == flipY_) return;
  flipY_ = flip;
  updateTexCoords();
}

void Sprite::updateTexCoords() {
  // Without a texture of positive size there is nothing to map into, so the coordinates are zeroed
  // rather than left from an earlier texture.
  if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) {
    for (Vec2& uv : uv_) uv = {};
    return;
  }
  // In the texture's own coordinates: an atlas frame maps into its page.
  const Vec2 topLeft = texture_->textureCoordinate(rect_.minX(), rect_.minY());
  const Vec2 bottomRight = texture_->textureCoordinate(rect_.maxX(), rect_.maxY());
  float left = topLeft.x, right = bottomRight.x;
  // Texture rows run top to bottom; the quad's bottom shows the rectangle's last row.
  float top = topLeft.y, bottom = bottomRight.y;
  // Only the coordinates trade places, never the corners: left 0.25 and right 0.5 become 0.5 and
  // 0.25, mirroring the picture in the same box.
  if (flipX_) std::swap(left, right);
  if (flipY_) std::swap(top, bottom);
  uv_[0] = {left, bottom};
  uv_[1] = {right, bottom};
  uv_[2] = {left, top};
  uv_[3] = {right, top};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t) {
  if (!texture_) return;
  const uint8_t opacity = getOpacity();
  if (opacity == 0) return;
  // The quad spans (0, 0)–(w, h) in node space; its corners follow from the
  // transform's columns without four full multiplications.
  const Vec2 origin{t.tx, t.ty};
  const Vec2 across{t.a * quadSize_.width, t.b * quadSize_.width};
  const Vec2 up{t.c * quadSize_.height, t.d * quadSize_.height};
  // Same order as uv_: bottom left, bottom right, top left, top right. A 4 x 2 quad merely moved
  // to (10, 20) gives (10, 20), (14, 20), (10, 22), (14, 22).
  const Vec2 corners[4] = {origin, origin + across, origin + up, origin + across + up};
  const Color3B tint = getColor();
  renderer.drawQuad(texture_, corners, uv_, Color4B(tint.r, tint.g, tint.b, opacity), blend_);
}

}  // namespace engine
