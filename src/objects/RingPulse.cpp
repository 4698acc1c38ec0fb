#include "objects/RingPulse.h"

#include <limits>

#include "engine/NodeLook.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"

RingPulse* RingPulse::create() { return engine::autoreleased(new RingPulse()); }

RingPulse::RingPulse() : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}) {}

RingPulse* RingPulse::clone() const {
  RingPulse* copy = finishClone(new RingPulse());
  dots_.copyInto(copy->dots_);
  return copy;
}

void RingPulse::addDot(engine::Sprite* sprite, double delay) { dots_.add(sprite, delay); }

double RingPulse::step(double dt) {
  auto joining = [](Dot& dot) {
    start(dot);
    return true;
  };
  auto moving = [dt](Dot& dot) {
    dot.elapsed += dt;
    // Past the turn, the other half goes on with what was left over, as a
    // repeat carries its leftover. Both halves start from fixed values, so
    // the end of the finished one need not be shown first.
    while (dot.elapsed >= kHalfPeriod - engine::kActionTimeTolerance) {
      dot.elapsed -= kHalfPeriod;
      dot.down = !dot.down;
    }
    show(dot, dot.elapsed > 0 ? dot.elapsed / kHalfPeriod : 0.0);
    return true;
  };
  dots_.advance(dt, joining, moving);
  return 0;
}

void RingPulse::start(Dot& dot) {
  dot.down = true;
  dot.elapsed = 0;
  dot.opacity = dot.sprite->getOpacity();
  dot.dim = static_cast<uint8_t>(dot.opacity > kOpacityDip ? dot.opacity - kOpacityDip : 0);
  dot.scale = dot.sprite->getScale();
  dot.plainSprite = engine::hasPlainLookSetters(*dot.sprite);
}

void RingPulse::show(const Dot& dot, double t) {
  const float low = dot.scale - kScaleDip;
  const uint8_t opacity = engine::tween::opacity(dot.down ? dot.opacity : dot.dim, dot.down ? dot.dim : dot.opacity, t);
  const float scale = engine::tween::value(dot.down ? dot.scale : low, dot.down ? low : dot.scale, t);
  engine::Sprite* sprite = dot.sprite;
  // The ring's own dots, hundreds a frame on a level with many portals, are
  // plain sprites: set directly.
  engine::NodeLook::opacity(sprite, dot.plainSprite, opacity);
  engine::NodeLook::scale(sprite, dot.plainSprite, scale);
}
