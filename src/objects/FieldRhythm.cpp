/*
 * Animates the dots of a force field through one repeating cycle of pulses, a fade out, a pause
 * and a fade back, switching each dot's contacts off and on in step. A dot waits out its own
 * delay, joins with fresh state and then moves through the cycle independently of the others. Each
 * frame's time is spent segment by segment, with any remainder carried on, so a long frame does
 * not make dots drift. Start values are read from the sprite when a segment begins, and the look
 * is worked out from them.
 */
#include "objects/FieldRhythm.h"

#include <algorithm>
#include <limits>

#include "app/GameData.h"
#include "engine/NodeLook.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "objects/ForceField.h"

namespace {

using Segment = FieldRhythm::Segment;

// Zero seconds marks a switch, which advance carries out at once without drawing anything.
struct Step {
  Segment segment;
  double seconds;
};

// One turn of the cycle; a pulse is its way down and its way back up.
constexpr Step kCycle[] = {
    {Segment::SwitchOn, 0},  {Segment::PulseDown, 0.5}, {Segment::PulseUp, 0.5}, {Segment::PulseDown, 0.5},
    {Segment::PulseUp, 0.5}, {Segment::FadeOut, 1.0},   {Segment::SwitchOff, 0},  {Segment::Wait, 3.0},
    {Segment::FadeBack, 1.0}, {Segment::SwitchOn, 0},   {Segment::PulseDown, 0.5}, {Segment::PulseUp, 0.5},
    {Segment::PulseDown, 0.5}, {Segment::PulseUp, 0.5},
};
// One turn lasts 9 s: contacts go off after 3 s, when the fade out ends, and return at 7 s, when
// the dot is visible again.
constexpr size_t kCycleLength = sizeof(kCycle) / sizeof(kCycle[0]);
// Has to equal a PulseDown plus a PulseUp in the table, as show uses it to spread the turn over
// both.
constexpr double kPulseSeconds = 1.0;

}  // namespace

FieldRhythm* FieldRhythm::create(ForceField* field) { return engine::autoreleased(new FieldRhythm(field)); }

// The infinite duration keeps the action from ending by itself; the dots keep their own time.
FieldRhythm::FieldRhythm(ForceField* field)
    : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}), field_(field) {}

FieldRhythm* FieldRhythm::clone() const {
  FieldRhythm* copy = finishClone(new FieldRhythm(field_));
  dots_.copyInto(copy->dots_);
  return copy;
}

void FieldRhythm::addDot(engine::Sprite* sprite, double delay) {
  // A dot with a positive delay is left waiting and is joined later from step.
  Dot* dot = dots_.add(sprite, delay);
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
  // Gives a turn from 100 to 659 degrees per pulse, drawn once and kept for the dot: a random 1000
  // leaves 440, so 540.
  dot.spin = static_cast<float>(100u + engine::Random::shared().next() % 560u);
  dot.segment = 0;
  dot.elapsed = 0;
  dot.entered = false;
  dot.plainSprite = engine::hasPlainLookSetters(*dot.sprite);
}

double FieldRhythm::step(double dt) {
  auto joining = [this](Dot& dot) {
    join(dot);
    return true;
  };
  auto moving = [this, dt](Dot& dot) { return advance(dot, dt); };
  dots_.advance(dt, joining, moving);
  return 0;
}

bool FieldRhythm::advance(Dot& dot, double dt) {
  // The contact calls below may stop or restart this action. A changed serial shows that, and the
  // dot is then left untouched.
  const unsigned run = runSerial();
  double left = dt;
  for (;;) {
    const Step& step = kCycle[dot.segment];
    if (step.seconds == 0) {
      // A switch takes no time: the rest of the frame goes to what follows.
      if (step.segment == Segment::SwitchOn) field_->RestoreContacts(dot.sprite);
      if (step.segment == Segment::SwitchOff) field_->RemoveContacts(dot.sprite);
      if (runSerial() != run) return false;
      next(dot);
      continue;
    }
    if (!dot.entered) enter(dot);
    dot.elapsed += left;
    if (dot.elapsed < step.seconds - engine::kActionTimeTolerance) {
      // What a finished segment left over may be a hair below zero.
      show(dot, std::max(0.0, dot.elapsed / step.seconds));
      return true;
    }
    // The end state exactly; the next segment starts at once with the rest.
    show(dot, 1.0);
    // With a 0.7 s frame at the start of a PulseDown, that half is finished and 0.2 s goes to
    // PulseUp, which is drawn at t = 0.4.
    left = dot.elapsed - step.seconds;
    next(dot);
  }
}

void FieldRhythm::next(Dot& dot) {
  dot.segment = (dot.segment + 1) % kCycleLength;
  dot.elapsed = 0;
  dot.entered = false;
}

void FieldRhythm::enter(Dot& dot) {
  dot.entered = true;
  engine::Sprite* sprite = dot.sprite;
  const Segment segment = kCycle[dot.segment].segment;
  dot.fromScale = sprite->getScaleX();
  dot.fromOpacity = segment == Segment::FadeOut ? 255 : sprite->getOpacity();
  dot.fromPosition = sprite->getPosition();
  // Not read again for PulseUp, whose rotation continues from where the whole pulse began.
  if (segment == Segment::PulseDown) dot.fromRotation = sprite->getRotation();
}

void FieldRhythm::show(const Dot& dot, double t) const {
  using Look = engine::NodeLook;
  // A hundred dots on a level of fields: plain sprites are set directly.
  const bool direct = dot.plainSprite;
  engine::Sprite* sprite = dot.sprite;
  const float rise = GameData.Scale;
  switch (kCycle[dot.segment].segment) {
    case Segment::PulseDown:
    case Segment::PulseUp: {
      const bool down = kCycle[dot.segment].segment == Segment::PulseDown;
      Look::scale(sprite, direct, engine::tween::value(dot.fromScale, down ? dot.scale - kPulseShrink : dot.scale, t));
      Look::opacity(sprite, direct, engine::tween::opacity(dot.fromOpacity, down ? kPulseLow : kPulseHigh, t));
      const engine::Vec2 by(0, down ? rise : -rise);
      Look::position(sprite, direct, engine::tween::point(dot.fromPosition, dot.fromPosition + by, t));
      // The turn spans the whole pulse, both halves.
      const double half = kCycle[dot.segment].seconds;
      // Halfway through PulseDown this is 0.25, halfway through PulseUp 0.75.
      const double pulse = (down ? t * half : half + t * half) / kPulseSeconds;
      Look::rotation(sprite, direct, engine::tween::turn(dot.fromRotation, dot.spin, down ? pulse : (t >= 1 ? 1.0 : pulse)));
      break;
    }
    case Segment::FadeOut: Look::opacity(sprite, direct, engine::tween::opacity(dot.fromOpacity, 0, t)); break;
    case Segment::FadeBack: Look::opacity(sprite, direct, engine::tween::opacity(dot.fromOpacity, kPulseHigh, t)); break;
    case Segment::Wait:
    case Segment::SwitchOn:
    case Segment::SwitchOff: break;
  }
}
