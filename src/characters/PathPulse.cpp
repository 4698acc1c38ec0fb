#include "characters/PathPulse.h"

#include <limits>

#include "engine/FiniteTimeAction.h"
#include "engine/Tween.h"

PathPulse* PathPulse::create() { return engine::autoreleased(new PathPulse()); }

PathPulse::PathPulse() : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}) {}

PathPulse::~PathPulse() = default;

PathPulse* PathPulse::clone() const { return finishClone(new PathPulse()); }

void PathPulse::add(engine::Node* node) {
  if (!node) return;
  restartHalf(dots_.add(Dot{node, false, 0, 0, 0}));
}

void PathPulse::restartHalf(Dot& dot) {
  dot.elapsed = 0;
  dot.fromX = dot.node->getScaleX();
  dot.fromY = dot.node->getScaleY();
}

void PathPulse::show(const Dot& dot, double t) {
  const float to = dot.growing ? kLargest : kSmallest;
  const float x = engine::tween::value(dot.fromX, to, t), y = engine::tween::value(dot.fromY, to, t);
  // As a scale action sets it: both at once when they agree.
  if (x == y) {
    dot.node->setScale(x);
  } else {
    dot.node->setScaleX(x);
    dot.node->setScaleY(y);
  }
}

double PathPulse::step(double dt) {
  elapsed_ += dt;
  dots_.walk<1>([dt](Dot& dot) {
    // Eaten or cleared away: its pulse ended with it.
    if (!dot.node->getParent()) return engine::WalkOn::Drop;
    advance(dot, dt);
    return engine::WalkOn::Keep;
  });
  return 0;
}

void PathPulse::advance(Dot& dot, double dt) {
  double left = dt;
  for (;;) {
    dot.elapsed += left;
    if (dot.elapsed < kHalfPeriod - engine::kActionTimeTolerance) {
      // What a finished half left over may be a hair below zero.
      const double t = dot.elapsed / kHalfPeriod;
      show(dot, t > 0 ? t : 0.0);
      return;
    }
    // The end of the half exactly; the other starts from there with the rest.
    show(dot, 1.0);
    left = dot.elapsed - kHalfPeriod;
    dot.growing = !dot.growing;
    restartHalf(dot);
  }
}
