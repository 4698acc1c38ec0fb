#pragma once
// A colour layer shaded from a start colour along its top edge to an end
// colour along its bottom edge. The node's own colour and opacity multiply
// both (white and 255 by default), so tints and fades act on the whole band.
#include "engine/nodes/LayerColor.h"

namespace engine {

class LayerGradient : public LayerColor {
 public:
  // The size of the window.
  static LayerGradient* create(Color4B start, Color4B end);
  static LayerGradient* create(Color4B start, Color4B end, float width, float height);

  virtual bool initWithColor(Color4B start, Color4B end, float width, float height);
  using LayerColor::initWithColor;

  Color4B getStartColor() const { return start_; }
  Color4B getEndColor() const { return end_; }
  void setStartColor(Color4B color) { start_ = color; }
  void setEndColor(Color4B color) { end_ = color; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  Color4B start_{0, 0, 0, 255};
  Color4B end_{0, 0, 0, 0};
};

}  // namespace engine
