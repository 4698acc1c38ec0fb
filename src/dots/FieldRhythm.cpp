/*
 * Plays one table of timed segments on many sprites from a single action. addDot registers a
 * sprite with a delay, join gives it its starting look and random turn, and step then walks each
 * joined dot through the table. A Cycle is a short-lived adapter made for each dot and step: the
 * progress and start values live in the dot, so they survive between frames. Switch segments call
 * back into the field, which may stop this very action.
 */
#include "dots/FieldRhythm.h"

#include <iterator>
#include <limits>

#include "app/GameData.h"
#include "engine/actions/NodeLook.h"
#include "engine/actions/Tween.h"
#include "engine/core/Random.h"
#include "engine/nodes/Sprite.h"

namespace {

using Segment = FieldRhythm::Segment;

struct Step {
  Segment segment;
  double seconds;  // 0 for a switch, which takes no time
};

// One turn of the cycle; a pulse is its way down and its way back up.
constexpr Step kCycle[] = {
    {Segment::SwitchOn, 0},    {Segment::PulseDown, 0.5}, {Segment::PulseUp, 0.5},
    {Segment::PulseDown, 0.5}, {Segment::PulseUp, 0.5},   {Segment::FadeOut, 1.0},
    {Segment::SwitchOff, 0},   {Segment::Wait, 3.0},      {Segment::FadeBack, 1.0},
    {Segment::SwitchOn, 0},    {Segment::PulseDown, 0.5}, {Segment::PulseUp, 0.5},
    {Segment::PulseDown, 0.5}, {Segment::PulseUp, 0.5},
};
// Must equal the PulseDown and PulseUp seconds together, or the turn would not run evenly from 0
// to 1 over both halves.
constexpr double kPulseSeconds = 1.0;

}  // namespace

// One dot's way round the cycle.
class FieldRhythm::Cycle : public engine::PhaseHooks {
 public:
  static constexpr bool kInstants = true;

  // Notes the serial of the current run, so that instant can tell whether a switch ended it.
  Cycle(FieldRhythm& rhythm, Dot& dot) : rhythm_(rhythm), dot_(dot), run_(rhythm.runSerial()) {}
  static constexpr size_t count() { return std::size(kCycle); }
  static constexpr double seconds(size_t step) { return kCycle[step].seconds; }

  bool instant(size_t step) {
    const Switches& switches = rhythm_.switches_;
    if (kCycle[step].segment == Segment::SwitchOn) switches.on(rhythm_.field_, dot_.sprite);
    if (kCycle[step].segment == Segment::SwitchOff) switches.off(rhythm_.field_, dot_.sprite);
    // A switch may have stopped this action.
    return rhythm_.runSerial() == run_;
  }

  // Start values are read from the sprite, so each segment continues from the exact end that
  // finish has set. Reading the X scale is enough because join sets both axes alike.
  void enter(size_t step) {
    engine::Sprite* sprite = dot_.sprite;
    const Segment segment = kCycle[step].segment;
    dot_.fromScale = sprite->getScaleX();
    // The fade out starts from full opacity, although the pulse before it ends at kPulseHigh: the
    // dot jumps from 200 to 255 first.
    dot_.fromOpacity = segment == Segment::FadeOut ? 255 : sprite->getOpacity();
    dot_.fromPosition = sprite->getPosition();
    // Not taken again for PulseUp, whose turn continues from the angle at the start of the whole
    // pulse.
    if (segment == Segment::PulseDown) dot_.fromRotation = sprite->getRotation();
  }

  void show(size_t step, double t) const {
    using Look = engine::NodeLook;
    // A hundred dots on a level of fields: plain sprites are set directly.
    const bool direct = dot_.plainSprite;
    engine::Sprite* sprite = dot_.sprite;
    const float rise = GameData.Scale;
    switch (kCycle[step].segment) {
      case Segment::PulseDown:
      case Segment::PulseUp: {
        const bool down = kCycle[step].segment == Segment::PulseDown;
        Look::scale(sprite, direct,
                    engine::tween::value(dot_.fromScale, down ? dot_.scale - kPulseShrink : dot_.scale, t));
        Look::opacity(sprite, direct,
                      engine::tween::opacity(dot_.fromOpacity, down ? kPulseLow : kPulseHigh, t));
        const engine::Vec2 by(0, down ? rise : -rise);
        Look::position(sprite, direct, engine::tween::point(dot_.fromPosition, dot_.fromPosition + by, t));
        // The turn spans the whole pulse, both halves.
        const double half = kCycle[step].seconds;
        // With halves of 0.5 s, t = 0.5 gives 0.25 on the way down and 0.75 on the way up.
        const double pulse = (down ? t * half : half + t * half) / kPulseSeconds;
        Look::rotation(
            sprite, direct,
            engine::tween::turn(dot_.fromRotation, dot_.spin, down ? pulse : (t >= 1 ? 1.0 : pulse)));
        break;
      }
      case Segment::FadeOut:
        Look::opacity(sprite, direct, engine::tween::opacity(dot_.fromOpacity, 0, t));
        break;
      case Segment::FadeBack:
        Look::opacity(sprite, direct, engine::tween::opacity(dot_.fromOpacity, kPulseHigh, t));
        break;
      case Segment::Wait:
      case Segment::SwitchOn:
      case Segment::SwitchOff:
        break;
    }
  }
  // The end state exactly; the next segment starts at once with the rest.
  void finish(size_t step) const { show(step, 1.0); }

 private:
  FieldRhythm& rhythm_;
  Dot& dot_;
  unsigned run_;
};

FieldRhythm* FieldRhythm::create(engine::Node* field, Switches switches) {
  return engine::autoreleased(new FieldRhythm(field, switches));
}

FieldRhythm::FieldRhythm(engine::Node* field, Switches switches)
    : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}),
      field_(field),
      switches_(switches) {}

// The copy gets the same field and switches, so both rhythms would switch one field.
FieldRhythm* FieldRhythm::clone() const {
  FieldRhythm* copy = finishClone(new FieldRhythm(field_, switches_));
  dots_.copyInto(copy->dots_);
  return copy;
}

void FieldRhythm::addDot(engine::Sprite* sprite, double delay) {
  Dot* dot = dots_.add(sprite, delay);
  // Written as a negation so that a negative or NaN delay also joins at once.
  if (dot && !(delay > 0)) {
    // Joins at once, as the rhythm started by a direct call does.
    dot->joined = true;
    join(*dot);
  }
}

void FieldRhythm::join(Dot& dot) {
  dot.sprite->setScaleX(kRestScale);
  dot.sprite->setScaleY(kRestScale);
  dot.scale = kRestScale;
  // From 100 to 659 degrees per pulse, drawn once and kept for every later pulse.
  dot.spin = static_cast<float>(100u + engine::Random::shared().next() % 560u);
  dot.plainSprite = engine::hasPlainLookSetters(*dot.sprite);
  Cycle cycle(*this, dot);
  dot.walk.start(cycle);
}

double FieldRhythm::step(double dt) {
  auto joining = [this](Dot& dot) {
    join(dot);
    return true;
  };
  auto moving = [this, dt](Dot& dot) {
    Cycle cycle(*this, dot);
    return dot.walk.repeat(cycle, dt);
  };
  // Passes on the walk's own result for a moving dot, while a joining dot reports true. The 0
  // returned below means no time is left over.
  dots_.advance(dt, joining, moving);
  return 0;
}
