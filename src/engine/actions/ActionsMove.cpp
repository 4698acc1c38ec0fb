/*
 * Sets positions worked out from the start point that onStart() reads, which clones do not copy.
 */
#include "engine/actions/ActionsMove.h"

#include "engine/actions/Tween.h"
#include "engine/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(double duration, Vec2 position) {
  if (!isValidActionDuration("MoveTo", duration)) return nullptr;
  return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const { return finishClone(new MoveTo(duration_, end_)); }

void MoveTo::onStart() { start_ = target_->getPosition(); }

void MoveTo::update(double t) { target_->setPosition(tween::point(start_, end_, t)); }

MoveBy* MoveBy::create(double duration, Vec2 delta) {
  if (!isValidActionDuration("MoveBy", duration)) return nullptr;
  return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const { return finishClone(new MoveBy(duration_, delta_)); }

void MoveBy::onStart() { start_ = target_->getPosition(); }

// Computed from start_, not from the last frame, so other changes to the position meanwhile are
// overwritten. From (5, 0) with delta (10, 0) it ends at (15, 0); run again, at (25, 0).
void MoveBy::update(double t) { target_->setPosition(tween::point(start_, start_ + delta_, t)); }

}  // namespace engine
