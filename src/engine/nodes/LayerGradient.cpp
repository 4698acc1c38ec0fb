#include "engine/nodes/LayerGradient.h"

#include "engine/director/Director.h"
#include "engine/rendering/Renderer.h"

namespace engine {
namespace {

uint8_t modulate(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

LayerGradient* LayerGradient::create(Color4B start, Color4B end) {
  const Size win = Director::shared().getWinSize();
  return create(start, end, win.width, win.height);
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end, float width, float height) {
  LayerGradient* layer = new LayerGradient();
  if (!layer->initWithColor(start, end, width, height)) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

bool LayerGradient::initWithColor(Color4B start, Color4B end, float width, float height) {
  if (!LayerColor::initWithColor(Color4B(255, 255, 255, 255), width, height)) return false;
  start_ = start;
  end_ = end;
  return true;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& t) {
  const Color3B tint = getColor();
  const uint8_t opacity = getOpacity();
  auto shade = [&](Color4B c) {
    return Color4B(modulate(c.r, tint.r), modulate(c.g, tint.g), modulate(c.b, tint.b), modulate(c.a, opacity));
  };
  const Color4B top = shade(start_), bottom = shade(end_);
  if (top.a == 0 && bottom.a == 0) return;
  const Size size = getContentSize();
  const Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({0, size.height}),
                           t.apply({size.width, size.height})};
  const Color4B colors[4] = {bottom, bottom, top, top};
  renderer.drawSolidQuad(corners, colors);
}

}  // namespace engine
