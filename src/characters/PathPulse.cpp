#include "characters/PathPulse.h"

#include <cstddef>
#include <limits>

#include "engine/ActionMemory.h"
#include "engine/FiniteTimeAction.h"
#include "engine/Tween.h"

PathPulse* PathPulse::create() { return engine::autoreleased(new PathPulse()); }

PathPulse::PathPulse() : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}) {}

PathPulse::~PathPulse() {
  for (const Dot& dot : dots_) dot.node->release();
  for (const Dot& dot : joining_) dot.node->release();
}

PathPulse* PathPulse::clone() const { return finishClone(new PathPulse()); }

void PathPulse::add(engine::Node* node) {
  if (!node) return;
  node->retain();
  Dot dot{node, false, 0, 0, 0};
  restartHalf(dot);
  (stepping_ ? joining_ : dots_).push_back(dot);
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
  stepping_ = true;
  size_t kept = 0;
  const size_t count = dots_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 < count) engine::prefetchAction(dots_[i + 2].node);
    Dot& dot = dots_[i];
    // Eaten or cleared away: its pulse ended with it.
    if (!dot.node->getParent()) {
      dot.node->release();
      continue;
    }
    double left = dt;
    for (;;) {
      dot.elapsed += left;
      if (dot.elapsed < kHalfPeriod - engine::kActionTimeTolerance) {
        // What a finished half left over may be a hair below zero.
        const double t = dot.elapsed / kHalfPeriod;
        show(dot, t > 0 ? t : 0.0);
        break;
      }
      // The end of the half exactly; the other starts from there with the rest.
      show(dot, 1.0);
      left = dot.elapsed - kHalfPeriod;
      dot.growing = !dot.growing;
      restartHalf(dot);
    }
    if (kept != i) dots_[kept] = dot;
    ++kept;
  }
  dots_.erase(dots_.begin() + static_cast<std::ptrdiff_t>(kept), dots_.end());
  stepping_ = false;
  if (!joining_.empty()) {
    dots_.insert(dots_.end(), joining_.begin(), joining_.end());
    joining_.clear();
  }
  return 0;
}
