#include "engine/nodes/LayerColor.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/rendering/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(Color4B color) {
  const Size win = Director::shared().getWinSize();
  return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
  LayerColor* layer = new LayerColor();
  if (!layer->initWithColor(color, width, height)) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

LayerColor::LayerColor() = default;

bool LayerColor::initWithColor(Color4B color) {
  const Size win = Director::shared().getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
  if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) return false;
  setContentSize(Size(width, height));
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  return true;
}

Color4B LayerColor::getFillColor() const {
  const Color3B c = getColor();
  return {c.r, c.g, c.b, getOpacity()};
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
  const Color4B fill = getFillColor();
  if (fill.a == 0) return;
  const Size size = getContentSize();
  const Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({0, size.height}),
                           t.apply({size.width, size.height})};
  const Color4B colors[4] = {fill, fill, fill, fill};
  renderer.drawSolidQuad(corners, colors);
}

}  // namespace engine
