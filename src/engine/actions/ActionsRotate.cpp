/*
 * Turns a node over time, to an absolute angle or by a relative amount. Both actions read the
 * node's rotation in onStart, so update relies on onStart having run, and each step works from
 * that stored start instead of adding to the previous step.
 */
#include "engine/actions/ActionsRotate.h"

#include <cmath>

#include "engine/actions/Tween.h"
#include "engine/nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(double duration, float degrees) {
  if (!isValidActionDuration("RotateTo", duration)) return nullptr;
  return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const { return finishClone(new RotateTo(duration_, end_)); }

void RotateTo::onStart() {
  start_ = target_->getRotation();
  // From 350 to 10 the difference is −340, and adding 360 gives 20. Since fmod keeps the sign of
  // its dividend, both corrections are needed.
  double delta = std::fmod(static_cast<double>(end_) - start_, 360.0);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  delta_ = static_cast<float>(delta);
}

void RotateTo::update(double t) {
  // The last step lands on the requested angle itself, not on an equivalent one.
  target_->setRotation(t >= 1 ? end_ : static_cast<float>(start_ + delta_ * t));
}

RotateBy* RotateBy::create(double duration, float degrees) {
  if (!isValidActionDuration("RotateBy", duration)) return nullptr;
  return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const { return finishClone(new RotateBy(duration_, delta_)); }

void RotateBy::onStart() { start_ = target_->getRotation(); }

void RotateBy::update(double t) {
  target_->setRotation(tween::turn(start_, delta_, t));
}

}  // namespace engine
