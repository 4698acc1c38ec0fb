/*
 * Scales a node over time, to given values or by factors of the scale it starts with. onStart
 * captures both axes, update blends each from its captured value, and applyScale picks the setter
 * for the resulting pair.
 */
#include "engine/actions/ActionsScale.h"

#include "engine/actions/Tween.h"
#include "engine/nodes/Node.h"

namespace engine {

namespace {
// Uniform scales go through setScale, which a subclass may treat specially.
void applyScale(Node* node, float sx, float sy) {
  // The choice is made afresh at each step: from 1, 1 to 2, 2 both axes get the same value
  // throughout, while from 1, 2 to 3, 3 the axes are set separately until their values are equal.
  if (sx == sy) {
    node->setScale(sx);
  } else {
    node->setScaleX(sx);
    node->setScaleY(sy);
  }
}
}  // namespace

ScaleTo* ScaleTo::create(double duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
  if (!isValidActionDuration("ScaleTo", duration)) return nullptr;
  return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const { return finishClone(new ScaleTo(duration_, endX_, endY_)); }

void ScaleTo::onStart() {
  startX_ = target_->getScaleX();
  startY_ = target_->getScaleY();
}

void ScaleTo::update(double t) { applyScale(target_, tween::value(startX_, endX_, t), tween::value(startY_, endY_, t)); }

ScaleBy* ScaleBy::create(double duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(double duration, float factorX, float factorY) {
  if (!isValidActionDuration("ScaleBy", duration)) return nullptr;
  return autoreleased(new ScaleBy(duration, factorX, factorY));
}

ScaleBy* ScaleBy::clone() const { return finishClone(new ScaleBy(duration_, factorX_, factorY_)); }

void ScaleBy::onStart() {
  startX_ = target_->getScaleX();
  startY_ = target_->getScaleY();
}

void ScaleBy::update(double t) {
  // The goal is the captured start times the factor, so 2 with a factor of 1.5 heads for 3.
  // Multiplying the live scale instead would compound from step to step.
  applyScale(target_, tween::value(startX_, startX_ * factorX_, t), tween::value(startY_, startY_ * factorY_, t));
}

}  // namespace engine
