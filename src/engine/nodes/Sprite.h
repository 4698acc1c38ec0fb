#pragma once
// A picture on screen: a rectangle of a texture drawn as one quad, tinted by
// the node's colour and faded by its opacity.
#include <string>

#include "engine/nodes/Node.h"
#include "engine/rendering/Renderer.h"

namespace engine {

class Texture;

class Sprite : public Node {
 public:
  // Null (with a log line from the texture cache) when the picture cannot be loaded.
  static Sprite* create(const std::string& fileName);
  static Sprite* create(const std::string& fileName, const Rect& rectInPixels);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rectInPixels);

  // Anchor point (0.5, 0.5), no texture, draws nothing until it gets one.
  Sprite();
  ~Sprite() override;

  // Subclasses construct with `new` and call one of these; false on failure.
  virtual bool initWithFile(const std::string& fileName);
  virtual bool initWithFile(const std::string& fileName, const Rect& rectInPixels);
  virtual bool initWithTexture(Texture* texture);
  virtual bool initWithTexture(Texture* texture, const Rect& rectInPixels);

  Texture* getTexture() const { return texture_; }
  // Shows the whole of the new texture (null clears the sprite).
  virtual void setTexture(Texture* texture);
  // Part of the texture in pixels, origin at the picture's top left. Sets the
  // content size to the rectangle's size in points (pixels ÷ content scale factor).
  virtual void setTextureRect(const Rect& rectInPixels);
  Rect getTextureRect() const { return rect_; }

  // Flipping mirrors the picture inside its box; position, size and bounding box stay.
  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void setBlendMode(BlendMode blend) { blend_ = blend; }
  BlendMode getBlendMode() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  void updateTexCoords();

  Texture* texture_ = nullptr;  // retained
  Rect rect_;
  Size quadSize_;  // the rectangle in points
  Vec2 uv_[4];     // bl, br, tl, tr
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
