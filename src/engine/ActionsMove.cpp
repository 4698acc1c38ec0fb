/*
 * Moves a node in a straight line over a fixed time, to a point or by an offset. onStart() records
 * where the node stands, and each update() computes the position afresh from that record, so
 * rounding does not build up over the frames.
 */
#include "engine/ActionsMove.h"

#include "engine/Node.h"

namespace engine {

namespace {
Vec2 lerp(Vec2 from, Vec2 to, double t) {
  if (t >= 1) return to;  // the end state is exact, not a rounded interpolation
  // From 10 to 20 at t = 0.25 gives 12.5.
  return {static_cast<float>(from.x + (to.x - from.x) * t),
          static_cast<float>(from.y + (to.y - from.y) * t)};
}
}  // namespace

MoveTo* MoveTo::create(double duration, Vec2 position) {
  if (!isValidActionDuration("MoveTo", duration)) return nullptr;
  return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const { return finishClone(new MoveTo(duration_, end_)); }

void MoveTo::onStart() { start_ = target_->getPosition(); }

void MoveTo::update(double t) { target_->setPosition(lerp(start_, end_, t)); }

MoveBy* MoveBy::create(double duration, Vec2 delta) {
  if (!isValidActionDuration("MoveBy", duration)) return nullptr;
  return autoreleased(new MoveBy(duration, delta));
}

// Only the offset is carried over: the clone takes its own start position in onStart().
MoveBy* MoveBy::clone() const { return finishClone(new MoveBy(duration_, delta_)); }

void MoveBy::onStart() { start_ = target_->getPosition(); }

void MoveBy::update(double t) { target_->setPosition(lerp(start_, start_ + delta_, t)); }

}  // namespace engine
