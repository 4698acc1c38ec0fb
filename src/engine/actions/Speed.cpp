/*
 * Wraps one interval action and scales the time it gets, then converts its leftover back to
 * unscaled time. It is done when the inner action is.
 */
#include "engine/actions/Speed.h"

#include "engine/actions/ActionInterval.h"
#include "engine/core/Log.h"

namespace engine {

Speed* Speed::create(ActionInterval* action, double rate) {
  if (!action) {
    logAt(LogLevel::Warning, "Speed: no action");
    return nullptr;
  }
  // Written as a negation so that NaN is refused too.
  if (!(rate >= 0)) {
    logAt(LogLevel::Warning, "Speed: invalid rate %g", rate);
    return nullptr;
  }
  return autoreleased(new Speed(action, rate));
}

Speed::Speed(ActionInterval* action, double rate) : inner_(action), rate_(rate) {
  inner_->retain();
  leadChild_ = inner_;
}

Speed::~Speed() { inner_->release(); }

Speed* Speed::clone() const {
  Speed* copy = new Speed(inner_->clone(), rate_);
  copy->setTag(getTag());
  return autoreleased(copy);
}

void Speed::startWithTarget(Node* target) {
  if (running_) stop();
  Action::startWithTarget(target);
  running_ = true;
  inner_->startWithTarget(target);
}

void Speed::stop() {
  if (!running_) return;
  // Cleared first, so a nested stop() returns at once.
  running_ = false;
  inner_->stop();
  Action::stop();
}

bool Speed::isDone() const { return inner_->finished(); }

double Speed::step(double dt) {
  // At rate 2, dt 0.5 gives the inner action 1.0; if it leaves 0.4, 0.2 is returned. Rate 0 skips
  // the division.
  const double left = ActionInterval::stepChild(inner_, dt * rate_);
  return rate_ > 0 ? left / rate_ : 0;
}

}  // namespace engine
