#include "dots/RingPulse.h"

#include <iterator>
#include <limits>

#include "engine/actions/NodeLook.h"
#include "engine/actions/Tween.h"
#include "engine/nodes/Sprite.h"

namespace {

enum class Half { Down, Up };
constexpr Half kHalves[] = {Half::Down, Half::Up};

}  // namespace

// Both halves run between the fixed top and low point of the pulse, so a
// half's end need not be shown before the next half sets the dot.
class RingPulse::Halves : public engine::PhaseHooks {
 public:
  explicit Halves(const Dot& dot) : dot_(dot) {}
  static constexpr size_t count() { return std::size(kHalves); }
  static constexpr double seconds(size_t) { return kHalfPeriod; }
  void show(size_t half, double t) const {
    const bool down = kHalves[half] == Half::Down;
    const float low = dot_.scale - kScaleDip;
    const uint8_t opacity =
        engine::tween::opacity(down ? dot_.opacity : dot_.dim, down ? dot_.dim : dot_.opacity, t);
    const float scale = engine::tween::value(down ? dot_.scale : low, down ? low : dot_.scale, t);
    engine::Sprite* sprite = dot_.sprite;
    // The ring's own dots, hundreds a frame on a level with many portals, are
    // plain sprites: set directly.
    engine::NodeLook::opacity(sprite, dot_.plainSprite, opacity);
    engine::NodeLook::scale(sprite, dot_.plainSprite, scale);
  }

 private:
  const Dot& dot_;
};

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
    Halves halves(dot);
    dot.walk.repeat(halves, dt);
    return true;
  };
  dots_.advance(dt, joining, moving);
  return 0;
}

void RingPulse::start(Dot& dot) {
  Halves halves(dot);
  dot.walk.start(halves);
  dot.opacity = dot.sprite->getOpacity();
  dot.dim = static_cast<uint8_t>(dot.opacity > kOpacityDip ? dot.opacity - kOpacityDip : 0);
  dot.scale = dot.sprite->getScale();
  dot.plainSprite = engine::hasPlainLookSetters(*dot.sprite);
}
