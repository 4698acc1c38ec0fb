#pragma once
// A layer that fills its rectangle with one colour. Its colour and opacity
// are its own: children are drawn as they are, so a fully transparent colour
// layer is an invisible holder whose children show.
#include "engine/nodes/Layer.h"

namespace engine {

class LayerColor : public Layer {
 public:
  // The size of the window.
  static LayerColor* create(Color4B color);
  static LayerColor* create(Color4B color, float width, float height);

  LayerColor();

  // For subclasses that construct with `new`. False for a negative or
  // non-finite size.
  virtual bool initWithColor(Color4B color);
  virtual bool initWithColor(Color4B color, float width, float height);

  // The fill colour is the node's colour and opacity (setColor, setOpacity).
  Color4B getFillColor() const;

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
