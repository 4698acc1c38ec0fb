#include "objects/RingSpin.h"

#include <algorithm>
#include <limits>

#include "engine/FiniteTimeAction.h"
#include "engine/Tween.h"

namespace {

constexpr double kLayerTurnSeconds = 1.0;

// One interval's clock as the engine keeps it: true once `duration` has run
// (within the tolerance), with the time past it in `left`; otherwise `t` is
// the fraction done. A leftover carried in may be a hair below zero.
bool runClock(double& elapsed, double duration, double dt, double& t, double& left) {
  elapsed += dt;
  if (elapsed >= duration - engine::kActionTimeTolerance) {
    left = elapsed - duration;
    return true;
  }
  const double fraction = elapsed / duration;
  t = fraction > 0 ? fraction : 0.0;
  return false;
}

}  // namespace

RingSpin* RingSpin::create(engine::Node* first, engine::Node* second, const Plan& plan) {
  if (!first) return nullptr;
  return engine::autoreleased(new RingSpin(first, second, plan));
}

RingSpin::RingSpin(engine::Node* first, engine::Node* second, const Plan& plan)
    : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}), plan_(plan) {
  dots_[0].node = first;
  dots_[0].moves[0] = engine::Vec2(0, plan.swing);
  dots_[0].moves[1] = engine::Vec2(0, -plan.swing);
  dots_[0].turn = plan.dotTurn;
  dots_[1].node = second;
  dots_[1].moves[0] = engine::Vec2(0, -plan.swing);
  dots_[1].moves[1] = engine::Vec2(0, plan.swing);
  dots_[1].turn = -plan.dotTurn;
  for (DotMotion& dot : dots_)
    if (dot.node) dot.node->retain();
}

RingSpin::~RingSpin() {
  for (DotMotion& dot : dots_)
    if (dot.node) dot.node->release();
}

RingSpin* RingSpin::clone() const {
  RingSpin* copy = finishClone(new RingSpin(dots_[0].node, dots_[1].node, plan_));
  copy->rate_ = rate_;
  return copy;
}

void RingSpin::onStart() {
  clock_ = 0;
  layer_.joined = false;
  for (DotMotion& dot : dots_) dot.joined = false;
}

double RingSpin::step(double dt) {
  elapsed_ += dt;
  clock_ += dt;
  // The speed control scaled each part's time the same way.
  const double scaled = dt * rate_;
  // A part moves from the frame after its delay ran out, as one started by a
  // call-back at the end of a delay would, from its look at that moment.
  if (layer_.joined) {
    stepLayer(scaled);
  } else if (clock_ >= plan_.layerDelay - engine::kActionTimeTolerance) {
    layer_ = {true, 0, target_->getRotation()};
  }
  for (DotMotion& dot : dots_) {
    if (!dot.node) continue;
    if (dot.joined) {
      stepDot(dot, scaled);
    } else if (clock_ >= plan_.dotDelay - engine::kActionTimeTolerance) {
      dot.joined = true;
      restart(dot);
    }
  }
  return 0;
}

void RingSpin::stepLayer(double dt) {
  double left = dt, t = 0;
  // Past a whole turn the repeat starts over from where the node is, with
  // what was left over.
  while (runClock(layer_.elapsed, kLayerTurnSeconds, left, t, left)) {
    target_->setRotation(engine::tween::turn(layer_.from, plan_.layerTurn, 1.0));
    layer_.elapsed = 0;
    layer_.from = target_->getRotation();
  }
  target_->setRotation(engine::tween::turn(layer_.from, plan_.layerTurn, t));
}

void RingSpin::stepDot(DotMotion& dot, double dt) const {
  double left = dt;
  for (;;) {
    // The swing and the turn side by side, each on the same time; the pair
    // ends when both have, with the smaller of what they left over.
    const double step = left;
    double pairLeft = step;
    if (!dot.swingDone) {
      double swingLeft = 0;
      if (stepSwing(dot, step, swingLeft)) pairLeft = std::min(pairLeft, swingLeft);
    }
    if (!dot.turnDone) {
      double t = 0, turnLeft = 0;
      if (runClock(dot.turnElapsed, plan_.period, step, t, turnLeft)) {
        dot.node->setRotation(engine::tween::turn(dot.turnFrom, dot.turn, 1.0));
        dot.turnDone = true;
        pairLeft = std::min(pairLeft, turnLeft);
      } else {
        dot.node->setRotation(engine::tween::turn(dot.turnFrom, dot.turn, t));
      }
    }
    if (!dot.swingDone || !dot.turnDone) return;
    left = pairLeft;
    restart(dot);
  }
}

bool RingSpin::stepSwing(DotMotion& dot, double dt, double& left) const {
  const double half = plan_.period / 2.0;
  double rest = dt, t = 0;
  for (;;) {
    const engine::Vec2 to = dot.swingFrom + dot.moves[dot.half];
    if (!runClock(dot.swingElapsed, half, rest, t, rest)) {
      dot.node->setPosition(engine::tween::point(dot.swingFrom, to, t));
      return false;
    }
    dot.node->setPosition(to);
    if (++dot.half == 2) {
      dot.swingDone = true;
      left = rest;
      return true;
    }
    dot.swingElapsed = 0;
    dot.swingFrom = dot.node->getPosition();
  }
}

void RingSpin::restart(DotMotion& dot) {
  dot.half = 0;
  dot.swingElapsed = 0;
  dot.swingFrom = dot.node->getPosition();
  dot.swingDone = false;
  dot.turnElapsed = 0;
  dot.turnFrom = dot.node->getRotation();
  dot.turnDone = false;
}
